/*
 * Restarts one inner action whenever its duration is used up. startWithTarget starts the first
 * run, and step finishes, stops and restarts runs as time passes, keeping the remainder in
 * position_.
 */
#include "engine/action/RepeatForever.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action) {
    return makeRef<RepeatForever>(std::move(action));
}

bool RepeatForever::init(RefPtr<FiniteTimeAction> action) {
    if (!action) {
        logError("RepeatForever::create: null action");
        return false;
    }
    inner_ = std::move(action);
    return true;
}

RefPtr<Action> RepeatForever::clone() const {
    return create(cloneAs(*inner_));
}

RefPtr<Action> RepeatForever::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return create(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(r.get())));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    position_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(Micros dt) {
    const Micros d = inner_->getDurationMicros();
    if (d <= 0) {
        inner_->advanceTo(0);
        inner_->stop();
        // Restarted at once, so that the next step again finds a started action to finish.
        if (target_) inner_->startWithTarget(target_);
        return;
    }
    if (dt > 0) position_ += dt;
    // With d = 400, position_ 300 and dt 600, the sum 900 finishes two runs and leaves 100 for the
    // third. target_ is tested again since a run can stop this action.
    while (position_ >= d && target_) {
        inner_->advanceTo(d);
        inner_->stop();
        position_ -= d;
        if (!target_) return; // stopped from inside the run
        inner_->startWithTarget(target_);
    }
    if (target_) inner_->advanceTo(position_);
}

} // namespace tk
