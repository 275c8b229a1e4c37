/*
 * Builds the scrolling level map and runs what happens on it. Setup repairs the saved lock level,
 * then lays out the background, the buttons with their lock, and the controls fixed on the screen.
 * After that, taps, timers and a short entering sequence drive it, reading and writing the shared
 * GameData and adding screens from the registry. The lock's height decides how far the map
 * scrolls, so opening a block moves the lock, may lengthen the map and resizes the scrollable
 * area.
 */
#include "map/LevelScene.h"

#include "app/WelcomeScene.h"
#include "data/CalculateTimes.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/SaveRanges.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/PlatfromBridge.h"
#include "framework/RewardLabel.h"
#include "framework/ScreenRegistry.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "map/LevelAddButton.h"
#include "map/LevelPositions.h"
#include "map/MapHooks.h"
#include "map/MapRules.h"

#include <cstdio>

namespace {

constexpr int kBarSheet = 34, kButtonSheet = 9;
// The background's sheets; the loading scene loads them, a map entered some other way does here.
constexpr int kBackgroundSheets[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr float kDecorations[10][2] = {{491, 710},  {174, 1062}, {102, 2092}, {81, 3503},  {306, 4379},
                                       {526, 4756}, {40, 5033},  {333, 6848}, {465, 8352}, {147, 9799}};
constexpr const char* kClick = "mp3/sound_djyx.mp3";
constexpr const char* kParticle = "lz/particle_dianjishicai3.plist";
// Left to the layout: the star counter top left, the countdowns top right, side buttons at the edges.
constexpr float kTopRowY = 1285, kSideLeftX = 70, kSideRightX = 570, kCountdownX = 560;
// Half the currency bar's pill height and a gap: how far below the bar's line the map stays readable.
constexpr float kBarClearance = 30 + 20;

void saveUnsigned(const char* key, unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", value);
    ConfigXml::setProp(SaveKeys::kPlayer, key, buf, false);
}

// initLevels and updataLock start from this stored value and not from GameData::mapLimit, so a
// change of the limit has to be saved as well.
int savedLock() {
    return SaveRanges::mapLock(ConfigXml::getProp(SaveKeys::kPlayer, SaveKeys::kMapLock));
}

} // namespace

// The layer's tag matters: the feature target set in initMenus and the lock's popup both find the
// map in the running scene by it.
tk::RefPtr<tk::Scene> LevelScene::createScene() {
    auto scene = tk::Scene::create();
    scene->setTag(kSceneTag);
    scene->addChild(create(), 0, kLayerTag);
    return scene;
}

bool LevelScene::init() {
    if (!Layer::init()) return false;
    auto* gd = GameData::getInstance();
    ImageControl::initImageResourse(kBarSheet);
    gd->savePowerData();
    auto clock = CalculateTimes::create();
    CalculateTimes* c = clock;
    addChild(clock);
    c->calculate();
    auto keys = tk::EventListenerKeyboard::create();
    keys->onKeyReleased = [](tk::KeyCode key, tk::Event*) {
        if (key == tk::KeyCode::BACK || key == tk::KeyCode::ESCAPE || key == tk::KeyCode::BACKSPACE)
            tk::Director::getInstance()->replaceScene(WelcomeScene::createScene());
    };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    int saved = savedLock();
    // A repaired value has to be stored before initLevels, which reads the lock level back from
    // the save.
    gd->mapLimit = MapRules::repairLockLevel(saved, gd->levelMax);
    if (gd->mapLimit != saved) saveUnsigned(SaveKeys::kMapLock, unsigned(gd->mapLimit));

    if (MapHooks::foodMenuInit) MapHooks::foodMenuInit();
    int64_t sec = 0, usec = 0;
    tk::Clock::getInstance().now(sec, usec);
    // Milliseconds cut to 32 bits, set before initLevels because the lock's clouds draw their
    // drift from the same generator.
    tk::Random::getInstance().seed(uint32_t(sec * 1000 + usec / 1000));
    gd->updataFoodState();

    initBackground();
    initLevels();
    initFixed();
    return true;
}

void LevelScene::initBackground() {
    for (int sheet : kBackgroundSheets) ImageControl::initImageResourse(sheet);
    auto* u = Utils::getInstance();
    auto visible = tk::Director::getInstance()->getVisibleSize();
    auto layer = tk::Layer::create();
    mapLayer_ = layer;
    auto scroll = tk::ScrollView::create(visible, layer);
    scroll_ = scroll;
    scroll_->setDirection(tk::ScrollView::Direction::VERTICAL);
    scroll_->setBounceable(false);
    scroll_->setDelegate(this);
    addChild(scroll, 0);
    mapLayer_->setAnchorPoint({0, 0});
    mapLayer_->setPosition(0, 0);

    // This sprite is only measured: its height spaces the tiles. A missing frame gives 0, and
    // makeRoomForLock then changes nothing.
    auto first = tk::Sprite::createWithSpriteFrameName("level_bg_01.png");
    float h = first ? first->getContentSize().height : 0;
    tileHeight_ = h;
    for (int i = 0; i < MapRules::kTiles; ++i) addTile(i);
    fullHeight_ = h * MapRules::kTiles;
    scroll_->setContentSize({visible.width, fullHeight_});
    for (int i = 0; i < 10; ++i)
        u->addSpriteFrame(formatNumber("level_bg_ui_%02d.png", i + 1),
                          Utils::setRelativePos(kDecorations[i][0], kDecorations[i][1]), mapLayer_, 3);
}

// Works in two passes: all buttons first join the map layer, tagged with their level, then each is
// built at its place. The second pass also sets the lock and the marker when it reaches their
// levels.
void LevelScene::initLevels() {
    ImageControl::initImageResourse(kButtonSheet);
    auto* gd = GameData::getInstance();
    int lock = savedLock();
    buttons_.clear();
    buttons_.reserve(LevelPositions::kCount);
    for (int tag = 1; tag <= LevelPositions::kCount; ++tag) {
        auto b = LevelButton::create();
        mapLayer_->addChild(b, 2, tag);
        buttons_.push_back(b);
    }
    auto callback = [this](tk::Ref* s) { levelCallback(s); };
    for (int tag = 1; tag <= LevelPositions::kCount; ++tag) {
        tk::Vec2 at = LevelPositions::at(tag);
        tk::Vec2 p = Utils::setRelativePos(at.x, at.y);
        // A lock level above kButtons places no lock, so lock_ stays null and the content is not
        // cut.
        if (lock <= MapRules::kButtons && tag == lock) {
            lock_ = LockLayer::create();
            lock_->setPosition(0, p.y);
            lock_->initLock(lock);
            mapLayer_->addChild(lock_, 5);
            makeRoomForLock();
            cutContent();
        } else if (lock < MapRules::kButtons && tag == lock + 14) {
            // The height for the lock's next stop: with the lock at 16 this is level 30, the last
            // one its label names.
            lockMoveY_ = p.y;
        }
        buttons_[size_t(tag - 1)]->createBtn(callback, tag, p);
        if (!marker_) {
            const MapRules::Milestone* m = MapRules::markerFor(gd->levelMax);
            if (m && m->level == tag) {
                auto s = Utils::getInstance()->addSpriteFrame(formatNumber("level_dd_bq_%d.png", m->marker),
                                                              {p.x, p.y + 30}, mapLayer_, 4);
                marker_ = s;
                // Up 20 and down 20 in 0.45 s each, so the marker is back at its start every 0.9 s
                // and does not wander off.
                marker_->runAction(tk::RepeatForever::create(tk::Sequence::create(
                    tk::MoveBy::create(0.45f, {0, 20}), tk::MoveBy::create(0.45f, {0, -20}))));
            }
        }
    }
    // Beyond the last button the view centres on the last one; a levelMax below 1 gives null and
    // leaves the offset alone.
    LevelButton* current = levelButton(std::min(gd->levelMax, MapRules::kButtons));
    if (current)
        scroll_->setContentOffset({0, MapRules::centreOffset(current->getPosY(), VisibleRect::top().y)});
}

// Callers run makeRoomForLock first, as it may raise fullHeight_. Only the scroll view's content
// is resized here; fullHeight_ stays whole, so a later call can give height back once the lock has
// moved up.
void LevelScene::cutContent() {
    if (!lock_) return;
    float cut = MapRules::cutHeight(lock_->getPositionY(), lock_->getContentSize().height, fullHeight_);
    scroll_->setContentSize({scroll_->getViewSize().width, cut});
}

// The last lock stands on the path's last row, so its button would lie above the top of the map, out
// of reach; the map then goes on by one more tile, as far as the button needs to show below the bar.
void LevelScene::makeRoomForLock() {
    if (!lock_ || tileHeight_ <= 0) return;
    const float clearTop =
        Utils::setAbsolutePos(0, TopInformation::kBarY - GameData::getInstance()->topInset).y - kBarClearance;
    // Capped at kTiles + 1 tile heights, since at most one extra tile is drawn and more room would
    // show nothing behind it.
    const float need =
        std::min(MapRules::roomFor(lock_->getPositionY() + lock_->partsTop(), VisibleRect::top().y, clearTop),
                 tileHeight_ * float(MapRules::kTiles + 1));
    // The map only grows. extraTile_ remembers that the tile is there, so a later unlock can raise
    // fullHeight_ again without adding a second tile on the same spot.
    if (need <= fullHeight_) return;
    if (!extraTile_) addTile(MapRules::kTiles);
    extraTile_ = true;
    fullHeight_ = need;
}

// tileHeight_ must be measured before the first call. The anchor is the bottom centre, so with
// tiles 1000 high, tile 2 covers y 2000 to 3001, the overlap included.
void LevelScene::addTile(int i) {
    auto tile = Utils::getInstance()->addSpriteFrame(
        MapRules::tileName(i), {VisibleRect::right().x / 2, tileHeight_ * float(i)}, mapLayer_, 0);
    tile->setAnchorPoint({0.5f, 0});
    tile->setScaleX(MapRules::tileStretch(VisibleRect::right().x, tile->getContentSize().width));
    // One unit into the next tile: scrolled to a fraction of a pixel, edges that only meet leave a black
    // line between the two.
    const float h = tile->getContentSize().height;
    if (h > 0) tile->setScaleY((h + 1) / h);
}

// Levels count from 1, the vector from 0. A level out of range gives null, as does any level
// before initLevels has filled the vector.
LevelButton* LevelScene::levelButton(int level) const {
    return level >= 1 && level <= int(buttons_.size()) ? buttons_[size_t(level - 1)].get() : nullptr;
}

// The sprites and labels made here are children of this layer and not of mapLayer_, so they stay
// put while the map scrolls.
void LevelScene::initFixed() {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    gd->initUpgradeVec();
    TopInformation::getInstance()->attachTo(this, 15);
    gd->returnLayer = ScreenTags::kMap;
    schedule([this](float dt) { updataData(dt); }, kPollInterval, "updataData");
    countDown();

    tk::Vec2 star = Utils::setAbsoluteLeftPos(95, kTopRowY - gd->topInset);
    u->addSpriteFrame("btn_level_star.png", star, this, 4);
    u->addSpriteFrame("btn_level_star_ui.png", {star.x - 55, star.y}, this, 5);
    u->addBMFont("bmFont/count_down_num.fnt", std::to_string(gd->starTotal), this, 5,
                 tk::TextHAlignment::CENTER, {star.x + 15, star.y});

    gd->signInDot = MapHooks::signInCheck ? MapHooks::signInCheck() : false;
    initMenus();
}

// Which buttons exist depends on progress: the free spin needs levelMax 4, the capsule button 16,
// the event and more-games buttons stageCount 4. The tag passed for each is what menuCallback
// switches on and buttonWorld looks up.
void LevelScene::initMenus() {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    float inset = gd->topInset;
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    auto text = [&](const char* pattern) { return formatNumber(pattern, gd->language); };
    auto right = [](float y) { return Utils::setAbsoluteRightPos(kSideRightX, y); };
    auto left = [](float y) { return Utils::setAbsoluteLeftPos(kSideLeftX, y); };
    if (MapHooks::signInShown && MapHooks::signInShown())
        u->addMenuFrame("level_sign_btn.png", "", text("level_sign_tw_%d.png"), callback, kSignInBtn,
                        right(1200 - inset), this, 5);
    if (gd->stageCount > 3)
        u->addMenuFrame("level_wsj.png", "", text("level_wsj_%d.png"), callback, kEventBtn,
                        right(1100 - inset), this, 5);
    u->addMenuFrame("level_setting_btn.png", "", text("level_setting_tw_%d.png"), callback, kSettingBtn,
                    right(50), this, 5);
    if (gd->levelMax > 3) {
        tk::Vec2 at = left(1200 - inset);
        u->addMenuFrame("level_mf.png", "", text("level_mf_tw_%d.png"), callback, kFreeSpinBtn, at, this, 5);
        u->addSpriteFrame("!.png", {at.x + 30, at.y + 30}, this, 6);
    }
    if (gd->stageCount > 3)
        u->addMenuFrame("more_game_btn.png", "", text("more_game_tw_%d.png"), callback, kMoreGameBtn,
                        right(136), this, 5);
    if (gd->levelMax > 15)
        u->addMenuFrame("level_ndj.png", "", text("level_ndj_%d.png"), callback, kCapsuleBtn,
                        left(1100 - inset), this, 5);

    auto toggle = u->addToggleFrame(
        "more_toggle.png", "open_image.png", "", "", [this](tk::Ref* s) { toggleCallback(s); }, kSideMenuTag,
        Utils::setAbsoluteLeftPos(60, 60), this, 0, 6);
    toggle_ = toggle->getChildByTag<tk::MenuItemToggle>(kSideMenuTag);
    toggle->setTag(kToggleMenuTag);
    // Feature markers fly to the button they open: the free spin, or the side menu's toggle.
    RewardLabel::setFeatureTarget([](int marker) {
        // Captures nothing and looks the map up at each call, so the function left in RewardLabel
        // holds no pointer to a map that is gone. Without a running map the target is the top
        // right corner.
        auto* scene = tk::Director::getInstance()->getRunningScene();
        auto* map = scene ? scene->getChildByTag<LevelScene>(kLayerTag) : nullptr;
        if (!map) return VisibleRect::rightTop();
        return map->buttonWorld(marker == 201 ? kFreeSpinBtn : kToggleMenuTag);
    });
}

// A button that was not built, such as the free spin at levelMax 3, gives way to the toggle's
// menu. The menus are direct children, so their positions are already in this layer's space.
tk::Vec2 LevelScene::buttonWorld(int tag) const {
    tk::Node* menu = getChildByTag(tag);
    if (!menu) menu = getChildByTag(kToggleMenuTag);
    return menu ? convertToWorldSpace(menu->getPosition()) : VisibleRect::rightTop();
}

// Takes the place from the menu around the button and adds the effect to that menu's parent. For a
// level button the parent is its LevelButton on the scrolling layer, so the effect moves with the
// map.
void LevelScene::particleAt(tk::Node* button) {
    tk::Node* menu = button ? button->getParent() : nullptr;
    if (!menu || !menu->getParent()) return;
    Utils::getInstance()->addParticle(kParticle, menu->getPosition(), menu->getParent(),
                                      menu->getLocalZOrder() + 1);
}

void LevelScene::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    SoundData::getInstance()->playSound(kClick);
    particleAt(item);
    auto open = [this](int tag, int z, int arg, bool tagged) {
        // When the registry returns null nothing is added, and the tap ends with the sound and the
        // particle.
        if (auto screen = ScreenRegistry::make(tag, arg)) {
            if (tagged)
                addChild(screen, z, tag);
            else
                addChild(screen, z);
        }
    };
    switch (item->getTag()) {
    case kSignInBtn:
        open(kSignInTag, 10, 0, true);
        break;
    case kEventBtn:
        open(kEventTag, 10, 0, true);
        break;
    case kSettingBtn:
        open(kSettingsKey, 16, 0, false);
        break;
    case kFreeSpinBtn: {
        // The hint goes on the running scene and not on this layer; its tag is checked first so
        // that repeated taps do not stack a second one.
        auto* scene = tk::Director::getInstance()->getRunningScene();
        if (scene && !scene->getChildByTag(kHintTag))
            if (auto hint = ScreenRegistry::make(kHintTag, 1)) scene->addChild(hint, 16, kHintTag);
        break;
    }
    case kMoreGameBtn:
        PlatfromBridge::getInstance()->openUrl(10000);
        break;
    case kCapsuleBtn:
        open(kCapsuleMachineTag, 16, 0, true);
        break;
    default:
        break;
    }
}

// Index 1 is the open state and adds the panel. On the way back the panel is found by its tag and
// told to leave through outAction; if it is already gone nothing more happens.
void LevelScene::toggleCallback(tk::Ref*) {
    SoundData::getInstance()->playSound(kClick);
    if (toggle_ && toggle_->getSelectedIndex() == 1) {
        addChild(LevelAddButton::create(), 5, kSideMenuTag);
    } else if (auto* panel = getChildByTag<LevelAddButton>(kSideMenuTag)) {
        panel->outAction();
    }
}

// With levelMax 12 a tap on 13 does nothing, not even a sound. The chosen level is in GameData
// before the preview opens.
void LevelScene::levelCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    auto* gd = GameData::getInstance();
    int level = item->getTag();
    if (gd->levelMax < level || previewGuard_) return;
    particleAt(item);
    SoundData::getInstance()->playSound(kClick);
    gd->level = level;
    gd->gameMode = 0;
    openPreview(level);
    if (gd->stageCount <= 1) removeChildByTag(kTutorialTag);
}

// The guard is raised even if no preview could be made. The delayed isCanChecked lowers it;
// without that action level taps would stay blocked. Only levelCallback tests it, so tipStep opens
// its preview regardless.
void LevelScene::openPreview(int level) {
    previewGuard_ = true;
    if (auto preview = ScreenRegistry::make(kPreviewTag, level)) addChild(preview, 10, kPreviewTag);
    runAction(tk::Sequence::create(tk::DelayTime::create(kPreviewGuard),
                                   tk::CallFunc::create([this] { isCanChecked(); })));
}

void LevelScene::updataData(float) {
    auto* gd = GameData::getInstance();
    TopInformation::getInstance()->updataTopData();
    if (!gd->videoRewardPending) return;
    // Cleared before the checks that can return, so one finished video leads to at most one
    // roulette.
    gd->videoRewardPending = false;
    auto* scene = tk::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(kRouletteTag)) return;
    if (auto roulette = ScreenRegistry::make(kRouletteTag, 0)) scene->addChild(roulette, 100, kRouletteTag);
}

// Both labels share one spot. Visibility chooses between them by infinitePower, while opacity 0
// hides the power label at full power, so the two reasons do not overwrite each other. updataCount
// uses both labels, so it is scheduled last.
void LevelScene::countDown() {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    tk::Vec2 at = Utils::setAbsoluteRightPos(kCountdownX, kTopRowY - gd->topInset);
    auto power = u->addBMFont("bmFont/count_down_num.fnt",
                              MapRules::countdownText(gd->powerTimerMin, gd->powerTimerSec), this, 16,
                              tk::TextHAlignment::CENTER, at);
    powerLabel_ = power;
    powerLabel_->setVisible(!gd->infinitePower);
    if (gd->power >= gd->powerMax) {
        powerLabel_->setOpacity(0);
        // 4 minutes and 60 seconds stand for a full five minutes; updataCount turns them into 5:00
        // once power is below its maximum.
        gd->powerTimerMin = 4;
        gd->powerTimerSec = 60;
        gd->powerTimer = 0;
        saveUnsigned(SaveKeys::kPowerTimer, 0);
    }
    auto infinite =
        u->addBMFont("bmFont/count_down_num.fnt", MapRules::countdownText(gd->infiniteMin, gd->infiniteSec),
                     this, 16, tk::TextHAlignment::CENTER, at);
    infiniteLabel_ = infinite;
    infiniteLabel_->setVisible(gd->infinitePower);
    schedule([this](float dt) { updataCount(dt); }, 1.0f, "updataCount");
}

// Shows the timer values but does not count them down itself. When infinite power has run out its
// flag is cleared first, so the power part below can bring its own label back in the same tick.
void LevelScene::updataCount(float) {
    auto* gd = GameData::getInstance();
    if (gd->infiniteLeft == 0 && gd->infinitePower) {
        gd->infinitePower = false;
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kInfinitePower, "0", false);
        infiniteLabel_->setVisible(false);
    } else if (gd->infinitePower) {
        infiniteLabel_->setVisible(true);
        powerLabel_->setVisible(false);
        infiniteLabel_->setString(MapRules::countdownText(gd->infiniteMin, gd->infiniteSec));
    }
    if (gd->power < gd->powerMax) {
        // Hidden for as long as infinite power runs, whatever the count.
        if (!gd->infinitePower) powerLabel_->setVisible(true);
        if (powerLabel_->getOpacity() == 0) powerLabel_->setOpacity(255);
        // Sixty seconds are carried into the minute: 4:60 becomes 5:00. A negative minute also
        // starts again at 5.
        if (gd->powerTimerSec == 60) {
            gd->powerTimerMin = gd->powerTimerMin < 0 ? 5 : gd->powerTimerMin + 1;
            gd->powerTimerSec = 0;
        }
        powerLabel_->setString(MapRules::regenerationText(gd->powerTimerMin, gd->powerTimerSec));
    } else if (powerLabel_->getOpacity() != 0) {
        // Runs once when power is found full: the opacity set to 0 here keeps the branch from
        // resetting and saving again every second.
        powerLabel_->setOpacity(0);
        gd->powerTimer = 0;
        gd->powerTimerMin = 4;
        gd->powerTimerSec = 60;
        saveUnsigned(SaveKeys::kPowerTimer, 0);
    }
}

void LevelScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (entered_) return; // back on top after a pushed scene: the sequence ran once
    entered_ = true;
    SoundData::getInstance()->playMusic("mp3/music_bg_normal.mp3");
    // The RefPtr keeps the node alive after it leaves the map, so tipStep can go on asking for its
    // parent.
    notices_ = MapHooks::notices ? MapHooks::notices() : nullptr;
    if (notices_) addChild(notices_, 1000);
    tipRunning_ = true;
    schedule([this](float dt) { tipStep(dt); }, "tipStep");
}

// Moves through stages, one look per call: wait for the notices to leave, add the reward label
// once, wait for that to leave, then stop the schedule and choose the ending.
void LevelScene::tipStep(float) {
    if (notices_ && notices_->getParent()) return;
    if (!rewardShown_) {
        rewardShown_ = true;
        waitReward_ = true;
        auto reward = RewardLabel::create();
        reward_ = reward;
        addChild(reward, 99);
        return;
    }
    // The reward label clears the wait by leaving the map.
    if (waitReward_ && reward_ && reward_->getParent()) return;
    waitReward_ = false;
    reward_ = nullptr;
    unschedule("tipStep");
    tipRunning_ = false;
    auto* gd = GameData::getInstance();
    // The first stage ends with the pointer and leaves pendingTip alone. Later stages open the
    // preview only for a pendingTip of 1, but reset any value so that it is not acted on twice.
    if (gd->stageCount <= 1) {
        if (auto pointer = ScreenRegistry::make(kTutorialTag, kTutorialState))
            addChild(pointer, 99, kTutorialTag);
        return;
    }
    if (gd->pendingTip == 1) openPreview(gd->level);
    gd->pendingTip = 0;
}

// The button to open is known by a highlight at opacity 0; buttons without a highlight, or with a
// visible one, are passed over.
void LevelScene::updataLock() {
    for (auto& b : buttons_) {
        tk::Sprite* glow = b->highlight();
        if (glow && glow->getOpacity() == 0) {
            glow->setOpacity(255);
            b->setBtnEnabled(true);
        }
    }
    auto* gd = GameData::getInstance();
    // The save and GameData advance together, even when the map has no lock to move.
    int next = savedLock() + MapRules::kBlock;
    saveUnsigned(SaveKeys::kMapLock, unsigned(next));
    gd->mapLimit = next;
    if (!lock_) return;
    // lockMoveY_ was worked out ahead for this move, so it is used before the end of this method
    // replaces it. With a visible top of 1000 the lock stops 50 units under that height. The
    // position is set first because makeRoomForLock and cutContent measure from it.
    lock_->setPositionY(lockMoveY_ - 0.05f * VisibleRect::top().y);
    lock_->nextLockLevel();
    makeRoomForLock();
    cutContent();
    // Where the lock goes when the block after this one opens.
    if (next + 14 <= MapRules::kButtons)
        lockMoveY_ = Utils::setRelativePos(0, LevelPositions::at(next + 14).y).y;
}

void LevelScene::scrollViewDidScroll(tk::ScrollView* view) {
    if (clamping_ || !view) return;
    tk::Vec2 now = view->getContentOffset();
    // The limit comes from fullHeight_, not from the cut content: a view 1000 high on a map of
    // 10000 passes -9000.
    auto want = MapRules::clampMapOffset({now.x, now.y}, view->getViewSize().height - fullHeight_);
    if (want.x == now.x && want.y == now.y) return;
    // Setting the offset can report a scroll itself; the flag makes such a nested call return at
    // once.
    clamping_ = true;
    view->setContentOffset({want.x, want.y});
    clamping_ = false;
}
