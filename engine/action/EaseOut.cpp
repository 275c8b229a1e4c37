/*
 * Counterpart of EaseIn with the outward curve; the two create each other in reverse(), so
 * reversing twice returns to the first kind with the same rate.
 */
#include "engine/action/EaseOut.h"
#include "engine/action/EaseIn.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<EaseOut> EaseOut::create(RefPtr<ActionInterval> action, float rate) {
    return makeRef<EaseOut>(std::move(action), rate);
}

bool EaseOut::init(RefPtr<ActionInterval> action, float rate) {
    if (!(rate > 0)) {
        logError("EaseOut::create: rate must be positive");
        return false;
    }
    rate_ = rate;
    return ActionEase::init(std::move(action));
}

RefPtr<Action> EaseOut::clone() const {
    // The inner action is cloned as well, since its target and running state belong to one run and
    // cannot be shared by two eases.
    return create(cloneAs(*inner_), rate_);
}

RefPtr<Action> EaseOut::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return EaseIn::create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(r.get())), rate_);
}

float EaseOut::ease(float t) const {
    return easeRateOut(t, rate_);
}

} // namespace tk
