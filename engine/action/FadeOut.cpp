/*
 * Runs a FadeTo with the end fixed at 0; FadeTo does the start reading and the stepping.
 */
#include "engine/action/FadeOut.h"
#include "engine/action/FadeIn.h"

namespace tk {

RefPtr<FadeOut> FadeOut::create(float duration) {
    return makeRef<FadeOut>(duration);
}
bool FadeOut::init(float duration) {
    return FadeTo::init(duration, 0);
}
RefPtr<Action> FadeOut::clone() const {
    return withDuration(create(0), duration_);
}
// Fades to 255, even if the target was half transparent before.
RefPtr<Action> FadeOut::reverse() const {
    return withDuration(FadeIn::create(0), duration_);
}

} // namespace tk
