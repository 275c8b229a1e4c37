/*
 * Wraps an inner action so that its time follows a rate curve, and reverses into an EaseOut of the
 * same rate around the reversed inner action.
 */
#include "engine/action/EaseIn.h"
#include "engine/action/EaseOut.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<EaseIn> EaseIn::create(RefPtr<ActionInterval> action, float rate) {
    return makeRef<EaseIn>(std::move(action), rate);
}

bool EaseIn::init(RefPtr<ActionInterval> action, float rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0)) {
        logError("EaseIn::create: rate must be positive");
        return false;
    }
    rate_ = rate;
    return ActionEase::init(std::move(action));
}

RefPtr<Action> EaseIn::clone() const {
    return create(cloneAs(*inner_), rate_);
}

RefPtr<Action> EaseIn::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    // An inner action without a reverse makes the ease irreversible too.
    if (!r) return nullptr;
    return EaseOut::create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(r.get())), rate_);
}

float EaseIn::ease(float t) const {
    return easeRateIn(t, rate_);
}

} // namespace tk
