/*
 * Shows the result of a finished shift and books what it earned. initSkin judges the shift, stores
 * stars and progress if it was passed, and builds the window with its buttons disabled. Once the
 * window has slid in, updateLabel counts coins and hearts up on a timer, credits the money when
 * the coins arrive, and at the end gives the three-star reward and enables the buttons. The flags
 * credited, awarded and popped_ make each of these steps happen once. gameMode 1 uses a separate
 * set of event lists, counters and save keys throughout.
 */
#include "shift/ClosingLayer.h"

#include "collections/SignInLayer.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "map/LevelScene.h"
#include "shift/GameScene.h"
#include "shift/ShiftRules.h"

#include <algorithm>

namespace {

// The stored value of (level, stage) in a per-stage list, or null outside it.
int* cell(std::vector<std::array<int, 3>>& list, int level, int stage) {
    // Levels and stages count from 1 and the list from 0, so level 2, stage 3 is list[1][2]. The
    // pointer leads into the list itself, so writing through it changes the player state; it must
    // not be kept across a resize.
    if (level < 1 || stage < 1 || stage > 3 || static_cast<size_t>(level) > list.size()) return nullptr;
    return &list[static_cast<size_t>(level - 1)][static_cast<size_t>(stage - 1)];
}

void setKey(const std::string& key, int value) {
    ConfigXml::setProp(SaveKeys::kPlayer, key.c_str(), formatNumber("%d", value), false);
}

} // namespace

// The order matters: passed needs success, storeResult needs starsEarned, and initBackground reads
// success and heartTarget while initMenu reads passed. Progress is stored here, before any
// counting, while money and the reward wait for updateLabel.
bool ClosingLayer::initSkin(int stars, int hearts, int served, int lost) {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(17);

    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    auto layer = tk::Layer::create();
    content = layer;
    content->setCascadeOpacityEnabled(true);
    addChild(layer, 2);

    auto title = u->addBMFont("bmFont/js_gq_num.fnt", formatNumber("%d-%d", gd->level, gd->stage), content, 2,
                              tk::TextHAlignment::LEFT, Utils::setAbsolutePos(320, 1063));
    if (gd->gameMode == 1) {
        u->addSpriteFrame("level_wsj.png", Utils::setAbsolutePos(282, 1063), content, 1);
        u->addSpriteFrame(formatNumber("level_wsj_%d.png", gd->language), Utils::setAbsolutePos(282, 1063),
                          content, 1);
        // In event mode the number is anchored at its left edge, so a longer one such as 12-3
        // grows to the right, away from the pictures.
        title->setAnchorPoint({0, 0.5f});
        title->setPosition(Utils::setAbsolutePos(341, 1063));
    } else {
        auto plate = u->addSpriteFrame(formatNumber("public_level_%d.png", gd->language),
                                       Utils::setAbsolutePos(320, 1063), content, 1);
        Utils::twoCenter(plate, title, VisibleRect::center().x, 10);
    }

    bool event = gd->gameMode == 1;
    // The verdict uses the star count as passed in; only the stored and drawn value is limited to
    // 0 to 3.
    success = closingSuccess(stars, hearts, gd->targetHearts, served, gd->targetServed);
    passed = closingPassed(success, gd->level, event ? gd->hdLevelMax : gd->levelMax);
    coinStepSize = coinCountStep(gd->shiftMoney);
    heartStepSize = heartCountStep(hearts);
    starsEarned = std::clamp(stars, 0, 3);
    // A failed shift leaves stars, stage count and highest level as they were, yet the sign-in
    // count below still hears of it.
    if (passed) storeResult();
    SignInLayer::countFinishedShift(gd->gameMode, gd->level, gd->stage);

    coinTarget = gd->shiftMoney;
    heartTarget = hearts;
    initBackground(starsEarned, served, lost);
    initMenu();
    return true;
}

// Stores only improvements, so replaying an old stage can't lower anything. It relies on initSkin
// having set starsEarned, and runs only for a passed shift.
void ClosingLayer::storeResult() {
    auto* gd = GameData::getInstance();
    bool event = gd->gameMode == 1;
    if (int* best = cell(event ? gd->hdStarVec : gd->starVec, gd->level, gd->stage);
        best && starsEarned > *best) {
        // Only the gain is added to the total, so it has to be worked out before the old best is
        // overwritten: a best of 1 and 3 stars now add 2.
        gd->starTotal += starsEarned - *best;
        *best = starsEarned;
        setKey(SaveKeys::numbered(event ? SaveKeys::kEventStageStars : SaveKeys::kStageStars, gd->level,
                                  gd->stage),
               starsEarned);
    }
    // A reference, so the increase below lands in the counter of the mode being played.
    int& count = event ? gd->hdStageCount : gd->stageCount;
    if (opensNextStage(gd->level, gd->stage, count)) {
        count += 1;
        setKey(event ? SaveKeys::kEventStageCount : SaveKeys::kStageCount, count);
    }
    int& levelMax = event ? gd->hdLevelMax : gd->levelMax;
    // Stage 3 is the last of a level. Finishing 4-3 with a highest level of 4 raises it to 5;
    // finishing 2-3 with a highest level of 5 changes nothing, as 3 is not above 5.
    if (gd->stage == 3 && gd->level + 1 > levelMax) {
        levelMax = gd->level + 1;
        gd->saveData(event ? GAME_DATA_HD_LEVEL : GAME_DATA_LEVEL);
        // levelMax has just been raised, so one less is the level that was finished, 4 in the case
        // of 4-3.
        if (!event) AchievementData::getInstance()->achievementCount(3, gd->levelMax - 1);
    }
}

// Draws the fixed parts and keeps pointers to those that move later: the lit stars, the coin
// number and the heart number. Both numbers start at zero and are rewritten by updateLabel; served
// and lost are final at once.
void ClosingLayer::initBackground(int stars, int served, int lost) {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    auto at = [](float x, float y) { return Utils::setAbsolutePos(x, y); };
    u->addSpriteFrame("closing_bg.png", at(320, 681), content, 0);
    const tk::Vec2 slots[] = {{168, 937}, {320, 952}, {472, 937}};
    starPops.clear();
    for (int i = 0; i < 3; ++i) {
        u->addSpriteFrame(formatNumber("public_star_b_%d.png", i + 1), at(slots[i].x, slots[i].y), content,
                          1);
        if (i < stars) {
            auto lit = u->addSpriteFrame(formatNumber("public_star_%d.png", i + 1),
                                         at(slots[i].x, slots[i].y), content, 2);
            // A lit star lies invisible over its dark one until popStar runs its pop action. Only
            // earned stars are made, so starPops holds 0 to 3 entries.
            lit->setOpacity(0);
            starPops.push_back(lit);
        }
    }
    // Must stay as long as starPops, since popStar uses one index for both.
    popped_.assign(starPops.size(), false);
    u->addSpriteFrame(success ? "closing_banner1.png" : "closing_banner2.png", at(320, 799), content, 1);
    u->addSpriteFrame(formatNumber(success ? "complete_%d.png" : "you_lost_%d.png", gd->language),
                      at(320, 802), content, 2);

    // The panels go left to right and top to bottom, in the order of the titles. The third has its
    // own box picture because it holds two numbers, served and lost.
    const tk::Vec2 panels[] = {{190, 669}, {450, 669}, {190, 506}, {450, 506}};
    const char* titles[] = {"earnings_%d.png", "satisfied_%d.png", "customers_%d.png", "reward_%d.png"};
    for (int i = 0; i < 4; ++i) {
        u->addSpriteFrame(i == 2 ? "closing_small_box2.png" : "closing_small_box1.png",
                          at(panels[i].x, panels[i].y), content, 1);
        u->addSpriteFrame(formatNumber(titles[i], gd->language), at(panels[i].x - 25, panels[i].y + 50),
                          content, 2);
    }
    u->addSpriteFrame("closing_coin.png", at(134, 639), content, 2);
    auto coins = u->addBMFont("bmFont/js_num1.fnt", "0", content, 2, tk::TextHAlignment::LEFT, at(166, 636));
    coins->setAnchorPoint({0, 0.5f});
    coinCount = coins;
    u->addSpriteFrame("closing_heart.png", at(393, 639), content, 2);
    auto heartsText =
        u->addBMFont("bmFont/js_num2.fnt", "x0", content, 2, tk::TextHAlignment::LEFT, at(425, 635));
    heartsText->setAnchorPoint({0, 0.5f});
    heartCount = heartsText;
    auto* text = ReadJson::getInstance();
    u->addLabel(text->getStringByKey("qt_fw"), "", 20, content, at(136, 508), 2, tk::Color3B::BLACK);
    u->addLabel(text->getStringByKey("qt_ls"), "", 20, content, at(239, 508), 2, tk::Color3B::BLACK);
    u->addBMFont("bmFont/js_num1.fnt", formatNumber("%d", served), content, 2, tk::TextHAlignment::CENTER,
                 at(136, 458));
    u->addBMFont("bmFont/js_num1.fnt", formatNumber("%d", lost), content, 2, tk::TextHAlignment::CENTER,
                 at(239, 458));

    // The mark sits 77 right of and 50 above the panel's centre, so panel 0 at (190, 669) gets it
    // at (267, 719).
    auto mark = [&](int panel, bool met) {
        u->addSpriteFrame(met ? "closing_tick.png" : "closing_cross.png",
                          at(panels[panel].x + 77, panels[panel].y + 50), content, 3);
    };
    mark(0, stars >= 1);
    // Hearts and served customers are marked only if the stage sets a target for them; a target of
    // 0 leaves the panel without tick or cross.
    if (gd->targetHearts > 0) mark(1, heartTarget >= gd->targetHearts);
    if (gd->targetServed > 0) mark(2, served >= gd->targetServed);
}

// The tag given here ends up on the sender, where menuCallback reads it to choose the way out.
void ClosingLayer::initMenu() {
    auto* u = Utils::getInstance();
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    struct ButtonPlace {
        float x;
        const char* back;
        const char* face;
        int tag;
    };
    const ButtonPlace places[] = {{132, "closing_btn_1.png", "closing_level_btn.png", kLevelsTag},
                                  {320, "closing_btn_1.png", "closing_replay_btn.png", kReplayTag},
                                  {508, "closing_btn_2.png", "closing_next_btn.png", kNextTag}};
    buttons.clear();
    for (const auto& s : places) {
        auto menu =
            u->addMenuFrame(s.back, "", s.face, callback, s.tag, Utils::setAbsolutePos(s.x, 332), content, 4);
        // Stays off until updateLabel has credited the money and awarded the reward, so no button
        // can leave the window before both are booked.
        menu->setEnabled(false);
        // A failed shift's next button only leads back to the map: it shows greyed.
        if (s.tag == kNextTag && !passed)
            for (const auto& item : menu->getChildren()) {
                // Lets the grey reach the pictures inside the item too, not just the item itself.
                item->setCascadeColorEnabled(true);
                item->setColor({150, 150, 150});
            }
        buttons.push_back(menu);
    }
}

// A node can enter the stage more than once; entered_ keeps the slide and the count from starting
// again. The chain is slide, button pop, half a second of rest, then startCounting.
void ClosingLayer::onEnter() {
    Layer::onEnter();
    if (entered_) return;
    entered_ = true;
    slideIn(content, Bar::Stays, [this] {
        // Pop each button about its own centre: a menu spans the screen, so scaling it would fly the
        // buttons in from the middle.
        for (auto* b : buttons)
            for (const auto& item : b->getChildren())
                ActionUtil::getInstance()->bubbleAction(item.get(), 0, 255);
        runAction(tk::Sequence::create(tk::DelayTime::create(0.5f),
                                       tk::CallFunc::create([this] { startCounting(); })));
    });
}

void ClosingLayer::startCounting() {
    // Runs about 20 times a second under a name, which updateLabel uses to stop it.
    schedule([this](float dt) { updateLabel(dt); }, 0.05f, "updateLabel");
}

// One tick of the count. Coins and hearts advance independently, and the closing part runs on the
// tick after both have reached their targets.
void ClosingLayer::updateLabel(float) {
    auto* gd = GameData::getInstance();
    if (coinShown == coinTarget && heartShown == heartTarget) {
        unschedule("updateLabel");
        if (!credited) {
            // Earnings of 0 land here without a step: they are credited (as nothing) all the same.
            credited = true;
        }
        // Catches the stars when the coin target is 0 and the branch below never ran; popStar
        // ignores those already up.
        for (size_t i = 0; i < starPops.size(); ++i) popStar(i);
        // Comes before the buttons are enabled, so the reward is booked before the player can
        // leave.
        awardSkin();
        for (auto* b : buttons) b->setEnabled(true);
        return;
    }
    if (coinShown != coinTarget) {
        coinShown += coinStepSize;
        // A shift may end with a loss, and then the count runs downwards, so the test turns with
        // the sign of the step. With a target of 130 and a step of 50 the display goes 50, 100,
        // 130: the overshoot to 150 is cut back to the target.
        bool arrived = coinStepSize >= 0 ? coinShown >= coinTarget : coinShown <= coinTarget;
        if (!arrived) {
            SoundData::getInstance()->playSound("mp3/sound_jbgd.mp3");
        } else {
            coinShown = coinTarget;
            if (!credited) {
                credited = true;
                // A loss or a zero leaves the player's money alone. The test also keeps a negative
                // number out of the unsigned cast below, where it would become a huge sum.
                if (coinTarget > 0) {
                    gd->money += static_cast<uint32_t>(coinTarget);
                    AchievementData::getInstance()->achievementCount(6, coinTarget);
                    // The earnings go to the save at once: a shift's coins are not lost to a crash.
                    gd->saveData(GAME_DATA_MONEY);
                }
                // Follows the change to money, so the top bar is refreshed from the new sum.
                TopInformation::getInstance()->updataTopData();
            }
        }
    }
    if (coinCount) coinCount->setString(formatNumber("%d", coinShown));
    // The stars pop by the rule that earned them; whatever the count shows at its end (coins lost to the
    // bin after a star was lit), every earned star is up once the coins have arrived.
    for (size_t i = 0; i < starPops.size(); ++i)
        if (coinShown == coinTarget || starReached(static_cast<int>(i), coinShown, gd->targetMoney))
            popStar(i);
    // Cut off at the target, so the equality test at the top of this method can become true.
    heartShown = std::min(heartShown + heartStepSize, heartTarget);
    if (heartCount) heartCount->setString(formatNumber("x%d", heartShown));
}

// Called for the same star on many ticks, so the flag is what keeps the pop and its sound to a
// single time.
void ClosingLayer::popStar(size_t i) {
    if (popped_[i]) return;
    popped_[i] = true;
    ActionUtil::getInstance()->goalPopAction(0, starPops[i]);
    SoundData::getInstance()->playSound("mp3/sound_tgxx.mp3");
}

// The counterpart of awardSkin for a shift that was failed or got fewer than three stars: it shows
// dimmed what three stars would still bring and changes nothing in the player state. If nothing is
// left to earn, a single picture takes the place of the amounts.
void ClosingLayer::showPendingReward() {
    auto* gd = GameData::getInstance();
    bool event = gd->gameMode == 1;
    int* best = cell(event ? gd->hdStarBestVec : gd->starBestVec, gd->level, gd->stage);
    int* award = cell(event ? gd->hdStarAwardVec : gd->starAwardVec, gd->level, gd->stage);
    if (!best || !award) return;
    StarReward r = threeStarReward(*best, *award);
    auto* u = Utils::getInstance();
    if (r.cash <= 0 && r.power <= 0) {
        u->addSpriteFrame("public_dg.png", Utils::setAbsolutePos(450, 476), content, 3);
        return;
    }
    constexpr uint8_t kDim = 120;
    // Three small stars at x 420, 450 and 480 stand above the amounts as the condition for them.
    for (int i = 0; i < 3; ++i)
        u->addSpriteFrame("public_star_1.png", Utils::setAbsolutePos(420 + 30 * float(i), 510), content, 3,
                          0.22f);
    auto dim = [&](const char* icon, int amount, float x, float labelX) {
        u->addSpriteFrame(icon, Utils::setAbsolutePos(x, 468), content, 3)->setOpacity(kDim);
        u->addBMFont("bmFont/js_num2.fnt", formatNumber("x%d", amount), content, 3, tk::TextHAlignment::LEFT,
                     Utils::setAbsolutePos(labelX, 466))
            ->setOpacity(kDim);
    };
    // These positions match the ones awardSkin uses for the bright icons, so both cases look alike
    // apart from the dimming.
    if (r.cash > 0) dim("closing_cash.png", r.cash, 382, 432);
    if (r.power > 0) dim("closing_power.png", r.power, 487, 527);
}

// Gives the three-star reward at most once per window; awarded is set before the early returns so
// that they count as well.
void ClosingLayer::awardSkin() {
    if (awarded) return;
    awarded = true;
    if (!passed || starsEarned != 3) {
        showPendingReward();
        return;
    }
    auto* gd = GameData::getInstance();
    bool event = gd->gameMode == 1;
    int* best = cell(event ? gd->hdStarBestVec : gd->starBestVec, gd->level, gd->stage);
    int* award = cell(event ? gd->hdStarAwardVec : gd->starAwardVec, gd->level, gd->stage);
    if (!best || !award) return;
    // Both amounts are worked out from what the lists hold before either is overwritten below. The
    // lists keep what was given, which is what threeStarReward goes by the next time this stage is
    // finished.
    StarReward r = threeStarReward(*best, *award);
    auto* u = Utils::getInstance();
    if (r.cash > 0) {
        // The cash is added, then noted for the stage in memory and in the save, then the player's
        // total is saved. Without the note, threeStarReward would see the old value on the next
        // run.
        gd->cash += static_cast<uint32_t>(r.cash);
        AchievementData::getInstance()->achievementCount(8, r.cash);
        *best = r.cash;
        setKey(SaveKeys::numbered(event ? SaveKeys::kEventStageCash : SaveKeys::kStageCash, gd->level,
                                  gd->stage),
               r.cash);
        gd->saveData(GAME_DATA_CASH);
        u->addSpriteFrame("closing_cash.png", Utils::setAbsolutePos(382, 468), content, 3);
        u->addBMFont("bmFont/js_num2.fnt", formatNumber("x%d", r.cash), content, 3, tk::TextHAlignment::LEFT,
                     Utils::setAbsolutePos(432, 466));
    }
    // Power is handled apart from cash, since either of the two can be 0 while the other is still
    // due.
    if (r.power > 0) {
        gd->power += r.power;
        *award = r.power;
        setKey(SaveKeys::numbered(event ? SaveKeys::kEventStagePower : SaveKeys::kStagePower, gd->level,
                                  gd->stage),
               r.power);
        gd->saveData(GAME_DATA_POWER);
        u->addSpriteFrame("closing_power.png", Utils::setAbsolutePos(487, 468), content, 3);
        u->addBMFont("bmFont/js_num2.fnt", formatNumber("x%d", r.power), content, 3, tk::TextHAlignment::LEFT,
                     Utils::setAbsolutePos(527, 466));
    }
    awardCash = r.cash;
    awardPower = r.power;
    if (r.cash > 0 || r.power > 0) TopInformation::getInstance()->updataTopData();
}

// Replay starts a new shift if there is power for it; the other ways, and a replay without enough
// power, end on the map.
void ClosingLayer::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    if (!node) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    // Also keeps a second tap from charging the replay twice while the scene is being replaced.
    for (auto* b : buttons) b->setEnabled(false); // one way out
    auto* gd = GameData::getInstance();
    auto* director = tk::Director::getInstance();
    switch (node->getTag()) {
    case kReplayTag:
        // A replay costs 3 power, so exactly 3 is enough and leaves 0, while 2 leads to the map
        // with nothing taken.
        if (gd->power > 2) {
            gd->power -= 3;
            gd->saveData(GAME_DATA_POWER);
            director->replaceScene(GameScene::createScene());
            return;
        }
        break;
    case kNextTag:
        // Power is only checked here, not spent. If one of the conditions fails, level and stage
        // stay as they are and the map opens at the old place.
        if (hasLevelsAhead(gd->gameMode, gd->gameMode == 1 ? gd->hdLevelMax : gd->levelMax) && passed &&
            gd->power > 2) {
            // The next place is worked out in full before level and stage change, as it depends on
            // both.
            StagePos next = nextStage(gd->level, gd->stage);
            gd->level = next.level;
            gd->stage = next.stage;
            if (gd->level < gd->mapLimit) gd->pendingTip = 1;
        }
        break;
    case kLevelsTag:
        break;
    default:
        return;
    }
    director->replaceScene(LevelScene::createScene());
}
