/*
 * Draws the lock over the map's unopened part: swaying clouds, a button and the range of levels it
 * stands for. The clouds come with init, the rest with initLock, which has to run before the range
 * can change. A tap opens the popup only when the player stands exactly at the lock's level;
 * moving the layer up the map is left to LevelScene.
 */
#include "map/LockLayer.h"

#include "data/GameData.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Concat.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/LevelScene.h"
#include "map/LockPopupLayer.h"
#include "map/MapRules.h"

namespace {

constexpr int kLockSheet = 10;
constexpr float kCloudScale = 2.3f;

// Two staggered series of clouds from just above the lock's row to the top of what the lock lets the
// player see (1.7 screen heights): the first series 1..10 and 3, the second 1..10, 3 and 10.
struct Cloud {
    int image;
    float x, y;
};
std::vector<Cloud> cloudPlaces() {
    std::vector<Cloud> out;
    // The highest cloud of this series lies at 200 + 210 * 10 = 2300, that of the second at 300 +
    // 195 * 11 = 2445.
    for (int i = 0; i < 11; ++i)
        out.push_back({i < 10 ? i + 1 : 3, i % 2 ? 130.f : 250.f, 200.f + 210.f * i});
    for (int i = 0; i < 12; ++i)
        out.push_back({i < 10 ? i + 1 : (i == 10 ? 3 : 10), i % 2 ? 520.f : 420.f, 300.f + 195.f * i});
    return out;
}

} // namespace

bool LockLayer::init() {
    if (!Layer::init()) return false;
    ImageControl::initImageResourse(kLockSheet);
    auto* u = Utils::getInstance();
    auto& random = tk::Random::getInstance();
    float stretch = tk::Director::getInstance()->getVisibleSize().width / Utils::kDesignWidth;
    for (const Cloud& c : cloudPlaces()) {
        auto cloud = u->addSpriteFrame(tk::concat("Y", std::to_string(c.image), ".png"), {c.x * stretch, c.y},
                                       this, 1, kCloudScale);
        // Truncated toward zero, as the drift is drawn once per cloud.
        int r = int(double(random.next()) / 2147483648.0 * 30 - 15);
        cloud->runAction(tk::RepeatForever::create(tk::Sequence::create(
            tk::MoveBy::create(2, tk::Vec2(float(r), 0)), tk::MoveBy::create(2, tk::Vec2(float(-r), 0)))));
    }
    return true;
}

void LockLayer::initLock(int level) {
    level_ = level;
    auto* u = Utils::getInstance();
    auto menu = u->addMenuFrame(
        "lock.png", "lock.png", "", [this](tk::Ref* s) { menuCllbakc(s); }, level,
        Utils::setRelativePos(300, 418), this, 10);
    lockMenu_ = menu;
    lockButton_ = lockMenu_->getChildByTag<tk::MenuItemSprite>(level);
    u->addSpriteFrame("lock_banner.png", Utils::setRelativePos(338, 303), this, 11);
    auto text = u->addSpriteFrame(formatNumber("level_locked_%d.png", GameData::getInstance()->language),
                                  Utils::setRelativePos(320, 286), this, 12);
    text_ = text;
    // Made without a parent, so that addChild below can give it its own tag. setRange follows last
    // because it needs both text_ and range_.
    auto range = u->addLabel("", "fonts/BRLNSDB.TTF", 30, nullptr, Utils::setRelativePos(320, 303), 13);
    range_ = range;
    addChild(range, 13, kRangeTag);
    setRange();
}

// The button's box is in the menu's space, so the menu's height is added to get a height above
// this layer's origin; before initLock the result is 0.
float LockLayer::partsTop() const {
    if (!lockMenu_ || !lockButton_) return 0;
    return lockMenu_->getPositionY() + lockButton_->getBoundingBox().getMaxY();
}

// Level 16 reads "16-30". The pair is centred again after each change, because the width varies
// with the digits.
void LockLayer::setRange() {
    range_->setString(formatNumber("%d-%d", level_, level_ + 14));
    Utils::twoCenter(text_, range_, Utils::setRelativePos(330, 0).x, -30);
}

// The tags follow the level, but the layer's position does not change here.
void LockLayer::nextLockLevel() {
    level_ += MapRules::kBlock;
    if (lockButton_) lockButton_->setTag(level_);
    if (lockMenu_) lockMenu_->setTag(level_);
    setRange();
}

void LockLayer::menuCllbakc(tk::Ref*) {
    auto* sound = SoundData::getInstance();
    sound->playSound("mp3/sound_djyx.mp3");
    // With the lock at 16, a player at 15 hears the second sound and gets no popup; at 16 it
    // opens.
    if (level_ != GameData::getInstance()->levelMax) {
        sound->playSound("mp3/sound_djwx.mp3");
        return;
    }
    createPopup(level_);
}

void LockLayer::createPopup(int level) {
    // The popup hangs on the map layer and not on this one, which scrolls with the map.
    auto* scene = tk::Director::getInstance()->getRunningScene();
    tk::Node* map = scene ? scene->getChildByTag(LevelScene::kLayerTag) : nullptr;
    if (!map) return;
    auto popup = LockPopupLayer::create();
    if (!popup) return;
    LockPopupLayer* p = popup;
    p->initSkin(level);
    map->addChild(popup, kPopupZ);
}
