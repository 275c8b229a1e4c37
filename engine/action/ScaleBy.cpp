/*
 * Turns factors into end scales at the start and leaves the interpolation to ScaleTo::update. The
 * factors are kept apart from the ends, so clone and reverse do not depend on a target.
 */
#include "engine/action/ScaleBy.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return makeRef<ScaleBy>(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return makeRef<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The ends passed here are provisional; startWithTarget replaces them.
    return ScaleTo::init(duration, factorX, factorY);
}

RefPtr<Action> ScaleBy::clone() const {
    return withDuration(create(0, factorX_, factorY_), duration_);
}

RefPtr<Action> ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) {
        logError("ScaleBy::reverse: a zero factor has no inverse");
        return nullptr;
    }
    return withDuration(create(0, 1.0f / factorX_, 1.0f / factorY_), duration_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must run first, as it reads the start scales: scale 2 with factor 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

} // namespace tk
