/*
 * Turns frame time, in integer microseconds, into progress between 0 and 1. An interval action's
 * step() adds to a clock capped at the duration and advanceTo() passes it to update() as a ratio;
 * an instant action goes to update(1) and is done at once.
 */
#include "engine/action/Action.h"
#include <algorithm>

namespace tk {

float timeRatio(Micros elapsed, Micros duration) {
    if (duration <= 0 || elapsed >= duration) return 1.0f;
    if (elapsed <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration));
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

// Without firstTick_, a zero-length action would count as done before any step, because 0 >= 0
// already holds after the start.
bool ActionInterval::isDone() const {
    return !firstTick_ && elapsed_ >= duration_;
}

void ActionInterval::step(Micros dt) {
    // The clock starts when the action starts: the first step counts its whole dt.
    firstTick_ = false;
    if (dt > 0) elapsed_ = std::min(elapsed_ + dt, duration_);
    advanceTo(elapsed_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(Micros) {
    done_ = true;
    update(1.0f);
}

void ActionInstant::advanceTo(Micros) {
    done_ = true;
    update(1.0f);
}

} // namespace tk
