/*
 * Runs several child actions off one shared clock. update turns a fraction into microseconds and
 * hands it to advanceTo, which passes the time to each unfinished child, cut to that child's own
 * length. The flags in finished_ run parallel to actions_: true until startWithTarget clears them,
 * true again once a child has been stopped.
 */
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>

namespace tk {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return makeRef<Spawn>(std::move(actions));
}

bool Spawn::init(std::vector<RefPtr<FiniteTimeAction>> actions) {
    Micros longest = 0;
    for (auto& a : actions) {
        if (!a) {
            logError("Spawn::create: null action skipped");
            continue;
        }
        longest = std::max(longest, a->getDurationMicros());
        actions_.push_back(std::move(a));
    }
    setDurationMicros(longest);
    finished_.assign(actions_.size(), true); // sized now, so that starting allocates nothing
    return true;
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(cloneAs(*a));
    return create(std::move(copies));
}

RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto& a : actions_) {
        RefPtr<Action> r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(r.get())));
    }
    return create(std::move(reversed));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    advanceTo(static_cast<Micros>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Spawn::advanceTo(Micros elapsed) {
    elapsed = std::clamp<Micros>(elapsed, 0, duration_);
    // target_ is tested before each child, so the pass ends if it turns null midway.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        RefPtr<FiniteTimeAction> child = actions_[i];
        Micros d = child->getDurationMicros();
        child->advanceTo(std::min(elapsed, d));
        // With children of 1 s and 3 s, at 2 s the first gets 1 s and is stopped, the second gets
        // 2 s. The flag is read again because the child's step may have called stop() on this
        // action, which already stopped the child.
        if (elapsed >= d && !finished_[i]) {
            finished_[i] = true;
            child->stop();
        }
    }
}

} // namespace tk
