/*
 * Detaches the target from its parent in one update, passing on the cleanup choice that init
 * stored and that clone copies.
 */
#include "engine/action/RemoveSelf.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return makeRef<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RefPtr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace tk
