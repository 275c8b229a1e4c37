#pragma once
#include "engine/action/FadeTo.h"

namespace tk {

// Fades the target to full transparency.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    bool init(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
};

} // namespace tk
