#pragma once
#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace tk {

// A cubic Bézier path: two control points and the end.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves the target along a cubic Bézier curve whose points are relative to its start. Like
// MoveBy, it adds up with other moves running at the same time.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

} // namespace tk
