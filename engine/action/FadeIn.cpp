/*
 * Runs a FadeTo with the end fixed at 255, starting from whatever opacity the target has at the
 * start.
 */
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"

namespace tk {

RefPtr<FadeIn> FadeIn::create(float duration) {
    return makeRef<FadeIn>(duration);
}
bool FadeIn::init(float duration) {
    return FadeTo::init(duration, 255);
}
RefPtr<Action> FadeIn::clone() const {
    return withDuration(create(0), duration_);
}
// Fades to 0, not back to the opacity before the fade.
RefPtr<Action> FadeIn::reverse() const {
    return withDuration(FadeOut::create(0), duration_);
}

} // namespace tk
