/*
 * Turns the target by writing start_ plus a share of delta_. The start angle is read when the
 * action starts, so a restarted action turns on from the current angle.
 */
#include "engine/action/RotateBy.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    return makeRef<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return initWithDuration(duration);
}

RefPtr<Action> RotateBy::clone() const {
    return withDuration(create(0, delta_), duration_);
}
RefPtr<Action> RotateBy::reverse() const {
    return withDuration(create(0, -delta_), duration_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Writes an absolute angle, so rotation set by something else meanwhile is overwritten.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

} // namespace tk
