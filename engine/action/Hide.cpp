/*
 * Switches the target's visibility off in a single update, whatever the progress value; the
 * reverse is a Show.
 */
#include "engine/action/Hide.h"
#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<Hide> Hide::create() {
    return makeRef<Hide>();
}
RefPtr<Action> Hide::clone() const {
    return create();
}
RefPtr<Action> Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

} // namespace tk
