#pragma once
#include "engine/action/Action.h"

namespace tk {

// Runs an action again and again until stopped. Time left over when a run ends inside a frame
// goes to the next run, so a loop never drifts from the clock. A zero-length inner action runs
// once per step.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);
    bool init(RefPtr<FiniteTimeAction> action);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(Micros dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    Micros position_ = 0; // time into the current run
};

} // namespace tk
