/*
 * Builds one level's button on the map, with its star badge, number and a pulsing highlight for
 * the player's current level. createBtn() does the work and stores the menu and its item, which
 * setImages(), setBtnEnabled() and isBtnEnabled() then use.
 */
#include "map/LevelButton.h"

#include "data/GameData.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "framework/NumberFormat.h"
#include "framework/Utils.h"
#include "map/MapRules.h"

namespace {

// Falls back to an empty sprite, so callers get a node even without the frame.
tk::RefPtr<tk::Sprite> frame(const std::string& name) {
    auto s = tk::Sprite::createWithSpriteFrameName(name);
    return s ? s : tk::Sprite::create();
}

} // namespace

void LevelButton::createBtn(tk::ccMenuCallback callback, int level, tk::Vec2 position) {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    posY_ = position.y;
    bool reached = gd->levelMax >= level;
    const char* base = reached ? "levelBtn_0.png" : "levelBtn_00.png";
    auto menu = u->addMenuFrame(base, base, "", std::move(callback), level, position, nullptr, 1);
    menu_ = menu;
    // The item carries the level as its tag. It must be looked up before setBtnEnabled() and
    // setImages(), which skip a null button_.
    button_ = menu_->getChildByTag<tk::MenuItemSprite>(level);
    addChild(menu, 1, kMenuTag);
    setBtnEnabled(reached);

    if (level == gd->levelMax) {
        auto glow = u->addSpriteFrame("levelBtn_select.png", {position.x, position.y - 25}, this, 0);
        highlight_ = glow;
        highlight_->setOpacity(kHighlightOpacity);
        highlight_->setBlendMode(tk::BlendMode::NonPremultiplied);
        highlight_->runAction(tk::RepeatForever::create(
            tk::Sequence::create(tk::ScaleTo::create(0.3f, 1.2f), tk::ScaleTo::create(0.3f, 0.9f))));
        // The current level is the end of the path or sits under the lock: not playable yet.
        if (level > MapRules::kLastLevel || level == gd->mapLimit) {
            highlight_->setOpacity(0);
            setBtnEnabled(false);
            setImages("levelBtn_00.png");
        }
    }
    if (!reached) return;

    // A level beyond the end of starVec counts as 0 stars; level must be at least 1 for the index
    // to hold.
    int stars = 0;
    if (level <= int(gd->starVec.size()))
        for (int s : gd->starVec[size_t(level - 1)]) stars += s;
    setImages(formatNumber("levelBtn_%d.png", MapRules::starBadge(stars)));
    auto number = u->addBMFont(MapRules::levelNumberFont(stars), std::to_string(level), nullptr, 2,
                               tk::TextHAlignment::CENTER, {position.x, position.y - 11});
    addChild(number, 2, kNumberTag);
}

void LevelButton::setImages(const std::string& name) {
    if (!button_) return;
    // Each state gets its own sprite, since a node can have only one parent.
    button_->setNormalImage(frame(name));
    button_->setSelectedImage(frame(name));
}

void LevelButton::setBtnEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
    if (button_) button_->setEnabled(enabled);
}

// Both switches must be on; button_ comes from menu_, so testing it first also covers a null
// menu_.
bool LevelButton::isBtnEnabled() const {
    return button_ && button_->isEnabled() && menu_->isEnabled();
}
