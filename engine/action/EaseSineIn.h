#pragma once
#include "engine/action/ActionEase.h"

namespace tk {

// Starts slowly and speeds up along a quarter sine.
class EaseSineIn : public ActionEase {
public:
    static RefPtr<EaseSineIn> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace tk
