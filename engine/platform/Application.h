#pragma once

namespace tk {

// The game implements this; the host calls it at launch and on lifecycle changes.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The program is ending (quit, window closed, end of a run): the last chance to save, while the
    // game's state is still whole. It may come more than once; the destructor may come after it.
    virtual void applicationWillTerminate() {}
};

} // namespace tk
