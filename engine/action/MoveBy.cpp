#include "engine/action/MoveBy.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return makeRef<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RefPtr<Action> MoveBy::clone() const {
    return withDuration(create(0, delta_), duration_);
}
RefPtr<Action> MoveBy::reverse() const {
    return withDuration(create(0, -delta_), duration_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

} // namespace tk
