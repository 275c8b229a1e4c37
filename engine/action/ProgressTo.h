#pragma once
#include "engine/action/Action.h"

namespace tk {

class PercentageTarget;

// Drives a PercentageTarget (a progress bar) from its current percentage to a value.
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percentage);
    bool init(float duration, float percentage);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 100, from_ = 0;
    PercentageTarget* bar_ = nullptr;
};

} // namespace tk
