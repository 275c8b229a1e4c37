/*
 * Interpolates opacity from the value read in startWithTarget to end_, which init stores. Each
 * update computes from these two ends, so rounding does not build up.
 */
#include "engine/action/FadeTo.h"
#include "engine/scene/Node.h"
#include <algorithm>
#include <cmath>

namespace tk {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

RefPtr<Action> FadeTo::clone() const {
    return withDuration(create(0, end_), duration_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setOpacity(end_);
        return;
    }
    // Computed in float, limited to the uint8_t range, then rounded: 0 to 255 at t = 0.5 gives
    // 127.5, stored as 128.
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

} // namespace tk
