#pragma once
#include "engine/action/ActionEase.h"

namespace tk {

// Slow at both ends along a half cosine.
class EaseSineInOut : public ActionEase {
public:
    static RefPtr<EaseSineInOut> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace tk
