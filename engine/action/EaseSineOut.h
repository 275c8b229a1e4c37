#pragma once
#include "engine/action/ActionEase.h"

namespace tk {

// Starts fast and slows down along a quarter sine.
class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace tk
