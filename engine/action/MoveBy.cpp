/*
 * Adds a share of delta_ to a start position on each update, while placeAt folds in moves made by
 * others.
 */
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
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) placeAt(t >= 1.0f ? delta_ : delta_ * t);
}

// Example on one axis: start 100, offset 25 puts the target at 125. If something then shifts it to
// 135, start_ becomes 110, and the next offset 30 gives 140.
void MoveBy::placeAt(const Vec2& offset) {
    // Something else moved the target since the last update: keep its move and add ours.
    Vec2 current = target_->getPosition();
    if (current != previous_) start_ += current - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

} // namespace tk
