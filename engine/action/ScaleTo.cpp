/*
 * Interpolates the x and y scales separately between the values read at the start and the stored
 * ends. ScaleBy reuses update by replacing the ends after startWithTarget.
 */
#include "engine/action/ScaleTo.h"
#include "engine/action/Easing.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

// Copies both axes, so a uniform scale needs no special case.
RefPtr<Action> ScaleTo::clone() const {
    return withDuration(create(0, endX_, endY_), duration_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // From 1 to 3 at t = 0.25 gives 1.5.
    target_->setScaleX(lerpExact(startX_, endX_, t));
    target_->setScaleY(lerpExact(startY_, endY_, t));
}

} // namespace tk
