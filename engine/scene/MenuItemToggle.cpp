/*
 * Cycles through sub items of which only the current one is a child, while the others stay alive
 * in items_. showCurrent swaps the child and gives the toggle its size; setSelectedIndex calls it
 * after moving the index. Pressed and enabled states are passed on to the sub items, which do the
 * drawing.
 */
#include "engine/scene/MenuItemToggle.h"

namespace tk {

RefPtr<MenuItemToggle> MenuItemToggle::createWithCallback(ccMenuCallback callback,
                                                          const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<MenuItemToggle> t(new MenuItemToggle());
    if (!t->initWithItems(std::move(callback), items)) return nullptr;
    return t;
}

bool MenuItemToggle::initWithItems(ccMenuCallback callback, const std::vector<RefPtr<MenuItem>>& items) {
    if (!initWithCallback(std::move(callback))) return false;
    for (auto& i : items)
        if (i) items_.push_back(i);
    index_ = 0;
    showCurrent();
    return true;
}

void MenuItemToggle::addSubItem(RefPtr<MenuItem> item) {
    if (!item) return;
    items_.push_back(std::move(item));
    if (items_.size() == 1) showCurrent();
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size() || (index == index_ && shown_)) return;
    // A press in progress is carried over: the old item is released before the index moves and the
    // new one is marked afterwards.
    bool wasSelected = shown_ && items_[index_]->isSelected();
    if (wasSelected) items_[index_]->unselected();
    index_ = index;
    noteChange();
    showCurrent();
    if (wasSelected) items_[index_]->selected();
}

void MenuItemToggle::showCurrent() {
    // Without cleanup the hidden item's actions are only paused by its exit, and they go on when
    // it is shown again.
    if (shown_) removeChild(shown_, false);
    shown_ = nullptr;
    if (items_.empty()) return;
    MenuItem* item = items_[index_];
    // A sub item added later may not match the toggle's own enabled flag yet.
    item->setEnabled(enabled_);
    addChild(items_[index_]);
    shown_ = item;
    Size s = item->getContentSize();
    setContentSize(s);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // Wraps at the end: with three items, index 2 goes to (2 + 1) % 3 = 0.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (auto* i = getSelectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (auto* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& i : items_) i->setEnabled(enabled);
}

void MenuItemToggle::describe(NodeInfo& info) const {
    MenuItem::describe(info);
    info.selected = index_ != 0;
    if (auto* i = getSelectedItem()) {
        NodeInfo sub;
        i->describe(sub);
        info.image = sub.image;
    }
}

} // namespace tk
