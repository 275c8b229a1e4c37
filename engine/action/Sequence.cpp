/*
 * Plays its children in order on one shared timeline of µs. init lays out the start times, and
 * advanceTo starts, advances and stops children while moving current_ forward. It never goes back,
 * so a finished child does not run again until startWithTarget resets the sequence.
 */
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include <cmath>
#include <vector>

namespace tk {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return makeRef<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<RefPtr<FiniteTimeAction>> actions) {
    // the caller's vector is kept: one allocation for the start times, none per child
    size_t nulls = std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    for (size_t i = 0; i < nulls; ++i) logError("Sequence::create: null action skipped");
    actions_ = std::move(actions);
    starts_.reserve(actions_.size());
    Micros total = 0;
    // Children of 300, 0 and 500 µs start at 0, 300 and 300, and the total is 800.
    for (auto& a : actions_) {
        starts_.push_back(total);
        total += a->getDurationMicros();
    }
    setDurationMicros(total);
    return true;
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(cloneAs(*a));
    return create(std::move(copies));
}

// Reverses each child and the order too, so the last one is undone first.
RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<Action> r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(r.get())));
    }
    return create(std::move(reversed));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child starts here: advanceTo starts each one when its turn comes, so it reads the target
    // as the previous child left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped when they ended, and later ones have not started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Reached through an ease: turn the eased fraction back into µs of this sequence.
    advanceTo(static_cast<Micros>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Sequence::advanceTo(Micros elapsed) {
    elapsed = std::clamp<Micros>(elapsed, 0, duration_);
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction& child = *actions_[current_];
        if (!currentStarted_) {
            child.startWithTarget(target_);
            currentStarted_ = true;
        }
        // With those 300, 0 and 500 µs children, elapsed 450 finishes the first two, and the third
        // advances to 150.
        Micros local = elapsed - starts_[current_];
        if (local < child.getDurationMicros()) {
            // An ease may move time backwards to before this child's start; it then waits at 0.
            child.advanceTo(std::max<Micros>(local, 0));
            return;
        }
        // This child ends within the step: give it its exact end, the remainder goes on.
        RefPtr<FiniteTimeAction> keep(&child);
        child.advanceTo(child.getDurationMicros());
        child.stop();
        ++current_;
        currentStarted_ = false;
    }
}

} // namespace tk
