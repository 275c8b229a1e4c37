#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

// The title: the full-screen start button, the pulsing logo, settings and more-games buttons. It
// loads the player state once its entrance has finished and leads to the loading scene on a tap.
class WelcomeScene : public tk::Layer {
public:
    enum Tag { kStartTag = 1, kSettingTag = 2, kMoreGameTag = 3, kLogoTag = 4 };

    static tk::RefPtr<tk::Scene> createScene();
    static tk::RefPtr<WelcomeScene> create() { return tk::makeRef<WelcomeScene>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void initSkin();
    void addXml();
    void initLogo();
    void menuCallback(tk::Ref* sender);
    void onBackKey();

private:
    tk::MenuItem* startButton_ = nullptr;
};
