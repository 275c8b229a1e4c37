#pragma once
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include <functional>
#include <memory>
#include <vector>

namespace tk {

class ActionManager;
class EventDispatcher;

// Owns the scene stack, the scheduler, the action manager and the event dispatcher, and runs
// one frame per mainLoop(dt). Design resolution is fixed-height: the visible width follows the
// frame's aspect ratio.
class Director {
public:
    static Director* getInstance();
    // Drops every scene, timer, action and listener: the process starts over (tests, scenarios).
    // Then runs the reset hooks in the order they were added, so other singletons start over too.
    static void reset();
    static void addResetHook(std::function<void()> hook);

    void runWithScene(RefPtr<Scene> scene);
    void replaceScene(RefPtr<Scene> scene);
    void pushScene(RefPtr<Scene> scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const;
    size_t getSceneCount() const;
    // Ends the app at the end of the frame; the host sees isEnded().
    void end();
    bool isEnded() const { return ended_; }

    // Pause stops scheduled steps and actions; input still reaches listeners.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The frame loop: while stopped, mainLoop does nothing.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }

    // View
    void setFrameSize(Size framePixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(Size design); // fixed height
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Size getWinSize() const { return visibleSize_; }
    // design units per frame pixel along y (design height / frame height)
    float getContentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float s) { contentScale_ = s; }
    Vec2 frameToDesign(Vec2 framePixelTopLeft) const; // window pixels (y down) to design (y up)

    // One frame: actions then scheduler (both skipped while paused), the pending scene switch, then
    // the draw hook. Scene changes other than the first runWithScene take effect here.
    void mainLoop(Micros dt);
    uint64_t getTotalFrames() const { return frames_; }
    Micros getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return lastDt_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // The renderer draws the running scene here; absent in pure headless runs.
    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }
    void drawScene();
    // Runs last in every mainLoop call, stopped or not: the app finishes the frame's work there
    // (the game commits its save). Dropped by reset(): the app that starts next sets its own.
    void setFrameEndHook(std::function<void()> hook) { frameEndHook_ = std::move(hook); }

private:
    Director();
    ~Director();
    void setNextScene();
    void updateView();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_, next_;
    bool paused_ = false, animating_ = true, ended_ = false;
    float animationInterval_ = 1.0f / 60;
    Size frameSize_{1080, 2340}, designSize_{640, 1385}, visibleSize_{640, 1385};
    Vec2 visibleOrigin_;
    float contentScale_ = 1;
    uint64_t frames_ = 0;
    Micros totalTime_ = 0;
    float lastDt_ = 0;
    std::function<void(Scene&)> drawHook_;
    std::function<void()> frameEndHook_;
};

} // namespace tk
