/*
 * Supplies the state, hit test and callback of a pressable node but draws nothing itself; a Menu
 * calls selected, unselected and activate as a touch proceeds.
 */
#include "engine/scene/MenuItem.h"

namespace tk {

RefPtr<MenuItem> MenuItem::create(ccMenuCallback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    if (!item->initWithCallback(std::move(callback))) return nullptr;
    return item;
}

bool MenuItem::initWithCallback(ccMenuCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    auto callback = callback_; // the callback may replace itself
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    noteChange();
}

bool MenuItem::containsWorldPoint(const Vec2& world) const {
    // The test is made in the item's own space, so a rotated or scaled item is hit by its true
    // shape and not by an upright box around it.
    Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(p);
}

void MenuItem::describe(NodeInfo& info) const {
    info.enabled = enabled_;
}

} // namespace tk
