/*
 * Runs an inner action on a curved clock: only the wrapper is stepped, and its update() hands the
 * inner action the eased time.
 */
#include "engine/action/ActionEase.h"
#include "engine/base/Log.h"

namespace tk {

bool ActionEase::init(RefPtr<ActionInterval> action) {
    if (!action) {
        logError("ease: null inner action");
        return false;
    }
    inner_ = std::move(action);
    // Copied once, so later changes to the inner duration do not reach the wrapper.
    setDurationMicros(inner_->getDurationMicros());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (t >= 1.0f)
        inner_->advanceTo(inner_->getDurationMicros());
    else
        inner_->update(ease(t));
}

} // namespace tk
