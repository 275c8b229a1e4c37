#pragma once
#include "engine/platform/Application.h"
#include <memory>
#include <string>

// The game as the host sees it: launch into the title scene, background and foreground with the
// power state saved and credited, and the last save when the app object goes away.
class AppDelegate : public tk::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The final save: the power state and the balances, committed at once.
    void applicationWillTerminate() override;
};

// What the host creates and drives.
std::unique_ptr<tk::Application> createApplication();
