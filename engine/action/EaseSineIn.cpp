/*
 * Eases an inner action along a sine curve without a rate, and reverses into EaseSineOut.
 */
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/Easing.h"

namespace tk {

RefPtr<EaseSineIn> EaseSineIn::create(RefPtr<ActionInterval> action) {
    return makeRef<EaseSineIn>(std::move(action));
}
RefPtr<Action> EaseSineIn::clone() const {
    return create(cloneAs(*inner_));
}

RefPtr<Action> EaseSineIn::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    if (!r) return nullptr;
    // The cast relies on the reverse of an interval action being an interval action itself.
    return EaseSineOut::create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(r.get())));
}

float EaseSineIn::ease(float t) const {
    return easeSineIn(t);
}

} // namespace tk
