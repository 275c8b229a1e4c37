#pragma once
#include "engine/action/BezierBy.h"

namespace tk {

// Moves the target along a cubic Bézier curve given in its parent's coordinates; it ends exactly
// at the end point.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig absolute_;
};

} // namespace tk
