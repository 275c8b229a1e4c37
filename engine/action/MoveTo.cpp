/*
 * Interpolates from the position read at the start to end_. Each update writes an absolute
 * position, so unlike MoveBy it overrides moves made by others meanwhile.
 */
#include "engine/action/MoveTo.h"
#include "engine/action/Easing.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return makeRef<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

RefPtr<Action> MoveTo::clone() const {
    return withDuration(create(0, end_), duration_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here, not in init, because the target may move before the action starts.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerpExact(start_, end_, t));
}

} // namespace tk
