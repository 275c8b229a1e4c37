/*
 * Switches the target's visibility on in a single update, whatever the progress value; the reverse
 * is a Hide.
 */
#include "engine/action/Show.h"
#include "engine/action/Hide.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<Show> Show::create() {
    return makeRef<Show>();
}
RefPtr<Action> Show::clone() const {
    return create();
}
RefPtr<Action> Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

} // namespace tk
