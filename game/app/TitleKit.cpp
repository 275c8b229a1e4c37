/*
 * Makes sprites, buttons and slide-in moves for the opening scenes. addButton gets its pictures
 * through image, wraps the item in a menu and hangs that menu on the parent, handing back only the
 * item. Because both carry the same tag, a caller finds the menu through the parent, while the
 * callback reads the tag from the item.
 */
#include "app/TitleKit.h"

#include "data/GameData.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/NumberFormat.h"

tk::RefPtr<tk::Sprite> TitleKit::image(const std::string& name) {
    if (tk::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return tk::Sprite::createWithSpriteFrameName(name);
    // the title still shows, but a sheet that lacks the frame (or names it differently) is reported
    tk::logAssetError(name, "sprite frame not found (the standalone picture stands in)");
    return tk::Sprite::create(name);
}

std::string TitleKit::localized(const char* pattern) {
    // With language 1, "name_logo_%d.png" becomes "name_logo_1.png".
    return formatNumber(pattern, GameData::getInstance()->language);
}

tk::MenuItem* TitleKit::addButton(const std::string& normal, const std::string& label,
                                  tk::ccMenuCallback callback, int tag, tk::Vec2 position, tk::Node* parent,
                                  int z) {
    auto up = image(normal);
    auto down = image(normal);
    if (!label.empty()) {
        // A node can have only one parent, so each state needs its own sprite and its own label;
        // the label is centred in that state's size.
        for (tk::Sprite* state : {up.get(), down.get()}) {
            auto text = image(label);
            tk::Size s = state->getContentSize();
            text->setPosition(s.width / 2, s.height / 2);
            state->addChild(text);
        }
    }
    auto item = tk::MenuItemSprite::create(up, down, std::move(callback));
    item->setTag(tag);
    item->setCascadeOpacityEnabled(true);
    auto menu = tk::Menu::create(item);
    menu->setPosition(position);
    parent->addChild(menu, z, tag);
    // The raw pointer stays valid after the local references end, because the menu holds the item
    // and the parent holds the menu.
    return item;
}

void TitleKit::slideTo(tk::Node* node, tk::Vec2 target, float delay) {
    node->runAction(tk::Sequence::create(tk::DelayTime::create(delay),
                                         tk::EaseSineIn::create(tk::MoveTo::create(0.1f, target))));
}
