/*
 * Creates a pure wait: time passes, but the inherited update() does nothing.
 */
#include "engine/action/DelayTime.h"

namespace tk {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return makeRef<DelayTime>(duration);
}

} // namespace tk
