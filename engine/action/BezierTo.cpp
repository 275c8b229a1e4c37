/*
 * Keeps the curve in absolute points and makes it relative at each start, once the start position
 * is known, so that BezierBy can do the stepping.
 */
#include "engine/action/BezierTo.h"
#include "engine/action/Easing.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    auto a = makeRef<BezierTo>(duration, config);
    if (a) a->absolute_ = config;
    return a;
}

RefPtr<Action> BezierTo::clone() const {
    // Copies absolute_, because config_ depends on where the last run began.
    return withDuration(create(0, absolute_), duration_);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
               absolute_.endPosition - start_};
}

void BezierTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f)
        target_->setPosition(absolute_.endPosition);
    else
        BezierBy::update(t);
}

} // namespace tk
