/*
 * Keeps up to three child nodes in slots and shows one by toggling visibility. The image setters
 * go through replaceImage, which keeps slot and child list in step. Like selected, unselected and
 * setEnabled, they then call updateImagesVisibility, the one place that picks a node from the
 * enabled and pressed flags. The normal node alone sets the item's size, and with it the area a
 * touch can hit.
 */
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace tk {

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected,
                                              ccMenuCallback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected,
                                              RefPtr<Node> disabled, ccMenuCallback callback) {
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    if (!item->initWithNormalSprite(std::move(normal), std::move(selected), std::move(disabled),
                                    std::move(callback)))
        return nullptr;
    return item;
}

bool MenuItemSprite::initWithNormalSprite(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                          ccMenuCallback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, RefPtr<Node> image, int z) {
    if (slot == image) return;
    if (slot && slot->getParent() == this) removeChild(slot, true);
    slot = std::move(image);
    if (slot) {
        // Images are pinned by their lower left corner to the item's origin, so a pressed image
        // larger than the normal one grows up and to the right, not around the centre.
        slot->setAnchorPoint(Vec2(0, 0));
        slot->setPosition(0, 0);
        addChild(slot, z);
    }
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image) {
    replaceImage(normal_, std::move(image), 0);
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image) {
    replaceImage(selectedImage_, std::move(image), 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(RefPtr<Node> image) {
    replaceImage(disabled_, std::move(image), 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag has to change first, because the visibility update reads enabled_.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over pressed: a disabled item still marked selected shows its disabled node,
    // or the normal one if it has none.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

std::string MenuItemSprite::normalImageName() const {
    if (auto* s = dynamic_cast<Sprite*>(normal_.get())) return s->getImageName();
    return {};
}

void MenuItemSprite::describe(NodeInfo& info) const {
    MenuItem::describe(info);
    info.image = normalImageName();
}

} // namespace tk
