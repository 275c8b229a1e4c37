#pragma once
#include "engine/action/ActionEase.h"

namespace tk {

// Time raised to a rate: slow start for rates above 1.
class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(RefPtr<ActionInterval> action, float rate);
    bool init(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float getRate() const { return rate_; }

protected:
    float ease(float t) const override;
    float rate_ = 1;
};

} // namespace tk
