/*
 * Wraps an interval action and reshapes its progress with easeSineInOut; clone and reverse put a
 * new wrapper around a copied or reversed inner action.
 */
#include "engine/action/EaseSineInOut.h"
#include "engine/action/Easing.h"

namespace tk {

RefPtr<EaseSineInOut> EaseSineInOut::create(RefPtr<ActionInterval> action) {
    return makeRef<EaseSineInOut>(std::move(action));
}
RefPtr<Action> EaseSineInOut::clone() const {
    return create(cloneAs(*inner_));
}

// The curve is symmetric, ease(1 - t) = 1 - ease(t), so the reversed action keeps the same one.
RefPtr<Action> EaseSineInOut::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return EaseSineInOut::create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(r.get())));
}

float EaseSineInOut::ease(float t) const {
    return easeSineInOut(t);
}

} // namespace tk
