#pragma once
#include "engine/action/Action.h"

namespace tk {

class PercentageTarget;

// Drives a PercentageTarget (a progress bar) from one percentage to another.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float from, float to);
    bool init(float duration, float from, float to);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
    PercentageTarget* bar_ = nullptr;
};

} // namespace tk
