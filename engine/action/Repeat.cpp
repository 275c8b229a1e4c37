/*
 * Plays one inner action times_ times by restarting the same object. Both update and advanceTo
 * lead to one loop, which finds the current run from count_ and the elapsed µs.
 */
#include "engine/action/Repeat.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>

namespace tk {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    return makeRef<Repeat>(std::move(action), times);
}

bool Repeat::init(RefPtr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        logError("Repeat::create: null action");
        return false;
    }
    inner_ = std::move(action);
    times_ = times;
    // Integer µs keep the total an exact multiple of the inner duration; zero times gives a zero
    // duration.
    setDurationMicros(inner_->getDurationMicros() * static_cast<Micros>(times));
    return true;
}

RefPtr<Action> Repeat::clone() const {
    return create(cloneAs(*inner_), times_);
}

RefPtr<Action> Repeat::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return create(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(r.get())), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    // Finished runs were already stopped in advanceTo, so only a run in progress needs it.
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Counts finished runs instead of time. With times_ = 0 the count is met from the outset, so only
// firstTick_ delays the end.
bool Repeat::isDone() const {
    return !firstTick_ && count_ >= times_;
}

void Repeat::update(float t) {
    advanceTo(static_cast<Micros>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Repeat::advanceTo(Micros elapsed) {
    const Micros d = inner_->getDurationMicros();
    elapsed = std::clamp<Micros>(elapsed, 0, duration_);
    while (count_ < times_ && target_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // With d = 400, three runs and elapsed 900: runs 0 and 1 finish (local 900 and 500), and
        // run 2 advances to 100.
        Micros local = elapsed - static_cast<Micros>(count_) * d;
        if (d > 0 && local < d) {
            inner_->advanceTo(std::max<Micros>(local, 0));
            return;
        }
        inner_->advanceTo(d);
        inner_->stop();
        innerRunning_ = false;
        ++count_;
    }
}

} // namespace tk
