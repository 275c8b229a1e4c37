/*
 * Moves a node along a curve by adding an offset to a start point, and shifts that start by
 * whatever else moved the node between updates.
 */
#include "engine/action/BezierBy.h"
#include "engine/action/Easing.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return makeRef<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

RefPtr<Action> BezierBy::clone() const {
    return withDuration(create(0, config_), duration_);
}

RefPtr<Action> BezierBy::reverse() const {
    // The same curve walked backwards, seen from its end point.
    BezierConfig r{config_.controlPoint2 - config_.endPosition, config_.controlPoint1 - config_.endPosition,
                   -config_.endPosition};
    return withDuration(create(0, r), duration_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    Vec2 offset =
        t >= 1.0f ? config_.endPosition
                  : cubicBezier({0, 0}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    Vec2 current = target_->getPosition();
    // If this action left x at 10 and another moved it to 13, start_ gains 3 and both moves are
    // kept.
    if (current != previous_) start_ += current - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

} // namespace tk
