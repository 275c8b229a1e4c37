#pragma once
#include "engine/action/ActionEase.h"

namespace tk {

// Time raised to 1/rate: slow end for rates above 1.
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> action, float rate);
    bool init(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float getRate() const { return rate_; }

protected:
    float ease(float t) const override;
    float rate_ = 1;
};

} // namespace tk
