/*
 * Builds a button's state images from names. The factories meet in initWithImages, which turns the
 * names into nodes through makeImage and hands them to initWithNormalSprite in the base class. The
 * later setters go through makeImage too, but look names up as sprite frames even when the item
 * was created from files. The normal image's name is kept beside the node, because it is what
 * describe reports.
 */
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace tk {

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            ccMenuCallback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            const std::string& disabledFile, ccMenuCallback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithImages(Source::File, normalFile, selectedFile, disabledFile, std::move(callback)))
        return nullptr;
    return item;
}

RefPtr<MenuItemImage> MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                                const std::string& selectedFrame,
                                                                const std::string& disabledFrame,
                                                                ccMenuCallback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithImages(Source::Frame, normalFrame, selectedFrame, disabledFrame, std::move(callback)))
        return nullptr;
    return item;
}

bool MenuItemImage::initWithImages(Source source, const std::string& normal, const std::string& selected,
                                   const std::string& disabled, ccMenuCallback callback) {
    normalName_ = normal;
    noteChange();
    return initWithNormalSprite(makeImage(source, normal), makeImage(source, selected),
                                makeImage(source, disabled), std::move(callback));
}

RefPtr<Node> MenuItemImage::makeImage(Source source, const std::string& name) const {
    // Null, unlike an empty sprite, tells the base class that the state has no image, so a pressed
    // or disabled item falls back to its normal one.
    if (name.empty()) return nullptr;
    // a missing image still gives an (empty) sprite, so the item keeps its place in the menu
    RefPtr<Sprite> s =
        source == Source::File ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
    if (!s) s = Sprite::create();
    return s;
}

void MenuItemImage::setNormalSpriteFrame(const std::string& frameName) {
    normalName_ = frameName;
    noteChange();
    // Replacing the normal image also gives the item the new sprite's content size, so the touch
    // area changes with it.
    setNormalImage(makeImage(Source::Frame, frameName));
}

void MenuItemImage::setSelectedSpriteFrame(const std::string& frameName) {
    // Changes the pressed look only; the item's size and reported name still come from the normal
    // image.
    setSelectedImage(makeImage(Source::Frame, frameName));
}

void MenuItemImage::setDisabledSpriteFrame(const std::string& frameName) {
    setDisabledImage(makeImage(Source::Frame, frameName));
}

} // namespace tk
