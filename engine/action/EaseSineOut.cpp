/*
 * Wraps an interval action so that its progress follows easeSineOut; its reverse is an EaseSineIn
 * around the reversed inner action.
 */
#include "engine/action/EaseSineOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/Easing.h"

namespace tk {

RefPtr<EaseSineOut> EaseSineOut::create(RefPtr<ActionInterval> action) {
    return makeRef<EaseSineOut>(std::move(action));
}
RefPtr<Action> EaseSineOut::clone() const {
    return create(cloneAs(*inner_));
}

// Backwards, the slow end comes first: 1 - easeSineOut(1 - t) equals easeSineIn(t). Null when the
// inner action has no reverse.
RefPtr<Action> EaseSineOut::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    return EaseSineIn::create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(r.get())));
}

float EaseSineOut::ease(float t) const {
    return easeSineOut(t);
}

} // namespace tk
