#pragma once
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

namespace tk {

class Node;

// Fraction of an action's duration that elapsed µs stand for: exactly 1 at (or past) the end and
// for zero-length actions, so end values never suffer float rounding.
float timeRatio(Micros elapsed, Micros duration);

// Base of every action. Durations are integer microseconds inside; the action ends exactly at
// its duration and sets its exact end values.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual RefPtr<Action> clone() const = 0;
    virtual RefPtr<Action> reverse() const { return nullptr; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt microseconds of the action's own time.
    virtual void step(Micros dt) = 0;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration; composites are built from these.
class FiniteTimeAction : public Action {
public:
    Micros getDurationMicros() const { return duration_; }
    float getDuration() const { return static_cast<float>(duration_) / 1e6f; }
    void setDuration(float seconds) { duration_ = seconds > 0 ? secondsToMicros(seconds) : 0; }
    void setDurationMicros(Micros d) { duration_ = d > 0 ? d : 0; }
    // t in [0, 1]
    virtual void update(float t) {}
    // Puts the action at `elapsed` µs of its own time (0..duration). Composites override this to
    // hand exact µs to their children; leaves turn it into update(t).
    virtual void advanceTo(Micros elapsed) { update(timeRatio(elapsed, duration_)); }

protected:
    Micros duration_ = 0;
};

// Actions over time: step() accumulates elapsed time and calls update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(Micros dt) override;
    Micros getElapsedMicros() const { return elapsed_; }

protected:
    Micros elapsed_ = 0;
    bool firstTick_ = true;
};

// Instant actions: update(1) on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(Micros dt) override;
    void advanceTo(Micros elapsed) override;

protected:
    bool done_ = false;
};

// Gives a freshly created action an exact µs duration (clones and reverses must not round-trip
// through float seconds).
template <class T> RefPtr<T> withDuration(RefPtr<T> action, Micros d) {
    if (action) action->setDurationMicros(d);
    return action;
}

// clone() typed as the concrete class, for composites that keep typed children.
template <class T> RefPtr<T> cloneAs(const T& action) {
    RefPtr<Action> c = action.clone();
    return RefPtr<T>(static_cast<T*>(c.get()));
}

} // namespace tk
