/*
 * Shows the preview of a level before a shift: its stars, the three stages with their goals and
 * food lists, and the start button. The level and mode reach it through GameData, which has to be
 * set before the layer is created. Choosing a stage rewrites the stage and its needs there, and
 * the shift is entered with what was chosen last. Starting runs in steps: the rules are asked,
 * power icons fly to the button, power is charged, and then the scene is replaced. Closing slides
 * the content out first and removes the layer at the end.
 */
#include "map/CheckedLayer.h"

#include "collections/FoodMenuLayer.h"
#include "data/ContentTables.h"
#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/HintLayer.h"
#include "framework/ImageControl.h"
#include "framework/NewGuideLayer.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "map/TableViewChecked.h"
#include "shift/GameScene.h"

// Points at the power icon on the start button without owning it: init sets it and the destructor
// clears it. Check it for null before each use.
tk::Sprite* CheckedLayer::powerLogo = nullptr;

namespace {

tk::Vec2 at(float x, float y) {
    return Utils::setAbsolutePos(x, y);
}

// Places `child` at fractions of `parent`'s size.
tk::Sprite* onto(tk::Node* parent, const std::string& frame, float fx, float fy, int z = 1) {
    const tk::Size s = parent->getContentSize();
    auto sprite = Utils::getInstance()->addSpriteFrame(frame, {s.width * fx, s.height * fy}, parent, z);
    return sprite;
}

} // namespace

// Prefers the map layer and falls back to the scene itself; null means no scene is running.
tk::Node* CheckedLayer::host() {
    tk::Node* scene = tk::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    tk::Node* map = scene->getChildByTag(TopInformation::kMapLayerTag);
    return map ? map : scene;
}

// Only one preview exists per host: if one is open it is returned as it is, and the level and mode
// passed in are ignored. Null means there is no scene or the level was refused.
CheckedLayer* CheckedLayer::open(int level, int gameMode) {
    tk::Node* parent = host();
    if (!parent) return nullptr;
    if (auto* open = dynamic_cast<CheckedLayer*>(parent->getChildByTag(kTag))) return open;
    GameData* gd = GameData::getInstance();
    // Kept for the refusal below, because init reads the level and mode from GameData and they
    // must be written before create.
    const int oldLevel = gd->level, oldMode = gd->gameMode;
    gd->level = level;
    gd->gameMode = gameMode;
    auto layer = create();
    if (!layer) {
        // A level outside the tables: the map keeps what it had.
        gd->level = oldLevel;
        gd->gameMode = oldMode;
        return nullptr;
    }
    // The raw pointer stays usable after `layer` goes out of scope, since the parent holds the
    // child.
    CheckedLayer* raw = layer;
    parent->addChild(layer, kZ, kTag);
    return raw;
}

CheckedLayer::~CheckedLayer() {
    // Clears the shared pointer only if it is still this layer's icon; a preview created later may
    // already have put its own there.
    if (powerLogo == ownPowerLogo_) powerLogo = nullptr;
}

bool CheckedLayer::init() {
    if (!PopupLayer::init()) return false;
    GameData* gd = GameData::getInstance();
    const bool event = gd->gameMode == 1;
    const auto& table = event ? gd->hdStarVec : gd->starVec;
    const ContentTables& t = ContentTables::get();
    // Refuses the level before the sheets are loaded and returnLayer is claimed below. With 40
    // levels, 1 to 40 pass and 0 or 41 fail.
    if (gd->level < 1 || gd->level > t.levelCount(gd->gameMode)) return false;

    ImageControl::initImageResourse(27);
    ImageControl::initImageResourse(35);
    claimReturnLayer(kTag);
    tk::ArmatureDataManager::getInstance()->addArmatureFileInfo("skeleton/Shanguangdonghua_1007.png",
                                                                "skeleton/Shanguangdonghua_1007.plist",
                                                                "skeleton/Shanguangdonghua_1007.xml");

    // Levels count from 1 and the table from 0, so level 5 reads entry 4. A level with no entry
    // yet keeps the initial stars_.
    if (size_t(gd->level - 1) < table.size()) stars_ = table[size_t(gd->level - 1)];
    chosen_ = PreviewRules::chosenStage(stars_);
    const int filled = PreviewRules::bigStarCount(stars_);

    // Everything that slides goes on content_; the guide is added to the popup itself and stays
    // out of the slide.
    content_ = tk::Layer::create();
    addChild(content_, 3);
    Utils* u = Utils::getInstance();
    const int lang = gd->language;
    u->addSprite("cgc_bj.png", at(320, 710), content_, 0);
    if (!event) {
        auto title = u->addSpriteFrame(formatNumber("public_level_%d.png", lang), at(319, 1106), content_, 1);
        // Anchored at its right edge, so the word ends at x = 319 whatever its length in the
        // language; the level number from initSmallLayer starts at 341.
        title->setAnchorPoint({1, 0.5f});
    } else {
        u->addSpriteFrame("level_wsj.png", at(282, 1106), content_, 1);
        u->addSpriteFrame(formatNumber("level_wsj_%d.png", lang), at(282, 1106), content_, 1);
    }
    const tk::Vec2 slots[3] = {at(168, 957), at(320, 973), at(472, 957)};
    for (int i = 0; i < 3; ++i) {
        u->addSpriteFrame(formatNumber("public_star_b_%d.png", i + 1), slots[i], content_, 1);
        if (i < filled) {
            auto star = u->addSpriteFrame(formatNumber("public_star_%d.png", i + 1), slots[i], content_, 2);
            // Earned stars start invisible and are remembered in order, so inCallback can pop them
            // in once the slide is over.
            star->setOpacity(0);
            stars_b_.push_back(star);
        }
    }
    u->addSpriteFrame(formatNumber("xg_gqzcxdbd_%d.png", lang), at(320, 440), content_, 1);

    // One callback serves both buttons: tag 0 closes, the start button has tag 1.
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    auto close = u->addMenuFrame("public_ui_close.png", "", "", cb, 0, at(591, 1095), content_, 4);
    menus_.push_back(close);
    // Each button state needs its own set of sprites. Only the normal face's icon is remembered,
    // as that is the one bubbled when power icons arrive.
    auto face = [&](bool normal) {
        auto button = tk::Sprite::createWithSpriteFrameName("public_closing_menu.png");
        if (!button) button = tk::Sprite::create();
        onto(button, formatNumber("xgc_ks_%d.png", lang), 0.3032f, 0.5368f);
        onto(button, "xgc_3.png", 0.6329f, 0.5368f);
        tk::Sprite* icon = onto(button, "ui_power.png", 0.7859f, 0.5053f);
        if (normal) ownPowerLogo_ = icon;
        return button;
    };
    auto startMenu = u->addSpriteMenu(face(true), face(false), cb, 1, at(320, 520), content_, 4);
    startMenu_ = startMenu;
    menus_.push_back(startMenu_);
    powerLogo = ownPowerLogo_;

    // Needs stars_, chosen_ and content_ from above.
    initToggle(chosen_);
    u->addSpriteFrame("xg_left.png", at(31, 347), content_, 1);
    u->addSpriteFrame("xg_right.png", at(609, 347), content_, 1);
    inAction();
    return true;
}

// Builds the three pages, goal boxes and tabs, then selects the first stage to show. selectStage
// repeats that selection for taps and adds sound and particles, so a change to one usually belongs
// in the other.
void CheckedLayer::initToggle(int chosen) {
    std::vector<tk::RefPtr<tk::Node>> layers;
    for (int s = 1; s <= 3; ++s) {
        layers.push_back(initSmallLayer(s));
        initSmBox(s - 1);
    }
    auto multiplex = tk::LayerMultiplex::createWithArray(layers);
    multiplex_ = multiplex;
    content_->addChild(multiplex, 6);

    std::vector<tk::RefPtr<tk::MenuItem>> items;
    for (int s = 1; s <= 3; ++s) {
        // Builds one face of a tab: three star places, with the first stars_[s - 1] of them
        // filled. A stage with 2 stars gets filled ones at 0.26 and 0.5, and 0.74 stays empty.
        auto state = [&](bool on) {
            auto tab = tk::Sprite::createWithSpriteFrameName(on ? "xg_bq_1.png" : "xg_bq_0.png");
            if (!tab) tab = tk::Sprite::create();
            onto(tab, formatNumber(on ? "xg_x_t_%d.png" : "xg_x_s_%d.png", s), 0.5f, 0.71f);
            const float xs[3] = {0.26f, 0.5f, 0.74f};
            for (int l = 0; l < 3; ++l) {
                onto(tab, on ? "xgc_xxx_d_1.png" : "xgc_xxx_d_0.png", xs[l], 0.3f);
                if (l < stars_[size_t(s - 1)]) onto(tab, "xgc_xxx.png", xs[l], 0.3f, 2);
            }
            return tk::RefPtr<tk::MenuItem>(tk::MenuItemSprite::create(tab, nullptr));
        };
        // Index 0 is the unselected face and index 1 the selected one; the setSelectedIndex calls
        // rely on this order.
        auto toggle = tk::MenuItemToggle::createWithCallback([this](tk::Ref* r) { toggleCallback(r); },
                                                             state(false), state(true));
        // The tag is the stage number, 1 to 3, which toggleCallback passes to selectStage.
        toggle->setTag(s);
        toggle->setEnabled(PreviewRules::stageTabEnabled(s, chosen));
        tabs_[size_t(s - 1)] = toggle;
        items.push_back(toggle);
    }
    auto menu = tk::Menu::createWithArray(items);
    // The gap follows the screen height: about 12.5 at 1385. The aligned positions are what
    // placeShine reads later.
    menu->alignItemsHorizontallyWithPadding(0.009f * tk::Director::getInstance()->getVisibleSize().height);
    menu->setPosition(at(320, 720));
    tabMenu_ = menu;
    content_->addChild(menu, 2);

    GameData* gd = GameData::getInstance();
    gd->stage = chosen;
    // Called again for the chosen stage because building the pages ran it for stages 1, 2 and 3,
    // leaving stage 3 as the last.
    gd->initNeedFood(gd->level, chosen);
    gd->initNeedOther(gd->level, chosen);
    for (int s = 1; s <= 3; ++s) tabs_[size_t(s - 1)]->setSelectedIndex(s == chosen ? 1 : 0);
    multiplex_->switchTo(chosen - 1);
    selected_ = chosen;
    placeShine(chosen);
    // initSmBox leaves the boxes at opacity 150; only the chosen one is raised to full.
    boxes_[size_t(chosen - 1)]->setOpacity(255);
}

// The number and the list share one layer, so switching the multiplex changes both together. Level
// 5, stage 2 shows "5-2".
tk::RefPtr<tk::Node> CheckedLayer::initSmallLayer(int stage) {
    GameData* gd = GameData::getInstance();
    auto layer = tk::Layer::create();
    auto label =
        Utils::getInstance()->addBMFont("bmFont/js_gq_num.fnt", formatNumber("%d-%d", gd->level, stage),
                                        layer, 1, tk::TextHAlignment::LEFT, at(341, 1102));
    label->setAnchorPoint({0, 0.5f});
    auto list = TableViewChecked::create();
    list->createTableView(gd->initNeedFood(gd->level, stage));
    layer->addChild(list, 2);
    return layer;
}

// `index` counts from 0 and the stage from 1. The boxes stand at x = 135, 320 and 505, the same
// values selectStage uses for its particles, so move them together.
void CheckedLayer::initSmBox(int index) {
    GameData* gd = GameData::getInstance();
    Utils* u = Utils::getInstance();
    auto box = u->addSpriteFrame("xgc_mbdb.png", at(135 + 185 * float(index), 648), content_, 2);
    box->setOpacity(150);
    boxes_[size_t(index)] = box;
    onto(box, formatNumber("xg_mb_%d.png", gd->language), 0.34f, 0.83f);
    const ContentTables::Stage* goal = ContentTables::get().stage(gd->gameMode, gd->level, index + 1);
    // Without a goal entry the box keeps its heading and stays in boxes_, which the selection code
    // indexes for all three stages.
    if (!goal) return;
    const tk::Size s = box->getContentSize();
    auto row = [&](const std::string& icon, const std::string& text, float fy) {
        onto(box, icon, 0.25f, fy);
        u->addBMFont("bmFont/xc_num1.fnt", text, box, 1, tk::TextHAlignment::CENTER,
                     {s.width * 0.6f, s.height * fy});
    };
    row("xg_jb_ui.png", std::to_string(PreviewRules::shownCoinGoal(goal->coins)), 0.55f);
    // The second row depends on the stage: stage 1 has coins only, stage 2 adds hearts and stage 3
    // adds the served count, both at the same height.
    if (index == 1) row("xg_x_ui.png", formatNumber("x%d", goal->hearts), 0.28f);
    if (index == 2) row("xg_rs_ui.png", formatNumber("x%d", goal->served), 0.28f);
}

// Replaces the previous shine, so one exists at a time. Call it after the tabs have been aligned.
void CheckedLayer::placeShine(int stage) {
    content_->removeChildByTag(kShineTag);
    tk::MenuItemToggle* tab = tabs_[size_t(stage - 1)];
    auto shine = tk::Armature::create("shanguang");
    // A tab's position is relative to its menu, so the menu's position is added to get a point in
    // content_.
    shine->setPosition(tabMenu_->getPosition() + tab->getPosition());
    shine->getAnimation()->playWithIndex(0, 1);
    content_->addChild(shine, 3, kShineTag);
}

void CheckedLayer::toggleCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Taps that arrive while the popup slides out are dropped, since the tab menu is not among the
    // menus outAction disables.
    if (!item || isLeaving()) return;
    selectStage(item->getTag());
}

// Handles a stage change in one place; numbers outside 1 to 3 are ignored before they are used as
// indices.
void CheckedLayer::selectStage(int s) {
    if (s < 1 || s > 3) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    const float rows[3] = {135, 320, 505};
    for (int k = 1; k <= 3; ++k) {
        const bool on = k == s;
        // Every tab is set outright, not just the old and new one, so exactly one shows its
        // selected face whatever they showed before.
        tabs_[size_t(k - 1)]->setSelectedIndex(on ? 1 : 0);
        boxes_[size_t(k - 1)]->setOpacity(on ? 255 : 150);
        if (on)
            Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist", at(rows[k - 1], 781),
                                              content_, 7);
    }
    multiplex_->switchTo(s - 1);
    placeShine(s);
    // Stages up to the one init chose may be started: with chosen_ = 2, stages 1 and 2 allow it
    // and 3 does not.
    startAllowed_ = chosen_ >= s;
    selected_ = s;
    GameData* gd = GameData::getInstance();
    // start() and the shift take the stage from GameData, so it has to change together with the
    // tab.
    gd->stage = s;
    gd->initNeedFood(gd->level, s);
    gd->initNeedOther(gd->level, s);
}

void CheckedLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || isLeaving()) return;
    if (item->getTag() == 0) {
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        outAction();
        return;
    }
    // The particles answer the tap even when the selected stage cannot be started.
    Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist", startMenu_->getPosition(), content_,
                                      7);
    if (startAllowed_) start();
}

// Asks the rules what a tap on start leads to and goes on only for StartStep::Start; the other
// outcomes return without charging power.
void CheckedLayer::start() {
    GameData* gd = GameData::getInstance();
    const int pending = PreviewRules::pendingIntroduction(gd->foodMenuVec, gd->gameMode);
    switch (PreviewRules::startStep(starting_, gd->power, gd->infinitePower, pending >= 0)) {
    case PreviewRules::StartStep::Ignore:
        return;
    case PreviewRules::StartStep::PowerHint:
        HintLayer::showOnce(HINT_NO_POWER);
        return;
    case PreviewRules::StartStep::Introduce: {
        // The record is marked as soon as its introduction opens. The start does not resume by
        // itself afterwards; the player has to tap again.
        FoodMenu& record = gd->foodMenuVec[size_t(pending)];
        FoodMenuLayer::open(record.id);
        record.state = 2;
        return;
    }
    case PreviewRules::StartStep::Start:
        break;
    }
    // Set before the icons take off, because their flight lasts 0.5 s and startStep has to know
    // about a start in progress.
    starting_ = true;
    startMenu_->setEnabled(false);
    gd->gameScore(gd->level, gd->stage);
    // `false` sends the icons from the bar to the button. The first callback runs for each of the
    // three icons and touches only the static pointer; the second runs once, after the last icon,
    // and that is when power is charged.
    TopInformation::getInstance()->mPowerAction(
        content_, at(406, 523), false,
        [] {
            if (powerLogo) ActionUtil::getInstance()->bubbleActionQuick(powerLogo);
        },
        [this] { powerCallback(); });
    // Matches the condition in inCallback that adds the guide, so the guide goes once the start is
    // under way.
    if (gd->stageCount <= 1) removeChildByTag(kGuideTag);
}

// Charges the start and enters the shift. Infinite power skips both the deduction and the save.
void CheckedLayer::powerCallback() {
    GameData* gd = GameData::getInstance();
    SoundData::getInstance()->playSound("mp3/sound_tlfdan.mp3");
    if (!gd->infinitePower) {
        gd->power = PreviewRules::powerAfterStart(gd->power, false);
        gd->saveData(GAME_DATA_POWER);
    }
    // Comes after the deduction, as the bar reads the new amount from GameData.
    TopInformation::getInstance()->updataTopData();
    starting_ = false;
    // The shift replaces the scene a moment later; a second start cannot slip in meanwhile.
    startAllowed_ = false;
    // The short delay runs as an action on this layer, and the new scene is created only when it
    // ends.
    runAction(tk::Sequence::create(tk::DelayTime::create(0.1f), tk::CallFunc::create([] {
                                       tk::Director::getInstance()->replaceScene(GameScene::createScene());
                                   })));
}

void CheckedLayer::inAction() {
    slideIn(content_, [this] { inCallback(); });
}

// Runs when the slide in has ended: dims the background, bubbles the buttons and pops the earned
// stars 0.15 s apart, so three stars start at 0, 0.15 and 0.3 s.
void CheckedLayer::inCallback() {
    addDimming();
    for (tk::Menu* m : menus_) ActionUtil::getInstance()->bubbleAction(m);
    for (size_t i = 0; i < stars_b_.size(); ++i)
        ActionUtil::getInstance()->goalPopAction(0.15f * float(i), stars_b_[i]);
    GameData* gd = GameData::getInstance();
    if (gd->stageCount < 2) {
        auto guide = NewGuideLayer::create(5102);
        // The guide is optional; when none is created the preview works without it.
        if (guide) addChild(guide, 99, kGuideTag);
    }
    // Only players far enough in are asked, and only they draw from the generator.
    if (gd->levelMax >= 5 && PreviewRules::ratingHintDrawn(gd->levelMax, tk::Random::getInstance().next()))
        HintLayer::showOnce(HINT_RATE);
}

void CheckedLayer::outAction() {
    // A second close during the slide stops here, so outCallback is not scheduled twice. From here
    // on the tab and button callbacks ignore taps.
    if (!beginLeaving()) return;
    GameData::getInstance()->returnLayer = ScreenTags::kMap;
    for (tk::Menu* m : menus_) m->setEnabled(false);
    slideOut(content_, [this] { outCallback(); });
}

// Ends the closing slide. In event mode the event list takes this layer's place on the same parent
// and at the same z-order.
void CheckedLayer::outCallback() {
    GameData* gd = GameData::getInstance();
    // Cleared first: the event list that reopens claims returnLayer for itself.
    gd->returnLayer = ScreenTags::kMap;
    if (gd->gameMode == 1 && getParent()) {
        auto list = ScreenRegistry::make(TopInformation::kEventTag, 0);
        if (list) getParent()->addChild(list, kZ, TopInformation::kEventTag);
    }
    // Last, because the parent is still needed above and removal may destroy this layer.
    removeFromParent();
}
