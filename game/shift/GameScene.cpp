/*
 * Runs one shift from building its scene to the end screen. init resets the shared statics, builds
 * the room, top bar and cooking line in that order, then readyAction may draw a bonus before
 * gameStep starts the timers. These timers bring guests, wear down their patience, run the clock
 * and move the coin counter towards GameData's shiftMoney whenever it is marked dirty. Once the
 * clock is at zero and the guests and coin piles are gone, closingCallback offers overtime once or
 * closes. While gIsGuideing is set, the clock, patience and spawning stand still.
 */
#include "shift/GameScene.h"

#include "collections/CheckedEncyclopedia.h"
#include "data/AchievementData.h"
#include "data/CalculateTimes.h"
#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "shift/ClosingLayer.h"
#include "shift/CookingLine.h"
#include "shift/Guest.h"
#include "shift/Harvest.h"
#include "shift/OverTimeLayer.h"
#include "shift/PauseLayer.h"
#include "shift/PhoneLayer.h"
#include "shift/ShiftRules.h"

#include <algorithm>

int GameScene::gTime = 70;
tk::Label* GameScene::gTimeLabel = nullptr;
bool GameScene::gIsGuideing = false;
// These lists hold strong references and outlive the scene, so nodes left in them would stay alive
// after their shift; clearSharedLists is what releases them.
std::vector<tk::RefPtr<tk::Node>> GameScene::gFoodVec, GameScene::gDrinkVec, GameScene::gSnackVec;
std::vector<tk::RefPtr<tk::Node>> GameScene::bubbleVec;
// A plain pointer, so it does not keep the node alive; clearSharedLists takes the node off its
// parent and then resets the pointer.
tk::Node* GameScene::deleMenu = nullptr;

namespace {
// The coin counter's timer, started on every change of the shift's money: one string, not one a start.
const std::string kCoinCounterKey = "calculateNowMoney";

// The shift that owns the class-wide state: a replay builds the new shift before the old one goes,
// so the old one must not clear what the new one has filled.
GameScene* gCurrentShift = nullptr;

// Base names: init adds .png, .plist and .xml to each, so an entry needs the three files side by
// side.
const char* const kSkeletons[] = {"skeleton/smoke", "skeleton/Hheiyan", "skeleton/jinbi_1",
                                  "skeleton/jinbi_3", "skeleton/jinbi_5"};

bool firstTutorialShift(const GameData* gd) {
    return gd->gameMode == 0 && gd->level == 1 && gd->stage == 1;
}

// A design point of the top bar, moved down by the top inset.
tk::Vec2 topPos(float x, float y) {
    // The inset is taken off y before the conversion: with a topInset of 40, a piece drawn at y
    // 1318 is placed at design height 1278. x is not changed.
    return Utils::setAbsolutePos(x, y - GameData::getInstance()->topInset);
}

} // namespace

tk::RefPtr<tk::Scene> GameScene::createScene(ShiftHooks hooks) {
    auto scene = tk::Scene::create();
    auto layer = create(std::move(hooks));
    // If init fails, the caller still gets a scene, but an empty one without the shift layer or
    // its clock node.
    if (!layer) return scene;
    scene->addChild(layer, 0, kLayerTag);
    auto clock = CalculateTimes::create();
    CalculateTimes* c = clock;
    scene->addChild(clock);
    c->calculate();
    return scene;
}

tk::RefPtr<GameScene> GameScene::create(ShiftHooks hooks) {
    tk::RefPtr<GameScene> layer(new GameScene());
    layer->hooks_ = std::move(hooks); // in place before init, which may already show a lesson
    if (!layer->init()) return nullptr;
    return layer;
}

// Must run before the GameScene is built: initBastLayer reads upgradeVec for the phone and the
// cat, and createGuest reads needFoodVec. upgradeVec is filled only when empty, so levels already
// loaded are kept.
void GameScene::prepareShift(int level, int stage) {
    auto* gd = GameData::getInstance();
    gd->stage = stage;
    gd->gameScore(level, stage);
    if (gd->upgradeVec.empty()) gd->initUpgradeVec();
    gd->initNeedFood(level, stage);
    gd->initNeedOther(level, stage);
}

void GameScene::startShift(int level, int stage, ShiftHooks hooks) {
    prepareShift(level, stage);
    auto* director = tk::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(createScene(std::move(hooks)));
    else
        director->runWithScene(createScene(std::move(hooks)));
}

void GameScene::clearSharedLists() {
    gFoodVec.clear();
    gDrinkVec.clear();
    gSnackVec.clear();
    bubbleVec.clear();
    // deleMenu leaves its parent before the pointer is dropped, since nothing else here could find
    // the node afterwards.
    if (deleMenu) deleMenu->removeFromParent();
    deleMenu = nullptr;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    gCurrentShift = this;
    auto* gd = GameData::getInstance();
    ImageControl::initImageResourse(16);
    ImageControl::initImageResourse(36);
    for (const char* s : kSkeletons) {
        std::string base = s;
        tk::ArmatureDataManager::getInstance()->addArmatureFileInfo(base + ".png", base + ".plist",
                                                                    base + ".xml");
    }
    // The shift's many achievement events reach the save at its checkpoints, not frame by frame.
    AchievementData::getInstance()->holdProgress(true);
    gd->savePowerData();

    // These figures are reset before initLayerTop, which prints gTime and shiftMoney into the
    // labels as it builds them.
    gTime = 70;
    gd->shiftMoney = 0;
    gd->shiftMoneyDirty = false;
    gd->phoneUsed = 0;
    gIsGuideing = false;

    int64_t sec = 0, usec = 0;
    tk::Clock::getInstance().now(sec, usec);
    // The seed is the wall clock in milliseconds, cut to 32 bits, so shifts started at different
    // moments draw different seats and bonuses.
    tk::Random::getInstance().seed(static_cast<uint32_t>(sec * 1000 + usec / 1000));

    // The lists must be emptied before initSkin installs the cooking line, or entries of the
    // previous shift would stand beside the new ones.
    clearSharedLists();
    if (firstTutorialShift(gd)) gTime = 30;
    state_.seatedGuests.clear();
    state_.coinPiles.clear();

    initBastLayer();
    initLayerTop();
    initSkin();
    // Comes last because it may call gameStep at once, which needs the finished layers, labels and
    // free seats.
    readyAction();
    return true;
}

GameScene::~GameScene() {
    // During a replay the new shift's init has already put itself in gCurrentShift, so the old
    // shift stops here and leaves the lists, the clock label and the coin target to the new one.
    if (gCurrentShift != this) return;
    gCurrentShift = nullptr;
    clearSharedLists();
    gTimeLabel = nullptr;
    // The coin icon goes with the scene; the next shift's line points the coins at its own.
    Harvest::coinRegister = nullptr;
}

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    SoundData::getInstance()->playMusic("mp3/music_bg_game.mp3");
    auto* gd = GameData::getInstance();
    // Only the first two stages of level 1 in mode 0 open with lesson step 0. Stage 2 also arms
    // the drink lesson, which createGuest starts with a later guest.
    if (gd->gameMode == 0 && gd->level == 1 && (gd->stage == 1 || gd->stage == 2)) {
        showTutorialStep(0);
        state_.drinkGuidePending = gd->stage == 2;
    }
}

void GameScene::initBastLayer() {
    auto* u = Utils::getInstance();
    auto base = tk::Layer::create();
    // The member is a plain pointer; addChild on the next line is what keeps the layer alive once
    // the local reference ends. topLayer, kitchenLayer and the labels work the same way.
    baseLayer = base;
    addChild(base, 0);
    u->addSpriteFrame("gs_bg_1.png", Utils::setAbsolutePos(320, 994), this, -1);
    u->addSpriteFrame("gs_bg_bb_1.png", Utils::setAbsolutePos(320, 65), this, -1);
    u->addSpriteFrame("gs_bg_bbb_1.png", Utils::setAbsolutePos(320, 129), this, -1);
    u->addSpriteFrame("gs_bg_b_1.png", Utils::setAbsolutePos(320, 233), this, -1);

    // The counter spans the screen whatever its aspect ratio: stretched only past its drawn width.
    float visibleWidth = VisibleRect::getVisibleRect().size.width;
    auto counter = u->addSpriteFrame("gs_cb_1.png", Utils::setAbsolutePos(320, 448), baseLayer, 0);
    auto counterTop = u->addSpriteFrame("gs_cb_t_1.png", Utils::setAbsolutePos(320, 712), baseLayer, 0);
    for (tk::Sprite* part : {counter.get(), counterTop.get()}) {
        float drawn = part->getContentSize().width;
        if (drawn > 0 && visibleWidth > drawn) part->setScaleX(visibleWidth / drawn);
    }

    auto* gd = GameData::getInstance();
    // Defaults for an upgrade table that lacks the facilities group: one phone line and the level
    // 1 picture.
    gd->phoneLevel = 1;
    gd->phoneMax = 1;
    const UpgradeKitchen* phone = nullptr;
    const UpgradeKitchen* cat = nullptr;
    if (gd->upgradeVec.size() > 2) {
        // Group 2 holds the facilities, and the order inside it matters: entry 0 is the phone,
        // entry 1 the cat.
        const auto& facilities = gd->upgradeVec[2];
        if (!facilities.empty()) phone = &facilities[0];
        if (facilities.size() > 1) cat = &facilities[1];
    }
    if (phone) {
        // Both values are kept at 1 or more, so an unbought phone still has a picture and one
        // line. The effect is cut to a whole number: 2.0 gives two lines, 0 gives one.
        gd->phoneLevel = std::max(phone->level, 1);
        gd->phoneMax = static_cast<uint32_t>(std::max(static_cast<int>(phone->currentEffect), 1));
    }
    u->addMenuFrame(
        formatNumber("gs_dh_310%d.png", gd->phoneLevel), "", "", [this](tk::Ref* s) { menuCallback(s); },
        kTelephoneTag, Utils::setAbsolutePos(572, 343), baseLayer, 4);
    // A cat at level 0 is not drawn and luckyCat stays null, so users of getLuckyCat must check
    // it.
    if (cat && cat->level > 0) {
        auto sprite = u->addSpriteFrame(formatNumber("cfsj_logo_320%d.png", cat->level),
                                        Utils::setAbsoluteLeftPos(45, 728), baseLayer, 5);
        // Anchored at the middle of its bottom edge, so pictures of different heights stand on the
        // same spot.
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setTag(static_cast<int>(cat->currentEffect));
        luckyCat = sprite;
    }
}

void GameScene::initLayerTop() {
    auto* u = Utils::getInstance();
    auto* gd = GameData::getInstance();
    auto top = tk::Layer::create();
    topLayer = top;
    addChild(top, 2);

    u->addSpriteFrame("gs_fsc.png", topPos(146, 1318), topLayer, 0);
    auto barSprite = tk::Sprite::createWithSpriteFrameName("gs_fsc_jdt.png");
    // ProgressTimer is given an empty sprite when the frame is missing, so coinProgress still
    // exists and can be updated.
    if (!barSprite) barSprite = tk::Sprite::create();
    auto bar = tk::ProgressTimer::create(barSprite);
    bar->setType(tk::ProgressTimer::Type::BAR);
    // Midpoint at the left edge and a change rate along x only: the bar grows from left to right
    // at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(topPos(146, 1318));
    coinProgress = bar;
    topLayer->addChild(bar, 1);

    auto dx = u->addSpriteFrame("gs_fsc_dx.png", topPos(48, 1313), topLayer, 2);
    auto stars = u->addBMFont("bmFont/gs_num4.fnt", "0", dx, 1, tk::TextHAlignment::CENTER,
                              {dx->getContentSize().width / 2, dx->getContentSize().height / 2});
    starLabel = stars;

    starSprites.clear();
    // Each star is a dark picture with a transparent lit one above it. The order of the points
    // fixes the index that calculateNowMoney passes to starReached, so it must follow the order of
    // the thresholds.
    for (auto p : {tk::Vec2{136, 1334}, tk::Vec2{201, 1334}, tk::Vec2{240, 1334}}) {
        u->addSpriteFrame("gs_fsc_xx_b.png", topPos(p.x, p.y), topLayer, 3);
        auto lit = u->addSpriteFrame("gs_fsc_xx_t.png", topPos(p.x, p.y), topLayer, 4);
        lit->setOpacity(0);
        starSprites.push_back(lit);
    }
    starLit_.fill(false);

    auto icon = u->addSpriteFrame("gs_jb_logo.png", topPos(241, 1284), topLayer, 3);
    coinIcon = icon;
    auto coins = u->addBMFont("bmFont/gs_num4.fnt", formatNumber("%d", gd->shiftMoney), topLayer, 3,
                              tk::TextHAlignment::RIGHT, topPos(222, 1280));
    // Anchored at its right edge, so a longer figure grows to the left, away from the coin icon.
    coins->setAnchorPoint({1, 0.5f});
    coinLabel = coins;

    u->addSpriteFrame("gs_sz_logo.png", topPos(326, 1313), topLayer, 3);
    auto clock = u->addBMFont("bmFont/gs_num4.fnt", clockText(gTime), topLayer, 3, tk::TextHAlignment::CENTER,
                              topPos(326, 1283));
    gTimeLabel = clock;

    u->addSpriteFrame("gs_rwc.png", topPos(475, 1312), topLayer, 2);
    // Stages 2 and 3 have a goal counter under the level plate, so the plate moves up from 1312 to
    // 1330 to make room for it.
    float plateY = gd->stage == 1 ? 1312 : 1330;
    auto plate =
        u->addSpriteFrame(formatNumber("gs_lv_%d.png", gd->language), topPos(370, plateY), topLayer, 3);
    plate->setAnchorPoint({0, 0.5f});
    // The plate is anchored at its left edge, so its position plus its width is its right end: a
    // plate 60 wide puts the level text 66 to the right of the plate's point and 8 lower.
    tk::Vec2 afterPlate = plate->getPosition() + tk::Vec2{plate->getContentSize().width + 6, -8};
    auto levelText = u->addBMFont("bmFont/gs_lv_num1.fnt", formatNumber("%d-%d", gd->level, gd->stage),
                                  topLayer, 3, tk::TextHAlignment::LEFT, afterPlate);
    levelText->setAnchorPoint({0, 0.5f});
    // Only stage 2 has a hearts label and only stage 3 a served label; in other stages these
    // pointers stay null, which updateGoalLabels allows for.
    if (gd->stage == 2) {
        u->addSpriteFrame("gs_rw_x.png", topPos(432, 1297), topLayer, 3);
        auto h = u->addBMFont("bmFont/gs_num4.fnt", formatNumber("%d", state_.heartsCollected), topLayer, 3,
                              tk::TextHAlignment::CENTER, topPos(475, 1295));
        heartsLabel = h;
    } else if (gd->stage == 3) {
        u->addSpriteFrame("gs_rw_rs.png", topPos(432, 1297), topLayer, 3);
        auto s = u->addBMFont("bmFont/gs_num4.fnt", formatNumber("%d", state_.guestsServed), topLayer, 3,
                              tk::TextHAlignment::CENTER, topPos(475, 1295));
        servedLabel = s;
    }
    u->addMenuFrame(
        "gs_ztan.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, kPauseTag, topPos(596, 1322),
        topLayer, 5);
}

void GameScene::initSkin() {
    auto* u = Utils::getInstance();
    auto kitchen = tk::Layer::create();
    kitchenLayer = kitchen;
    addChild(kitchen, 3);
    // The furniture of the line: shelves behind the stations, the ware rack and the pass.
    u->addSpriteFrame("gs_dpz.png", Utils::setAbsolutePos(143, 372), kitchenLayer, 0);
    u->addSpriteFrame("gs_sck_1.png", Utils::setAbsolutePos(117, 560), kitchenLayer, 1);
    u->addSpriteFrame("gs_sck_gb_1.png", Utils::setAbsolutePos(117, 600), kitchenLayer, 3);
    u->addSpriteFrame("gs_sck_gb_2.png", Utils::setAbsolutePos(117, 522), kitchenLayer, 5);
    u->addSpriteFrame("gs_sck_gb_3.png", Utils::setAbsolutePos(117, 444), kitchenLayer, 7);
    u->addSpriteFrame("gs_sck_2.png", Utils::setAbsolutePos(320, 560), kitchenLayer, 1);
    u->addSpriteFrame("gs_scw.png", Utils::setAbsolutePos(336, 620), kitchenLayer, 1);
    u->addSpriteFrame("gs_scw.png", Utils::setAbsolutePos(478, 530), kitchenLayer, 1);
    u->addSpriteFrame("gs_schd.png", Utils::setAbsolutePos(532, 605), kitchenLayer, 1);
    u->addSpriteFrame("gs_schd.png", Utils::setAbsolutePos(580, 520), kitchenLayer, 1);
    u->addSpriteFrame("gs_dz.png", Utils::setAbsolutePos(320, 280), kitchenLayer, 0);
    // The stations, kitchenware, tray, serving and the lessons on them.
    line_ = CookingLine::install(this);
    initSeat();
}

void GameScene::initSeat() {
    // Seat numbers start at 1 and double as the guest node's tag, which is how seatCallback knows
    // the seat to give back.
    state_.freeSeats = {1, 2, 3, 4};
}

void GameScene::readyAction() {
    auto* gd = GameData::getInstance();
    if (gd->level == 1 && gd->stage == 1) {
        gameStep();
        return;
    }
    auto list = bonusDrawList(gd->bkVec, stageNumber(gd->level, gd->stage));
    if (list.empty()) {
        gameStep();
        return;
    }
    auto& random = tk::Random::getInstance();
    random.shuffle(list);
    // An entry packs group and index as group * 1000 + index: 2003 means bkVec[2][3]. A negative
    // entry is a blank, and play starts without a bonus. A group can therefore hold at most 1000
    // records.
    int pick = list[static_cast<size_t>(drawIndex(random.next(), static_cast<int>(list.size())))];
    if (pick < 0) {
        gameStep();
        return;
    }
    const BkModel& bk = gd->bkVec[static_cast<size_t>(pick / 1000)][static_cast<size_t>(pick % 1000)];
    auto card = CheckedEncyclopedia::create(bk);
    if (!card) {
        gameStep();
        return;
    }
    tk::Node* cardNode = card;
    addChild(card, 50);
    // The bonus is booked at once, but the dirty flag and the goal labels wait for readyCallback,
    // so the counters start to move only when the card has had its two seconds.
    gd->shiftMoney += bk.values[1];
    state_.heartsCollected += bk.values[2];
    runAction(tk::Sequence::create(tk::DelayTime::create(2.0f),
                                   tk::CallFunc::create([this, cardNode] { readyCallback(cardNode); })));
}

void GameScene::readyCallback(tk::Node* card) {
    if (auto* c = dynamic_cast<CheckedEncyclopedia*>(card)) c->outAction();
    // Play starts here, not when the card appears, so the clock and the guests do not run while
    // the player reads it.
    gameStep();
    GameData::getInstance()->shiftMoneyDirty = true;
    updateGoalLabels();
}

void GameScene::updateGoalLabels() {
    if (heartsLabel) heartsLabel->setString(formatNumber("%d", state_.heartsCollected));
    if (servedLabel) servedLabel->setString(formatNumber("%d", state_.guestsServed));
}

void GameScene::gameStep() {
    // Guards against a second start, which would add another touch listener and book every timer
    // again.
    if (state_.playing) return;
    state_.playing = true;
    auto listener = tk::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](tk::Touch* t, tk::Event*) { return onTouchBegan(t->getLocation()); };
    touchListener_ = listener;
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    schedule([this](float dt) { watingStep(dt); }, 1.0f, "watingStep");
    schedule([this](float dt) { timeStep(dt); }, 1.0f, "timeStep");
    schedule([this](float dt) { updataPlayingMoney(dt); }, 0.1f, "updataPlayingMoney");
    scheduleSpawning(1.0f, 3.0f);
}

// Two one-shot timers: the first brings a single guest, the second starts the repeating
// createGuest timer. With 1 and 3, a guest is due after one second and the regular interval begins
// to count after three. timeStep cancels them by these same keys.
void GameScene::scheduleSpawning(float firstDelay, float repeatDelay) {
    scheduleOnce([this](float dt) { createGuest(dt); }, firstDelay, "createGuestFirst");
    scheduleOnce([this](float dt) { createGuestStepOnce(dt); }, repeatDelay, "createGuestStepOnce");
}

void GameScene::setTouchRoute(TouchRoute route, std::function<void(tk::Vec2)> handler) {
    // The enum value is the array index, so a fifth route would also need touchRoutes_ enlarged.
    // An empty handler switches its route off.
    touchRoutes_[static_cast<size_t>(route)] = std::move(handler);
}

bool GameScene::onTouchBegan(tk::Vec2 position) {
    // A touch goes through every installed route in enum order; a handler cannot stop the later
    // ones, so each must decide for itself whether the touch concerns it.
    for (auto& route : touchRoutes_)
        if (route) route(position);
    return false; // nothing here follows the touch
}

bool GameScene::showTutorialStep(int step) {
    // A hook replaces the built-in lesson entirely, including its answer. The guide steps rely on
    // a truthful answer, since false makes them release the frozen shift.
    if (hooks_.tutorialStep) return hooks_.tutorialStep(*this, step);
    return CookingLine::showStep(this, step);
}

void GameScene::guideFinish1() {
    // createGuest has already set gIsGuideing. If no lesson appears, nothing on screen could end
    // it, so the flag is cleared here and the shift goes on.
    if (!showTutorialStep(5201)) gIsGuideing = false;
}

void GameScene::guideDrink1() {
    if (!showTutorialStep(5501)) gIsGuideing = false;
}

void GameScene::guideDrink2() {
    // The first drink card goes before the second is shown, because both carry the same tag and a
    // later removal by tag must find the right one.
    removeChildByTag(kTutorialTag);
    if (!showTutorialStep(5502)) gIsGuideing = false;
}

void GameScene::timeStep(float) {
    if (gIsGuideing) return;
    // Zero is acted on one tick after it is shown: from 70 the clock reads 0 after 70 ticks, and
    // the 71st stops the spawning and starts waiting for the room to empty. The patience timer is
    // left running, so guests who are not served still leave.
    if (gTime < 1) {
        unschedule("timeStep");
        unschedule("createGuest");
        unschedule("createGuestFirst");
        unschedule("createGuestStepOnce");
        schedule([this](float dt) { timeCallbackStep(dt); }, 0.5f, "timeCallbackStep");
        return;
    }
    gTime -= 1;
    if (gTimeLabel) gTimeLabel->setString(clockText(gTime));
}

void GameScene::createGuestStepOnce(float) {
    float interval = GameData::getInstance()->guestInterval;
    schedule([this](float dt) { createGuest(dt); }, interval, "createGuest");
}

void GameScene::createGuest(float) {
    auto& seats = state_.freeSeats;
    // The clock check is needed although timeStep cancels the timer: gTime stands at 0 for up to a
    // second before that, and no guest may arrive then.
    if (gIsGuideing || seats.empty() || gTime < 1) return;
    auto* gd = GameData::getInstance();
    int s = seats[static_cast<size_t>(
        drawIndex(tk::Random::getInstance().next(), static_cast<int>(seats.size())))];
    // -1 means that no lesson sets the guest's order.
    int tutorialWant = -1;
    if (gd->gameMode == 0 && gd->level == 1) {
        if (gd->stage == 1 && state_.guestsServed == 0) {
            s = 1;
            // Set at once, a second before the lesson appears, so the clock and patience are
            // already frozen while the guest comes in.
            gIsGuideing = true;
            scheduleOnce([this](float) { guideFinish1(); }, 1.0f, "guideFinish1");
        } else if (gd->stage == 2 && state_.drinkGuidePending && !gd->needFoodVec.empty()) {
            bool anyDrink =
                std::any_of(gd->needFoodVec.begin(), gd->needFoodVec.end(), [](int v) { return v != 0; });
            if (anyDrink) {
                state_.drinkGuidePending = false;
                s = 1;
                tutorialWant = gd->needFoodVec.front();
                gIsGuideing = true;
                scheduleOnce([this](float) { guideDrink1(); }, 1.0f, "guideDrink1");
                scheduleOnce([this](float) { guideDrink2(); }, 2.0f, "guideDrink2");
            } else {
                removeChildByTag(kTutorialTag);
            }
        }
    }
    // The tutorial seat may already be taken; a guest never sits on an occupied seat.
    if (std::find(seats.begin(), seats.end(), s) == seats.end()) s = seats.front();
    // The seat is taken off the free list before the guest is built, and comes back only through
    // seatCallback when the node leaves.
    seats.erase(std::remove(seats.begin(), seats.end(), s), seats.end());

    auto guest = Guest::create();
    if (tutorialWant >= 0) guest->secondWant = tutorialWant;
    guest->createRoundabout(s, true);
    baseLayer->addChild(guest, 3, s);
    state_.seatedGuests.push_back(guest);
}

void GameScene::watingStep(float) {
    if (gIsGuideing) return;
    auto& seated = state_.seatedGuests;
    // The loop walks a copy because it erases from seatedGuests as guests give up. The copied
    // references also keep each guest alive for the rest of its turn.
    waitingGuests_.assign(seated.begin(), seated.end());
    float wait = GameData::getInstance()->guestWait;
    for (auto& g : waitingGuests_) {
        g->waitting();
        if (line_) line_->dropUnwantedRecipeChart();
        if (g->patience < 1) {
            // seatCallback reads the seat from the tag, so the tag must hold the seat number when
            // the delay ends.
            g->setTag(g->seat);
            g->setVisible(false);
            g->servable = false;
            Guest* raw = g;
            // The guest is hidden but stays in the tree for guestWait seconds, and its seat stays
            // taken that long. It leaves seatedGuests now, so it no longer holds up the end of the
            // shift.
            raw->runAction(tk::Sequence::create(tk::DelayTime::create(wait),
                                                tk::CallFunc::create([this, raw] { seatCallback(raw); })));
            seated.erase(std::remove(seated.begin(), seated.end(), g), seated.end());
            ++state_.guestsLost;
        }
    }
    waitingGuests_.clear();
    if (seated.empty() && line_) line_->removeRecipeChart();
}

void GameScene::seatCallback(tk::Node* node) {
    if (!node) return;
    // The tag is read before the node is removed, as the removal may drop the last reference to
    // it.
    state_.freeSeats.push_back(node->getTag());
    node->removeFromParent();
}

// The label itself is the counter's memory: the figure is read back from its text, so the text
// must stay a plain number. A missing label counts as 0.
int GameScene::shownMoney() const {
    return coinLabel ? std::atoi(coinLabel->getString().c_str()) : 0;
}

int GameScene::starCount() const {
    return starLabel ? std::atoi(starLabel->getString().c_str()) : 0;
}

void GameScene::updataPlayingMoney(float) {
    auto* gd = GameData::getInstance();
    if (!gd->shiftMoneyDirty) return;
    gd->shiftMoneyDirty = false;
    // The step is worked out from the figure on screen, not from the previous target, so a change
    // during a running count carries on from where the counter stands.
    coinStep = coinCounterStep(shownMoney(), gd->shiftMoney);
    schedule([this](float dt) { calculateNowMoney(dt); }, 0.02f, kCoinCounterKey);
}

void GameScene::calculateNowMoney(float) {
    auto* gd = GameData::getInstance();
    CoinTick t = coinCounterTick(shownMoney(), coinStep, gd->shiftMoney);
    coinStep = t.step;
    if (coinLabel) coinLabel->setString(formatNumber("%d", t.shown));
    if (coinProgress) coinProgress->setPercentage(coinPercent(t.shown, gd->targetMoney));
    int lit = 0;
    for (size_t i = 0; i < starSprites.size() && i < starLit_.size(); ++i) {
        // Stars follow the figure shown, not shiftMoney, so they light up as the counter passes
        // each threshold.
        bool reached = starReached(static_cast<int>(i), t.shown, gd->targetMoney);
        tk::Sprite* star = starSprites[i];
        // Comparing with starLit_ makes the pop, sound and particles happen once per crossing and
        // not on every 0.02 s tick.
        if (reached && !starLit_[i]) {
            starLit_[i] = true;
            ActionUtil::getInstance()->bubbleAction(star, 0);
            SoundData::getInstance()->playSound("mp3/sound_tgxx.mp3");
            Utils::getInstance()->addParticle("lz/0429_star.plist", star->getPosition(), topLayer, 9);
        } else if (!reached && starLit_[i]) {
            starLit_[i] = false;
            // Running actions are stopped before the star is made transparent, so that an
            // unfinished pop cannot change it again.
            star->stopAllActions();
            star->setOpacity(0);
        }
        if (starLit_[i]) ++lit;
    }
    // The count of lit stars, also when one tick crosses two thresholds.
    if (starLabel) starLabel->setString(formatNumber("%d", lit));
    if (t.done) unschedule(kCoinCounterKey);
}

void GameScene::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    if (!node) return;
    // The sender is a menu item, so its parent is the menu and the grandparent the layer; the
    // sparkle goes into that layer, one step above the menu.
    if (auto* parent = node->getParent())
        if (auto* holder = parent->getParent())
            Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist", parent->getPosition(),
                                              holder, parent->getLocalZOrder() + 1);
    auto* gd = GameData::getInstance();
    auto* sound = SoundData::getInstance();
    switch (node->getTag()) {
    case kTelephoneTag:
        // With every phone line busy the tap only gives a sound; the phone opens again once
        // phoneUsed drops below phoneMax.
        if (gd->phoneUsed >= gd->phoneMax) {
            sound->playSound("mp3/sound_djwx.mp3");
            return;
        }
        sound->playSound("mp3/sound_djdh.mp3");
        if (gIsGuideing) removeChildByTag(kTutorialTag);
        if (hooks_.openPhone)
            hooks_.openPhone();
        else if (auto phone = PhoneLayer::create())
            addChild(phone, PhoneLayer::kZOrder);
        return;
    case kPauseTag:
        sound->playSound("mp3/sound_djyx.mp3");
        // A second tap while the pause screen is up must not stack another one on it.
        if (!getChildByTag(kPauseLayerTag))
            if (auto pause = PauseLayer::create()) addChild(pause, PauseLayer::kZOrder, kPauseLayerTag);
        return;
    case kBinTag:
        if (line_) line_->rubbishCallback();
        return;
    default:
        return;
    }
}

void GameScene::timeCallbackStep(float) {
    // Runs every half second after time is up. Coin piles count too, so the player can still
    // collect the last money before the result is decided.
    if (gIsGuideing || !state_.seatedGuests.empty() || !state_.coinPiles.empty()) return;
    unschedule("timeCallbackStep");
    scheduleOnce([this](float dt) { closingStep(dt); }, 1.0f, "closingStep");
}

void GameScene::closingStep(float) {
    closingCallback(nullptr);
}

void GameScene::closingCallback(tk::Node*) {
    if (state_.closing) return;
    auto* gd = GameData::getInstance();
    bool ok = shiftSuccessful(gd->shiftMoney, gd->targetMoney, state_.heartsCollected, gd->targetHearts,
                              state_.guestsServed, gd->targetServed);
    // Reached goals or an offer already made lead straight to the end screen, so overtime is
    // offered at most once a shift.
    if (ok || state_.overtimeOffered) {
        closingCalculate();
        return;
    }
    state_.overtimeOffered = true;
    auto offer = OverTimeLayer::create([this](int choice) { overTimeCallback(choice); });
    if (offer) addChild(offer, 50);
}

void GameScene::overTimeCallback(int choice) {
    if (choice == 1 || choice == 2) {
        // One more than the seconds granted, because the first timeStep takes one off before
        // writing the label: 11 shows as 10, 21 as 20.
        gTime = choice == 1 ? 11 : 21;
        schedule([this](float dt) { watingStep(dt); }, 1.0f, "watingStep");
        // timeStep cancelled itself when the clock ran out, so it has to be scheduled again or the
        // added time would never pass.
        schedule([this](float dt) { timeStep(dt); }, 1.0f, "timeStep");
        scheduleSpawning(1.0f, 1.5f);
    } else if (choice == 0) {
        // Declining comes back to closingCallback, where overtimeOffered is now set, so the shift
        // closes even with its goals missed.
        scheduleOnce([this](float) { closingCallback(nullptr); }, 0.5f, "closingAfterOffer");
    }
}

void GameScene::closingCalculate() {
    // Whatever path leads here, the result is counted and the end screen added only once.
    if (state_.closing) return;
    state_.closing = true;
    auto* gd = GameData::getInstance();
    // The currency bar takes the top of the screen now; the shift's own bar would show between its pills.
    if (topLayer) topLayer->setVisible(false);
    auto* bar = TopInformation::getInstance();
    // The layers are stacked by z: the dark cover at 48, the currency bar above it at 49 and the
    // end screen on top at 50.
    bar->attachTo(this, 49);
    bar->updataTopData();
    bar->topUiActInGame();
    addChild(tk::LayerColor::create(tk::Color4B{0, 0, 0, 153}), 48);
    // Read from the star label, so the result matches the stars the player sees.
    int stars = starCount();
    auto end = ClosingLayer::create(stars, state_.heartsCollected, state_.guestsServed, state_.guestsLost);
    if (end) addChild(end, 50);
    // Both counts are reported while progress is still held; then the hold is released and the
    // power data saved.
    AchievementData::getInstance()->achievementCount(9, state_.heartsCollected);
    AchievementData::getInstance()->achievementCount(18, state_.guestsServed);
    AchievementData::getInstance()->holdProgress(false);
    gd->savePowerData();
}

void GameScene::onExit() {
    AchievementData::getInstance()->holdProgress(false); // left by pause, replay or the map
    Layer::onExit();
}
