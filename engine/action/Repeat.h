#pragma once
#include "engine/action/Action.h"

namespace tk {

// Runs an action a number of times back to back, split in exact µs like a sequence. An instant
// (or zero-length) inner action runs all its times on the first step.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    bool init(RefPtr<FiniteTimeAction> action, unsigned times);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;
    void advanceTo(Micros elapsed) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0; // finished runs of the inner action
    bool innerRunning_ = false;
};

} // namespace tk
