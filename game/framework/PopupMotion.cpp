/*
 * Moves a popup's content between the origin and one screen height above it, together with the
 * currency bar, and handles strips of three two-state tab buttons. addTabs tags the buttons 0 to 2
 * and hands them back through the caller's array; selectTab later takes that array, reads the
 * tapped button's tag as the tab index and updates the caller's current tab. Nothing is kept here
 * between calls: the array, the current index and the multiplex stay with the caller.
 */
#include "framework/PopupMotion.h"

#include "engine/core/Director.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/ActionUtil.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

namespace PopupMotion {

void slideIn(tk::Node* content, std::function<void()> arrived) {
    TopInformation::getInstance()->topInfoAct();
    content->setPosition(0, tk::Director::getInstance()->getVisibleSize().height);
    ActionUtil::getInstance()->layerAction(content, {0, 0}, std::move(arrived));
}

void slideOut(tk::Node* content, std::function<void()> gone) {
    TopInformation::getInstance()->topInfoAct();
    ActionUtil::getInstance()->layerAction(content, {0, tk::Director::getInstance()->getVisibleSize().height},
                                           std::move(gone));
}

bool selectTab(const std::array<tk::MenuItemToggle*, 3>& tabs, tk::MenuItemToggle* tapped, int& current,
               tk::LayerMultiplex* multiplex) {
    if (!tapped) return false;
    const int tab = tapped->getTag();
    if (tab < 0 || tab >= int(tabs.size())) return false;
    // The states are set outright, so a tap on the current tab leaves it lit whatever the tap
    // itself did to the toggle.
    for (tk::MenuItemToggle* t : tabs)
        if (t) t->setSelectedIndex(t == tapped ? 1 : 0);
    if (tab == current) return false;
    current = tab;
    if (multiplex) multiplex->switchTo(tab);
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    return true;
}

tk::RefPtr<tk::Menu> addTabs(const TabStrip& strip, int current, tk::ccMenuCallback callback,
                             tk::Node* parent, int z, std::array<tk::MenuItemToggle*, 3>& tabs) {
    std::vector<tk::RefPtr<tk::MenuItem>> items;
    for (int tab = 0; tab < int(tabs.size()); ++tab) {
        auto state = [&strip, tab](int on) {
            auto button = tk::Sprite::createWithSpriteFrameName(on ? strip.frame1 : strip.frame0);
            // An empty sprite replaces a missing frame, so there is still a node to measure and to
            // carry the label.
            if (!button) button = tk::Sprite::create();
            const tk::Size s = button->getContentSize();
            // A 120 by 60 button with labelHeight 0.5 gets its label at (60, 30).
            Utils::getInstance()->addSpriteFrame(strip.label(tab, on),
                                                 {0.5f * s.width, strip.labelHeight * s.height}, button, 1);
            return tk::RefPtr<tk::MenuItem>(tk::MenuItemSprite::create(button, nullptr));
        };
        auto toggle = tk::MenuItemToggle::createWithCallback(callback, state(0), state(1));
        toggle->setTag(tab);
        toggle->setSelectedIndex(tab == current ? 1 : 0);
        // Plain pointers, good only while the toggles live in the menu; with no parent, the
        // returned reference is what keeps that menu.
        tabs[size_t(tab)] = toggle;
        items.push_back(toggle);
    }
    auto menu = tk::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(strip.gap);
    menu->setPosition(Utils::setAbsolutePos(strip.designPos.x, strip.designPos.y));
    if (parent) parent->addChild(menu, z);
    return menu;
}

} // namespace PopupMotion
