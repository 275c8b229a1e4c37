/*
 * Turns from the angle read at the start by the signed difference that shortestTurn gives.
 */
#include "engine/action/RotateTo.h"
#include "engine/scene/Node.h"
#include <cmath>

namespace tk {

float shortestTurn(float from, float to) {
    // From 350 to 10 is -340, which becomes +20. A difference of exactly 180 or -180 keeps its
    // sign.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RefPtr<Action> RotateTo::clone() const {
    return withDuration(create(0, end_), duration_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    diff_ = shortestTurn(start_, end_);
}

void RotateTo::update(float t) {
    // start_ + diff_ can reach 370 where end_ is 10, hence the separate last step.
    if (target_) target_->setRotation(t >= 1.0f ? end_ : start_ + diff_ * t);
}

} // namespace tk
