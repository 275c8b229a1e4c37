/*
 * Plays whole shifts of GameScene under a hand-driven clock and checks how the parts meet:
 * spawning and seats, patience, the money counter and stars, the overtime offer, the closing
 * screen, touches and the start bonus. The fixture's start() opens a shift, run() lets time pass,
 * and overtime() and closing() give the layer on show or null. Several tests skip the slow part by
 * writing GameData or the scene's static clock directly, then let the scene react. The clock, its
 * label, the food list and the coin icon are shared between shifts, so the last tests check that a
 * shift going away leaves its successor's values alone.
 */
#include "ShiftFixture.h"
#include "collections/CheckedEncyclopedia.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "framework/TopInformation.h"
#include "shift/Harvest.h"

#include <algorithm>
#include <set>

namespace {

class GameSceneTest : public ShiftFixture {
protected:
    // A shift with the goal set to 100 coins and `money` earned, drained at once (no clock, no seats).
    GameScene* drainedWith(int money) {
        auto* s = start(2, 1);
        auto* gd = GameData::getInstance();
        // A goal of 100 makes coins and percent the same number, so 44 coins are 44 percent.
        gd->targetMoney = 100;
        gd->shiftMoney = money;
        // The money is written straight into GameData here, so the flag that announces a change
        // has to be raised by hand too.
        gd->shiftMoneyDirty = true;
        drainNow(s);
        return s;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(GameSceneTest, FirstTutorialShiftStartsAtThirtySecondsWithTheFirstGuestAtSeatOne) {
    auto* s = start(1, 1, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), GameScene::kLayerTag);
    EXPECT_EQ(GameScene::gTime, 30);
    ASSERT_NE(GameScene::gTimeLabel, nullptr);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:30");
    EXPECT_EQ(childOf<CheckedEncyclopedia>(s), nullptr); // never a start bonus on 1-1
    EXPECT_TRUE(s->state().playing);
    EXPECT_TRUE(s->state().seatedGuests.empty());
    EXPECT_EQ(audio->musicFile(), "mp3/music_bg_game.mp3");
    // Just past one second: the clock has ticked once, from 30 to 29, and the first guest has sat
    // down.
    run(1.1);
    ASSERT_EQ(s->state().seatedGuests.size(), 1u);
    EXPECT_EQ(s->state().seatedGuests[0]->seat, 1);
    EXPECT_EQ(s->state().seatedGuests[0]->getTag(), 1);
    // A taken seat leaves the free list, so seat 1 is missing from it while the guest sits there.
    EXPECT_EQ(s->state().freeSeats, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:29");
}

TEST_F(GameSceneTest, AWaitingTutorialStepHoldsTheClockAndSpawning) {
    std::vector<int> steps;
    ShiftHooks hooks;
    hooks.tutorialStep = [&steps](GameScene&, int step) {
        steps.push_back(step);
        // Returning true leaves the step waiting, which shows as gIsGuideing being set until
        // someone clears it.
        return true;
    };
    auto* s = start(1, 1, false, hooks);
    run(1.1);
    EXPECT_TRUE(GameScene::gIsGuideing);
    // Five seconds in which nothing may move: the label stays at 00:29, no second guest comes and
    // patience stays at 60.
    run(5);
    EXPECT_EQ(steps, (std::vector<int>{0, 5201}));
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:29");
    EXPECT_EQ(s->state().seatedGuests.size(), 1u);
    EXPECT_EQ(s->state().seatedGuests[0]->patience, 60); // the waiting tick is held too
    // Clearing the flag by hand stands for the player finishing the step; one second later the
    // clock has gone from 29 to 28.
    GameScene::gIsGuideing = false;
    run(1);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:28");
}

// A stand-in given to one shift is that shift's alone: the next shift runs the game's own lessons.
TEST_F(GameSceneTest, ALessonStandInEndsWithTheShiftItWasGivenTo) {
    std::vector<int> steps;
    ShiftHooks hooks;
    hooks.tutorialStep = [&steps](GameScene&, int step) {
        steps.push_back(step);
        return true;
    };
    auto* first = start(1, 1, false, hooks);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(steps, (std::vector<int>{0}));
    EXPECT_EQ(first->getChildByTag(GameScene::kTutorialTag), nullptr);
    // Started without hooks, so the recorder must not hear of this shift: steps still holds the
    // single 0 from the first one.
    auto* next = start(1, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(steps, (std::vector<int>{0}));
    EXPECT_NE(next->getChildByTag(GameScene::kTutorialTag), nullptr) << "the game's own overlay";
}

TEST_F(GameSceneTest, AGuestLosesAHeartEveryTwelveSecondsAndIsLostAfterSixty) {
    auto* s = start(2, 1);
    run(1.6);
    ASSERT_FALSE(s->state().seatedGuests.empty());
    // The counted reference keeps the guest readable after the scene has dropped it, which the
    // last checks rely on.
    tk::RefPtr<Guest> g = s->state().seatedGuests[0];
    EXPECT_TRUE(g->servable);
    EXPECT_EQ(g->hearts, 5);
    EXPECT_EQ(g->patience, 60);
    // Patience falls by one a second, so 60 becomes 48, the value at which the first heart goes.
    run(12);
    EXPECT_EQ(g->patience, 48);
    EXPECT_EQ(g->hearts, 4);
    run(0.5);
    // The rightmost heart has broken: its full picture faded out, the empty one in.
    EXPECT_EQ(g->fullHearts[0]->getOpacity(), 0);
    EXPECT_EQ(g->emptyHearts[0]->getOpacity(), 255);
    EXPECT_EQ(g->fullHearts[1]->getOpacity(), 255);
    EXPECT_EQ(g->emptyHearts[1]->getOpacity(), 0);
    // With the 12 and 0.5 s before it this makes 59 s of waiting, which leaves patience at 1 and
    // the guest still seated.
    run(46.5);
    EXPECT_EQ(g->patience, 1);
    EXPECT_NE(std::find(s->state().seatedGuests.begin(), s->state().seatedGuests.end(), g),
              s->state().seatedGuests.end());
    EXPECT_EQ(s->state().guestsLost, 0);
    // This half second holds the tick from 1 to 0: the guest leaves the seated list and is counted
    // as lost, though its node stays in the scene.
    run(0.5);
    EXPECT_EQ(std::find(s->state().seatedGuests.begin(), s->state().seatedGuests.end(), g),
              s->state().seatedGuests.end());
    EXPECT_EQ(s->state().guestsLost, 1);
    EXPECT_FALSE(g->isVisible());
    int seat = g->seat;
    ASSERT_NE(g->getParent(), nullptr); // the seat stays taken for guestWait seconds
    run(GameData::getInstance()->guestWait + 0.1);
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_NE(std::find(s->state().freeSeats.begin(), s->state().freeSeats.end(), seat),
              s->state().freeSeats.end());
}

TEST_F(GameSceneTest, TimeUpStopsSpawningAndJudgesOnlyOnceSeatsAndPilesAreEmpty) {
    auto* s = start(2, 1);
    run(1.6);
    ASSERT_EQ(s->state().seatedGuests.size(), 1u);
    // Cuts the shift down to two seconds so that time runs out with the guest still seated.
    GameScene::gTime = 2;
    run(3.5);
    EXPECT_EQ(GameScene::gTime, 0);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:00");
    size_t seated = s->state().seatedGuests.size();
    // Shorter than a guest's 60 s of patience, so no one leaves either and the count can be
    // compared for equality.
    run(15);
    EXPECT_EQ(s->state().seatedGuests.size(), seated); // no one new comes
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:00");
    s->state().coinPiles.push_back(tk::Node::create()); // coins still on the counter
    // Long enough for each seated guest to run out of patience; after that only the pile holds the
    // judgement back.
    run(60);
    EXPECT_TRUE(s->state().seatedGuests.empty());
    EXPECT_EQ(overtime(), nullptr);
    EXPECT_EQ(closing(), nullptr);
    s->state().coinPiles.clear();
    run(0.9);
    EXPECT_EQ(overtime(), nullptr); // judged one second after the check that finds it empty
    // 1.6 s since the pile went, enough for the check that finds the counter empty and the one
    // second that follows it.
    run(0.7);
    EXPECT_NE(overtime(), nullptr);
}

TEST_F(GameSceneTest, FortyFourPercentSucceedsAndOneCoinLessOpensTheOffer) {
    struct Case {
        int money;
        bool success;
    } cases[] = {{44, true}, {43, false}};
    // The two cases sit on either side of the limit: 44 of 100 earns the first star and closes the
    // shift, 43 earns none and brings the offer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        auto* s = drainedWith(c.money);
        run(3);
        EXPECT_EQ(s->starCount(), c.success ? 1 : 0);
        if (c.success) {
            ASSERT_NE(closing(), nullptr);
            EXPECT_TRUE(closing()->success);
            EXPECT_EQ(overtime(), nullptr);
        } else {
            EXPECT_EQ(closing(), nullptr);
            EXPECT_NE(overtime(), nullptr);
            EXPECT_TRUE(s->state().overtimeOffered);
        }
    }
}

// On the end screen the currency bar takes the top of the screen; the shift's own bar would show through
// between its pills, so it is put away.
TEST_F(GameSceneTest, TheEndScreenPutsTheShiftsTopBarAwayForTheCurrencyBar) {
    auto* s = drainedWith(44);
    EXPECT_TRUE(s->getTopLayer()->isVisible());
    run(3);
    ASSERT_NE(closing(), nullptr);
    EXPECT_FALSE(s->getTopLayer()->isVisible());
    auto* bar = TopInformation::getInstance();
    // The bar is one shared object, so its parent tells which screen holds it now.
    EXPECT_EQ(bar->getParent(), s);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(GameSceneTest, DecliningOvertimeClosesAsFailedHalfASecondLater) {
    auto* s = drainedWith(43);
    run(3);
    ASSERT_NE(overtime(), nullptr);
    overtime()->choose(OverTimeLayer::kCloseTag);
    // The closing screen must still be absent after 0.4 s and present after 0.6 s, which brackets
    // the half second.
    run(0.4);
    EXPECT_EQ(closing(), nullptr);
    run(0.2);
    ASSERT_NE(closing(), nullptr);
    EXPECT_FALSE(closing()->success);
    // No guest was seated in this drained shift, so closing as failed must not add a lost one.
    EXPECT_EQ(s->state().guestsLost, 0);
}

TEST_F(GameSceneTest, TenMoreSecondsRunTheClockAgainAndJudgeWithoutASecondOffer) {
    auto* gd = GameData::getInstance();
    auto* s = drainedWith(43);
    // Exactly the price of the short offer, so buying it leaves 0.
    gd->cash = 6;
    run(3);
    ASSERT_NE(overtime(), nullptr);
    overtime()->choose(OverTimeLayer::kShortTag);
    EXPECT_EQ(gd->cash, 0u);
    // One more than the ten seconds sold: the next tick takes it to 10, and that is the first
    // value the label shows.
    EXPECT_EQ(GameScene::gTime, 11);
    run(1.05);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:10");
    run(10);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:00");
    EXPECT_EQ(closing(), nullptr);
    // Time for the second judgement. The money is still 43, so it fails again, and as the offer
    // was already made the shift closes directly.
    run(3);
    ASSERT_NE(closing(), nullptr);
    EXPECT_FALSE(closing()->success);
    EXPECT_EQ(overtime(), nullptr);
    EXPECT_TRUE(s->state().overtimeOffered);
}

TEST_F(GameSceneTest, APenaltyBelowAThresholdPutsTheStarOut) {
    auto* s = start(2, 1);
    auto* gd = GameData::getInstance();
    gd->targetMoney = 100;
    // The amounts go up and down on purpose: 80 gives two stars and 95 three, while 94 falls back
    // to two. A star row that only ever lit up would pass the rises and fail at 40, 30 and 94.
    struct Step {
        int money;
        int stars;
    } steps[] = {{50, 1}, {40, 0}, {80, 2}, {30, 0}, {96, 3}, {95, 3}, {94, 2}};
    for (const auto& st : steps) {
        SCOPED_TRACE(st.money);
        gd->shiftMoney = st.money;
        gd->shiftMoneyDirty = true;
        // Gives the counter time to reach the new amount and the stars time to finish fading
        // before their opacity is read.
        run(0.5);
        EXPECT_EQ(s->shownMoney(), st.money);
        EXPECT_EQ(s->starCount(), st.stars);
        EXPECT_FLOAT_EQ(s->getCoinProgress()->getPercentage(), std::min(st.money, 100));
        // Stars light from index 0 upwards: with two stars, sprites 0 and 1 are opaque and sprite
        // 2 is not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->getStarSprites()[size_t(i)]->getOpacity(), i < st.stars ? 255 : 0) << i;
    }
}

TEST_F(GameSceneTest, TheTelephoneWithNoFreeLineOnlyRefuses) {
    int opened = 0;
    ShiftHooks hooks;
    hooks.openPhone = [&opened] { ++opened; };
    auto* s = start(2, 1, false, hooks);
    auto* gd = GameData::getInstance();
    // The menu and the button inside it carry the same tag, so the first lookup finds the menu on
    // the base layer and the second one the button within it.
    auto* menu = s->getBaseLayer()->getChildByTag(GameScene::kTelephoneTag);
    ASSERT_NE(menu, nullptr);
    auto* phone = menu->getChildByTag(GameScene::kTelephoneTag);
    ASSERT_NE(phone, nullptr);
    // Called only to take out the sounds made so far, so that heard holds just those of the next
    // press.
    sounds();
    // All lines are busy: the press must give the refusing sound and leave the openPhone hook
    // uncalled.
    gd->phoneUsed = gd->phoneMax;
    s->menuCallback(phone);
    auto heard = sounds();
    EXPECT_TRUE(contains(heard, "mp3/sound_djwx.mp3"));
    EXPECT_FALSE(contains(heard, "mp3/sound_djdh.mp3"));
    EXPECT_EQ(opened, 0);
    gd->phoneUsed = 0;
    s->menuCallback(phone);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djdh.mp3"));
    EXPECT_EQ(opened, 1);
}

TEST_F(GameSceneTest, TouchesGoThroughTheRoutesInOrderAndAreNotClaimed) {
    auto* s = start(2, 1);
    std::vector<int> order;
    // The routes are set in the order 4, 3, 1, 2, so the result 1, 2, 3, 4 can come only from the
    // scene's own order. All four entries also show that no route claims the touch and keeps it
    // from the later ones.
    s->setTouchRoute(GameScene::ROUTE_TOUCH_BOX, [&order](tk::Vec2) { order.push_back(4); });
    s->setTouchRoute(GameScene::ROUTE_SNACK_TO_GUEST, [&order](tk::Vec2) { order.push_back(3); });
    s->setTouchRoute(GameScene::ROUTE_FINISH_TO_GUEST, [&order](tk::Vec2) { order.push_back(1); });
    s->setTouchRoute(GameScene::ROUTE_DRINK_TO_GUEST, [&order](tk::Vec2) { order.push_back(2); });
    auto* dispatcher = tk::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(tk::TouchPhase::Began, 0, {300, 900});
    dispatcher->dispatchTouch(tk::TouchPhase::Ended, 0, {300, 900});
    // Began and Ended were both sent, yet each route ran once for the whole touch.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GameSceneTest, AStartBonusShowsTheCardAndCountsItsCoinsAfterTwoSeconds) {
    auto* gd = GameData::getInstance();
    BkModel bk;
    bk.id = 101;
    bk.name = "card";
    bk.available = true;
    // The second value is the coins and the third the hearts of the bonus, as the checks for 65
    // and 7 below show.
    bk.values = {3, 65, 7, 1, 99, 1};
    GameScene* s = nullptr;
    CheckedEncyclopedia* card = nullptr;
    // The draw finds the entry half the time; the seed follows the clock, so a few starts find it.
    for (int attempt = 0; attempt < 32 && !card; ++attempt) {
        gd->bkVec = {{bk}};
        s = start(2, 2, true);
        card = childOf<CheckedEncyclopedia>(s);
        if (!card) {
            // A draw that misses must leave no trace: the shift plays at once and no coins are
            // booked.
            EXPECT_TRUE(s->state().playing);
            EXPECT_EQ(gd->shiftMoney, 0);
            // Moves the clock on so that the next start draws with another seed.
            tk::Clock::getInstance().advance(7'000);
        }
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getLocalZOrder(), 50);
    EXPECT_EQ(gd->shiftMoney, 65);
    EXPECT_EQ(s->state().heartsCollected, 7);
    EXPECT_FALSE(s->state().playing);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "APP_101"), 1);
    // The 65 coins are already in GameData, but the counter still shows 0 because it starts
    // counting only once play begins.
    EXPECT_EQ(s->shownMoney(), 0);
    run(1.9);
    // The card holds the shift for two seconds: not playing after 1.9 s, playing after 2.1 s.
    EXPECT_FALSE(s->state().playing);
    run(0.2);
    EXPECT_TRUE(s->state().playing);
    ASSERT_NE(s->getHeartsLabel(), nullptr);
    EXPECT_EQ(s->getHeartsLabel()->getString(), "7");
    run(0.35); // the counter's next 0.1 s check, then ten 0.02 s ticks
    EXPECT_EQ(s->shownMoney(), 65);
    run(0.5);
    EXPECT_EQ(childOf<CheckedEncyclopedia>(s), nullptr); // the card slid away
}

TEST_F(GameSceneTest, AReplayKeepsTheNewShiftsSharedState) {
    auto* gd = GameData::getInstance();
    start(2, 1);
    gd->power = 10;
    auto marker = tk::Node::create();
    // The replay builds the new shift before the old one goes away.
    tk::Director::getInstance()->replaceScene(GameScene::createScene());
    // Read after the new scene is built, so the later comparison counts only the marker on top of
    // it.
    size_t stations = GameScene::gFoodVec.size(); // the new shift's own line
    // The marker goes into the shared list before the old shift is gone. If the old shift emptied
    // that list on its way out, the marker would vanish with it.
    GameScene::gFoodVec.push_back(marker);
    auto* fresh = GameScene::gTimeLabel;
    // Lets the director swap the scenes and release the old shift, the moment at which shared
    // state could be lost.
    run(0.1);
    EXPECT_EQ(GameScene::gFoodVec.size(), stations + 1);
    EXPECT_EQ(GameScene::gFoodVec.back(), marker);
    EXPECT_EQ(GameScene::gTimeLabel, fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getString(), "01:10");
    // The coins fly to the new shift's icon, not to the freed one.
    EXPECT_EQ(Harvest::coinRegister, shift()->getCoinIcon());
}

TEST_F(GameSceneTest, TheCoinIconIsForgottenWhenTheShiftEnds) {
    auto* s = start(2, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Harvest::coinRegister, s->getCoinIcon());
    tk::Director::getInstance()->replaceScene(tk::Scene::create()); // to the map
    run(0.1);
    EXPECT_EQ(shift(), nullptr);
    EXPECT_EQ(Harvest::coinRegister, nullptr);
}

// Counts the different colours among sampled pixels, every seventh in both directions, with each
// colour packed into one 24-bit number. A 540 by 1170 picture gives 78 by 168 samples, and a blank
// one would give a count of 1.
int distinctColours(tk::OffscreenRenderer& r) {
    std::set<uint32_t> seen;
    for (int y = 0; y < r.height(); y += 7)
        for (int x = 0; x < r.width(); x += 7) {
            auto c = r.pixel(x, y);
            seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return int(seen.size());
}

TEST_F(GameSceneTest, ScreenshotsOfTheShiftWithGuestsAndOfTheEndScreenAreNotBlank) {
    auto* s = start(2, 1);
    run(9);
    // The picture needs guests in it, and the code below reads the first one without a further
    // check.
    ASSERT_GE(s->state().seatedGuests.size(), 2u);
    auto renderer = tk::OffscreenRenderer::create(540, 1170);
    ASSERT_NE(renderer, nullptr);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    std::filesystem::path shots = std::filesystem::path(TAVOK_BINARY_DIR) / "shots";
    std::filesystem::create_directories(shots);
    renderer->render(*scene);
    EXPECT_TRUE(renderer->savePng((shots / "shift.png").string()));
    int shiftColours = distinctColours(*renderer);
    EXPECT_GT(shiftColours, 30);
    // The first guest's figure is drawn over the room: its pixels differ from the same place without it.
    auto* person = s->state().seatedGuests[0]->personSprite;
    tk::Vec2 p = person->convertToWorldSpace(
        {person->getContentSize().width / 2, person->getContentSize().height / 2});
    // Turns world units into picture pixels: 1385 units of height cover 1170 pixels, and the same
    // scale serves x. Picture rows count from the top while world y counts from the bottom, so y
    // is flipped; a world y of 614 lands on row 651.
    int px = int(p.x / 1385 * 1170), py = int(1170 - p.y / 1385 * 1170);
    auto with = renderer->pixel(px, py);
    person->setVisible(false);
    // No time passes between the two pictures, so the hidden figure is the only thing that can
    // change this pixel.
    renderer->render(*scene);
    auto without = renderer->pixel(px, py);
    person->setVisible(true);
    EXPECT_FALSE(with.r == without.r && with.g == without.g && with.b == without.b);

    auto* gd = GameData::getInstance();
    gd->targetMoney = 100;
    gd->shiftMoney = 96;
    gd->shiftMoneyDirty = true;
    drainNow(s);
    // The next waiting tick takes these guests to 0 and off their seats, which has to happen
    // before the shift can be judged.
    for (auto& g : s->state().seatedGuests) g->patience = 1;
    run(10);
    ASSERT_NE(closing(), nullptr);
    EXPECT_EQ(closing()->starsEarned, 3);
    renderer->render(*scene);
    EXPECT_TRUE(renderer->savePng((shots / "closing.png").string()));
    EXPECT_GT(distinctColours(*renderer), 30);
}

} // namespace
