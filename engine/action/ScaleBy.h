#pragma once
#include "engine/action/ScaleTo.h"

namespace tk {

// Multiplies the target's scale by a factor (uniform, or x and y) over the duration.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

} // namespace tk
