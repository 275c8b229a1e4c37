/*
 * Drives the app frame by frame and decides which scene is live. Scene calls edit the stack and
 * record the wanted scene in next_; the switch itself waits for mainLoop, which runs actions, then
 * the scheduler, then the switch, then drawing. A scene that leaves the stack without being the
 * running one is cleaned up on the spot, while the running one is left to setNextScene, which
 * exits it first. View metrics are derived again whenever the frame or design size changes.
 */
#include "engine/core/Director.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Device.h"
#include <algorithm>

namespace tk {

namespace {
// A function-local static is built on first use, so hooks can be added during static
// initialization in whatever order the source files start. The list outlives reset(), so the same
// hooks run at each reset.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    updateView();
}

Director::~Director() = default;

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* instance = new Director();
    return instance;
}

void Director::addResetHook(std::function<void()> hook) {
    if (hook) resetHooks().push_back(std::move(hook));
}

void Director::reset() {
    Director* d = getInstance();
    // Taken out of the members first, so exit callbacks that ask for the running scene get null.
    RefPtr<Scene> running = std::move(d->running_);
    d->running_ = nullptr;
    d->next_ = nullptr;
    if (running && running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    if (running) running->cleanup();
    std::vector<RefPtr<Scene>> stack = std::move(d->stack_);
    d->stack_.clear();
    // The running scene had its cleanup above, hence the skip.
    for (auto& s : stack)
        if (s != running) s->cleanup();
    // The scenes are let go before the scheduler, actions and listeners are emptied, so whatever
    // their teardown still adds there is cleared as well.
    running.reset();
    stack.clear();
    d->scheduler_->unscheduleAll();
    d->actionManager_->removeAllActions();
    d->eventDispatcher_->removeAllEventListeners();
    d->eventDispatcher_->setEnabled(true);
    d->scheduler_->setTimeScale(1.0f);
    d->paused_ = false;
    d->animating_ = true;
    d->ended_ = false;
    d->frames_ = 0;
    d->totalTime_ = 0;
    d->lastDt_ = 0;
    d->frameEndHook_ = nullptr; // the app that set it is gone; the next one sets its own
    for (auto& hook : resetHooks()) hook();
}

// The first scene is entered right here rather than in the next mainLoop, and only when the stack
// is empty.
void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene");
        return;
    }
    if (!stack_.empty()) {
        logError("Director::runWithScene: a scene is already running; use replaceScene");
        return;
    }
    stack_.push_back(scene);
    next_ = std::move(scene);
    setNextScene();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    // Asking again for the pending scene, or for the running one with nothing pending, changes
    // nothing. Asking for the running scene while another is pending goes on below and calls the
    // pending switch off.
    if (scene == next_ || (scene == running_ && !next_)) return;
    if (next_ && next_ != running_ && next_ != scene) {
        // Replaced again before the first replacement took effect: it never ran.
        next_->cleanup();
    }
    stack_.back() = scene;
    next_ = std::move(scene);
}

// The covered scene stays on the stack, so the coming switch makes it exit but doesn't clean it
// up.
void Director::pushScene(RefPtr<Scene> scene) {
    if (!scene) {
        logError("Director::pushScene: null scene");
        return;
    }
    stack_.push_back(scene);
    next_ = std::move(scene);
}

void Director::popScene() {
    if (stack_.empty()) {
        logError("Director::popScene: no scene to pop");
        return;
    }
    RefPtr<Scene> popped = stack_.back();
    stack_.pop_back();
    // Popping the last scene asks the app to end instead of switching to nothing: running_ is left
    // as it is.
    if (stack_.empty()) {
        end();
        return;
    }
    if (popped != running_) popped->cleanup(); // pushed but never shown
    next_ = stack_.back();
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        RefPtr<Scene> popped = stack_.back();
        stack_.pop_back();
        // The running scene must exit before its cleanup, so it is left to setNextScene, which
        // finds it gone from the stack and does both.
        if (popped != running_) popped->cleanup();
    }
    next_ = stack_.back();
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

size_t Director::getSceneCount() const {
    return stack_.size();
}

void Director::end() {
    ended_ = true;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
}

void Director::setFrameSize(Size framePixels) {
    if (framePixels.width <= 0 || framePixels.height <= 0) {
        logError("Director::setFrameSize: frame size must be positive");
        return;
    }
    frameSize_ = framePixels;
    Device::getInstance().setFrameSize(framePixels);
    updateView();
}

void Director::setDesignResolutionSize(Size design) {
    if (design.width <= 0 || design.height <= 0) {
        logError("Director::setDesignResolutionSize: design size must be positive");
        return;
    }
    designSize_ = design;
    updateView();
}

void Director::updateView() {
    // Fixed height: the design height always fills the frame, the width follows its aspect ratio.
    contentScale_ = designSize_.height / frameSize_.height;
    // A 1080x2340 frame with a 640x1385 design gives a width of 1385 * 1080 / 2340, about 639.2,
    // and a content scale of about 0.592.
    visibleSize_ = {designSize_.height * frameSize_.width / frameSize_.height, designSize_.height};
    visibleOrigin_ = {0, 0};
}

// Flips y: the top row of the frame (y = 0) maps to the design height, and the bottom row (y =
// frame height) maps to 0.
Vec2 Director::frameToDesign(Vec2 p) const {
    return {visibleOrigin_.x + p.x * contentScale_,
            visibleOrigin_.y + designSize_.height - p.y * contentScale_};
}

void Director::setNextScene() {
    if (next_ == running_) {
        next_ = nullptr; // e.g. pushed and popped within one frame
        return;
    }
    // This reference keeps the outgoing scene alive through its exit callbacks and cleanup, even
    // when the stack no longer holds it.
    RefPtr<Scene> old = running_;
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    // A scene still in the stack (pushed over) keeps its timers and actions for when it returns.
    bool stillStacked = std::find(stack_.begin(), stack_.end(), old) != stack_.end();
    if (old && !stillStacked) old->cleanup();
    running_ = std::move(next_);
    // Cleared before onEnter, so a scene change requested while the new scene enters is kept for
    // the next mainLoop.
    next_ = nullptr;
    // Let go before the new scene enters, so if this was the last reference the two scenes'
    // resources don't overlap during onEnter.
    old.reset();
    if (running_) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(Micros dt) {
    if (!animating_) {
        if (frameEndHook_) frameEndHook_();
        return;
    }
    // A clock that steps back counts as no time passed, so total time never decreases.
    if (dt < 0) dt = 0;
    lastDt_ = static_cast<float>(dt) / 1e6f;
    if (!paused_) {
        // Actions first, then every-frame updates and timers: a fixed order keeps runs repeatable.
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    // Done after the updates, so a callback that asks for a scene change finishes its frame with
    // the old scene intact, and the new one is drawn in the same frame. This also happens while
    // paused.
    if (next_) setNextScene();
    drawScene();
    ++frames_;
    // Time keeps counting while paused, but not while animation is stopped, as that path returns
    // earlier.
    totalTime_ += dt;
    if (frameEndHook_) frameEndHook_();
}

void Director::drawScene() {
    if (drawHook_ && running_) drawHook_(*running_);
}

} // namespace tk
