/*
 * Builds the lock's popup and handles its OK button. initSkin() stores the level, fills a content
 * layer and slides it in from above; menuCallback() checks the requirement at tap time, asks the
 * running map to update its lock if it is met, and slides the content out before closing. The
 * level set in initSkin() is the one menuCallback() tests, so initSkin() has to run first.
 */
#include "map/LockPopupLayer.h"

#include "data/GameData.h"
#include "data/TextTemplate.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "map/LevelScene.h"
#include "map/MapRules.h"

namespace {

constexpr int kHintSheet = 38;

std::string localized(const char* pattern) {
    return formatNumber(pattern, GameData::getInstance()->language);
}

} // namespace

std::string LockPopupLayer::lockText(int level) {
    // A level without a table row, such as the final lock at 196, gets the fixed text instead of
    // one filled with numbers.
    const MapRules::LockNeed* need = MapRules::lockNeed(level);
    if (!need) return ReadJson::getInstance()->getStringByKey("qt_lock_0");
    return fillTemplate(ReadJson::getInstance()->getStringByKey("qt_lock_x"), {need->levels, need->stars});
}

void LockPopupLayer::initSkin(int level) {
    level_ = level;
    ImageControl::initImageResourse(kHintSheet);
    auto* u = Utils::getInstance();
    auto content = tk::Layer::create();
    content_ = content;
    addChild(content, 1);

    auto bg = u->addSpriteFrame("hint_bg.png", Utils::setAbsolutePos(320, 736), content_, 0);
    u->addSpriteFrame(localized("lock_gqsd_%d.png"), Utils::setAbsolutePos(320, 1016), content_, 1);
    auto text = u->addLabel(lockText(level), "", 30, content_, Utils::setAbsolutePos(320, 763), 1);
    text_ = text;
    text_->setDimensions(0.8f * bg->getContentSize().width, 0);
    text_->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    auto menu = u->addMenuFrame(
        "hint_an.png", "", localized("lock_ok_%d.png"), [this](tk::Ref* s) { menuCallback(s); }, level,
        Utils::setAbsolutePos(320, 508), content_, 2);
    // The button was added with the level as its tag, so the same value finds it again.
    ok_ = menu->getChildByTag<tk::MenuItemSprite>(level);

    // The content starts one screen height above its resting place. Dimming and the button's
    // bubble wait for the slide to end.
    tk::Vec2 home = content_->getPosition();
    content_->setPosition(home + tk::Vec2(0, VisibleRect::top().y));
    ActionUtil::getInstance()->layerAction(content_, home, [this] {
        addDimming();
        ActionUtil::getInstance()->bubbleAction(ok_);
    });
}

void LockPopupLayer::menuCallback(tk::Ref*) {
    // The slide-out takes time, so a second tap must not unlock or close again.
    if (closing_) return;
    closing_ = true;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    auto* gd = GameData::getInstance();
    if (MapRules::canUnlock(level_, gd->starTotal, gd->levelMax)) {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        // Without a running scene, or with one that holds no map under this tag, the unlock is
        // skipped and the popup still closes.
        if (auto* map = scene ? scene->getChildByTag<LevelScene>(LevelScene::kLayerTag) : nullptr)
            map->updataLock();
    }
    slideOut(content_, Bar::Stays, [this] { close(); });
}
