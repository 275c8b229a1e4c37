/*
 * Tests the daily sign-in calendar, first its pure rules and then the screen on a real map.
 * Finished shifts are counted, and a map build on a new day with five of them grants a day.
 * Opening the calendar claims it, and the reward is credited once its flying icons land. Missed
 * days can then be bought with cash. The state lives in static members of the layer and in saved
 * keys, so the fixture writes the keys before the map is entered, and several tests check that
 * memory and save change at the right moments.
 */
#include "../map/MapFixture.h"

#include "collections/SignInLayer.h"
#include "collections/SignInRules.h"
#include "data/AchievementData.h"
#include "framework/NewGuideLayer.h"
#include "framework/RewardLabel.h"
#include "framework/ScreenRegistry.h"
#include "framework/TopInformation.h"
#include "shift/ClosingLayer.h"

#include <algorithm>

using namespace SignInRules;

namespace {

// A date is packed as years since 1900, then two digits each for month and day: 126 * 10000 + 12 *
// 100 + 20 = 1261220. Later dates give larger numbers, so plain comparison orders them, but
// subtracting two of them does not give a number of days.
TEST(SignInRulesTest, DateNumbersAndTheirParts) {
    EXPECT_EQ(dateNumber(126, 12, 20), 1261220);
    EXPECT_EQ(dateNumber(127, 1, 2), 1270102);
    EXPECT_EQ(yearOf(1261220), 126);
    EXPECT_EQ(monthOf(1261220), 12);
    EXPECT_EQ(dayOf(1261220), 20);
    EXPECT_EQ(monthOf(1270102), 1);
}

// The gap is the difference of the day numbers minus one, plus 30 if the month changed. It cannot
// go below 0 or above 29 minus the current day. Day 1 and a change of year give 0.
TEST(SignInRulesTest, MakeUpDaysCountMonthsAsThirtyAndStayInsideTheCycle) {
    struct Case {
        int last, now, day, expected;
    };
    const Case cases[] = {
        {1261218, 1261220, 6, 1},  // the 19th was missed
        {1261219, 1261220, 6, 0},  // yesterday
        {1261128, 1261203, 6, 4},  // 3 + 30 - 28 - 1
        {1260928, 1261203, 6, 4},  // months further apart still count as one
        {1261230, 1270102, 6, 0},  // a year change
        {1261214, 1261220, 28, 1}, // a gap of 5 after day 27: only day 29 is left
        {1261201, 1261220, 10, 18}, {1261201, 1261230, 10, 19}, // 28 missed, cut to 29 - 10
        {1261210, 1261220, 1, 0},                               // a new cycle makes nothing up
        {1261231, 1261201, 6, 0},                               // no negative gap
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeUpDays(c.last, c.now, c.day), c.expected)
            << c.last << " -> " << c.now << " day " << c.day;
}

// Runs the check made at each map build. A grant needs a later date and at least five shifts. It
// then moves the day on by one, works out the missed days and sets the shift count back to 0.
TEST(SignInRulesTest, TheDailyCheckGrantsAfterFiveShiftsOnANewDay) {
    // The first members are what was saved, the later ones what the check must return. The member
    // shown tells whether the sign-in button was already visible, and clear asks for a leftover
    // one to be removed.
    struct Case {
        const char* what;
        int last, now, day, fill, plays;
        bool shown;
        // Expected.
        bool granted, show, clear;
        int newDay, newFill, newPlays;
        bool next;
    };
    // In "a missed day" the last sign-in was on the 18th, so the 19th can be made up and the fill
    // is 1. In "a damaged fill" the saved 99 is cut to 29 - 25 = 4. In "yesterday's button" one
    // shift is not enough for a grant, so the old button goes and the day stays at 5.
    const Case cases[] = {
        {"four shifts", 1261219, 1261220, 5, 0, 4, false, false, false, false, 5, 0, 4, false},
        {"the fifth", 1261219, 1261220, 5, 0, 5, false, true, true, false, 6, 0, 0, false},
        {"a missed day", 1261218, 1261220, 5, 0, 7, false, true, true, false, 6, 1, 0, false},
        {"same day", 1261220, 1261220, 5, 2, 9, true, false, true, false, 5, 2, 9, false},
        {"yesterday's button", 1261219, 1261220, 5, 2, 1, true, false, false, true, 5, 2, 1, false},
        {"after day 29", 1261219, 1261220, 29, 0, 5, false, true, true, false, 1, 0, 0, true},
        {"saved 30 reads 0", 1261219, 1261220, 30, 0, 0, false, false, false, false, 0, 0, 0, true},
        {"saved 30 then a grant", 1261210, 1261220, 31, 0, 5, false, true, true, false, 1, 0, 0, true},
        {"a negative day", 1261219, 1261220, -3, 0, 0, false, false, false, false, 0, 0, 0, true},
        {"a damaged fill", 1261220, 1261220, 25, 99, 0, false, false, false, false, 25, 4, 0, false},
        {"clock set back", 1261225, 1261220, 5, 0, 8, false, false, false, false, 5, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rollover r = rollover(c.last, c.now, c.day, c.fill, c.plays, c.shown);
        EXPECT_EQ(r.granted, c.granted);
        // The right to claim comes from a new grant alone. In the "same day" case the button stays
        // visible although nothing new can be claimed.
        EXPECT_EQ(r.canSignIn, c.granted);
        EXPECT_EQ(r.showSingin, c.show);
        EXPECT_EQ(r.clearShown, c.clear);
        EXPECT_EQ(r.continuousDay, c.newDay);
        EXPECT_EQ(r.fillCount, c.newFill);
        EXPECT_EQ(r.playCount, c.newPlays);
        EXPECT_EQ(r.nextCount, c.next);
    }
}

// A shift counts only if the last sign-in lies before today. A saved date after today, left by a
// clock that was set back, blocks counting just as today's own date does.
TEST(SignInRulesTest, EveryShiftButTheFirstLessonCountsUntilTodayIsSignedIn) {
    constexpr int kToday = 1261220, kYesterday = 1261219;
    struct Case {
        int mode, level, stage, lastSignIn;
        bool counts;
    } cases[] = {
        {0, 1, 1, kYesterday, false}, // the first lesson
        {0, 1, 2, kYesterday, true},  {0, 2, 1, kYesterday, true},
        {1, 1, 1, kYesterday, true},                                // the event's level 1-1 is no lesson
        {0, 5, 3, 0, true},                                         // never signed in
        {0, 5, 3, kToday, false},     {0, 5, 3, kToday + 1, false}, // a clock set back
        {0, 5, 3, 1251231, true},                                   // across a year
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftCounts(c.mode, c.level, c.stage, c.lastSignIn, kToday), c.counts)
            << c.mode << " " << c.level << "-" << c.stage << " last " << c.lastSignIn;
}

// Slots count from 0, so slot 28 is day 29. The reported flag is false for slots 8, 19 and 28,
// whose rewards must not be added to the achievement records.
TEST(SignInRulesTest, EveryDayPaysWhatTheCalendarShows) {
    struct Case {
        int slot, coins, cash, power, powerMax;
        bool reported;
    };
    const Case cases[] = {
        {0, 200, 0, 0, 0, true},   {1, 0, 2, 0, 0, true},       {3, 0, 0, 6, 0, true},
        {5, 600, 0, 0, 0, true},   {6, 1000, 2, 2, 0, true},    {8, 0, 10, 6, 0, false},
        {11, 1000, 0, 0, 0, true}, {12, 0, 4, 0, 0, true},      {16, 1500, 0, 0, 0, true},
        {18, 0, 5, 0, 0, true},    {19, 0, 15, 0, 1, false},    {23, 0, 6, 0, 0, true},
        {27, 2000, 0, 0, 0, true}, {28, 3500, 12, 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Credit k = creditOf(c.slot);
        EXPECT_EQ(k.coins, c.coins);
        EXPECT_EQ(k.cash, c.cash);
        EXPECT_EQ(k.power, c.power);
        EXPECT_EQ(k.powerMax, c.powerMax);
        EXPECT_EQ(k.reported, c.reported);
    }
    // Every slot pays something; only the three large ones have more than one reward.
    for (int slot = 0; slot < kDays; ++slot) {
        // Slot 6 credits coins, cash and power but still counts as one reward, because those come
        // as a single package. The number of rewards is therefore not the number of currencies
        // paid.
        const Credit k = creditOf(slot);
        EXPECT_GT(k.coins + k.cash + k.power + k.powerMax, 0) << slot;
        EXPECT_EQ(rewardCount(slot), slot == 28 ? 3 : isLargeSlot(slot) ? 2 : 1) << slot;
    }
    EXPECT_EQ(shownAmount(rewardsOf(28)[1]), 1);
    EXPECT_EQ(shownAmount(rewardsOf(28)[0]), 1);
    EXPECT_EQ(shownAmount(rewardsOf(16)[0]), 1500);
    // Slots outside 0 to 28 must credit nothing, so a bad slot number cannot pay out.
    EXPECT_EQ(creditOf(-1).coins + creditOf(29).cash, 0);
}

// Slots below the current day are credited, the next ones up to day plus fill can be made up, and
// the rest lie ahead. With day 6 and fill 1 that makes 5 credited, 6 open for make-up and 7 in the
// future.
TEST(SignInRulesTest, SlotsMarkersAndMakeUps) {
    EXPECT_EQ(slotState(4, 6, 1), SlotState::Credited);
    EXPECT_EQ(slotState(5, 6, 1), SlotState::Credited);
    EXPECT_EQ(slotState(6, 6, 1), SlotState::MakeUp);
    EXPECT_EQ(slotState(7, 6, 1), SlotState::Future);
    EXPECT_EQ(slotState(0, 0, 0), SlotState::Future);

    // The arguments are the day, the missed days and the cash. The next slot to buy has the same
    // number as the current day, since slots start at 0. The price is 10 cash, and -1 means
    // nothing can be bought.
    EXPECT_EQ(makeUpSlot(6, 1, 10), 6);
    EXPECT_EQ(makeUpSlot(6, 1, 9), -1);   // too little cash
    EXPECT_EQ(makeUpSlot(6, 0, 99), -1);  // nothing to make up
    EXPECT_EQ(makeUpSlot(29, 3, 99), -1); // a damaged save never claims past day 29

    // The slot of a granted day is the day minus one. Values outside 1 to 29 fall back to slot 0,
    // so the result is always a valid index.
    EXPECT_EQ(grantedSlot(1), 0);
    EXPECT_EQ(grantedSlot(29), 28);
    EXPECT_EQ(grantedSlot(30), 0);
    EXPECT_EQ(grantedSlot(0), 0);
}

TEST(SignInRulesTest, BoxesPagesAndSwipes) {
    struct Case {
        int slot;
        float x, y;
    };
    // The table holds box centres before a fixed shift of 25.5 and 154.5 is taken off. Each page
    // is 640 wide: slot 11 at 744 is slot 0 at 104 moved by one page, and slot 22 at 1384 by two.
    const Case boxes[] = {
        {0, 104, 618},   {3, 536, 618},   {4, 104, 441},   {8, 176, 264},   {10, 536, 264},
        {11, 744, 618},  {19, 816, 264},  {21, 1176, 264}, {22, 1384, 618}, {25, 1816, 618},
        {26, 1384, 441}, {27, 1528, 441}, {28, 1744, 441},
    };
    for (const Case& c : boxes) {
        const tk::Vec2 p = boxPosition(c.slot);
        EXPECT_FLOAT_EQ(p.x, c.x - 25.5f) << c.slot;
        EXPECT_FLOAT_EQ(p.y, c.y - 154.5f) << c.slot;
    }
    // Pages hold 11 slots, so the page follows from the day minus one, divided by 11: day 11 is
    // still on page 0 and day 12 opens page 1. Day 0 also starts on page 0.
    EXPECT_EQ(startPage(0), 0);
    EXPECT_EQ(startPage(11), 0);
    EXPECT_EQ(startPage(12), 1);
    EXPECT_EQ(startPage(22), 1);
    EXPECT_EQ(startPage(23), 2);
    EXPECT_FLOAT_EQ(pageOffset(2), -1280);

    // The strip follows the finger at a tenth of its movement: 100 to the right takes -640 to
    // -630. The result stays between -1280 and 0, so the strip cannot be pulled past its first or
    // last page.
    EXPECT_FLOAT_EQ(stripXAfterMove(-640, 300, 400), -630);
    EXPECT_FLOAT_EQ(stripXAfterMove(-5, 0, 600), 0);
    EXPECT_FLOAT_EQ(stripXAfterMove(-1275, 600, 0), -1280);
    // The threshold is a fortieth of the width, 1385 / 40 = 34.625. A swipe must be longer than
    // this, and one of exactly this length stays on its page. Moving right goes back a page,
    // moving left goes on, and the end pages hold.
    const float t = swipeThreshold(1385);
    EXPECT_FLOAT_EQ(t, 34.625f);
    EXPECT_EQ(pageAfterSwipe(1, 300, 300 + t + 1, t), 0);
    EXPECT_EQ(pageAfterSwipe(1, 300, 300 - t - 1, t), 2);
    EXPECT_EQ(pageAfterSwipe(1, 300, 300 + t, t), 1);
    EXPECT_EQ(pageAfterSwipe(0, 300, 500, t), 0);
    EXPECT_EQ(pageAfterSwipe(2, 500, 300, t), 2);

    EXPECT_FLOAT_EQ(rewardFraction(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(rewardFraction(2, 1), 0.75f);
    EXPECT_FLOAT_EQ(rewardFraction(3, 0), 0.2f);
}

// The real map on 20 December 2026 with the sign-in registered as start-up registers it.
class SignInTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerSignInScreen();
        registered.push_back(SignInLayer::kTag);
    }
    void TearDown() override {
        // This hook is static, so it is cleared before the map is torn down and cannot be called
        // in a later test.
        RewardLabel::setSignInDue(nullptr);
        MapFixture::TearDown();
    }
    // The defaults describe a player who signed in yesterday, the 19th, and has no days, missed
    // days or shifts saved. Each test names just the values that differ.
    struct Save {
        int last = 1261219, day = 0, fill = 0, plays = 0, cash = 0;
    };
    // Stores the last sign-in date, the day, the missed days, the shifts and the cash under their
    // keys before the map is entered, since the sign-in check runs while the map is built.
    LevelScene* enterWith(const Save& s) {
        setKey("UUU", s.last);
        setKey("UAC", s.day);
        setKey("UAD", s.fill);
        setKey("UAA", s.plays);
        setKey("EEE", s.cash);
        // levels 1-5 starred: the stage counter is 16 and no first lesson is pending
        for (int level = 1; level <= 5; ++level)
            for (int stage = 1; stage <= 3; ++stage)
                setKey(("LLL_" + std::to_string(level) + "_" + std::to_string(stage)).c_str(), 3);
        // Five levels with three stages each make 15 finished stages, so the next one is number
        // 16.
        setKey("CCC", 16);
        return enter(6);
    }
    // Runs a frame after each phase so the layers can react before the next touch arrives.
    void touch(tk::TouchPhase phase, tk::Vec2 p) {
        tk::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
        frame();
    }
    // Sends real touches to the middle of the node instead of calling its callback. That way a
    // disabled or covered button behaves as it would for the player.
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        const tk::Size s = node->getContentSize();
        const tk::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        touch(tk::TouchPhase::Began, p);
        touch(tk::TouchPhase::Ended, p);
    }
    // The calendar is a child of the map, not of the scene. Null means it is closed or there is no
    // map.
    static SignInLayer* screen() {
        LevelScene* m = map();
        return m ? m->getChildByTag<SignInLayer>(SignInLayer::kTag) : nullptr;
    }
    // Returns null for a missing or empty menu, which the tap helper then reports as a failure.
    static tk::Node* buttonOf(tk::Menu* menu) {
        return menu && !menu->getChildren().empty() ? menu->getChildren().front().get() : nullptr;
    }
    static int saved(const char* key) { return ConfigXml::getProp("ABCD", key); }
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }
    // The flying icons are children of the scene, not of the calendar, and are recognised by their
    // layer order. They can therefore still be in flight when the calendar itself has gone.
    static int flying() {
        int n = 0;
        for (auto& c : tk::Director::getInstance()->getRunningScene()->getChildren())
            if (c->getLocalZOrder() == SignInLayer::kFlyZ) ++n;
        return n;
    }
    // Frames until the claim's icons take off (the reward panel leaves first, then the popup
    // slides in); false when they never do.
    bool untilFlying() {
        // Stops after 180 frames, so a claim that never sends off its icons gives false instead of
        // an endless loop.
        for (int i = 0; i < 3 * 60 && flying() == 0; ++i) frame();
        return flying() > 0;
    }
    // One finished shift of level 2 as the end screen counts it.
    static void finishShift() {
        auto* gd = GameData::getInstance();
        gd->gameMode = 0;
        gd->level = 2;
        gd->stage = 1;
        // Creating the end screen is what counts the shift. Mode 0 with level 2 is used because
        // stage 1 of level 1 would not count.
        ASSERT_NE(ClosingLayer::create(1, 0, 0, 0), nullptr);
    }
};

} // namespace

// Starts with three shifts. The fourth is saved but grants nothing at the next map build, and the
// fifth does. The end screen only counts, and the grant itself waits until a map is built again.
TEST_F(SignInTest, TheFifthFinishedShiftGrantsTheDayAtTheNextMapBuild) {
    enterWith({.plays = 3});
    EXPECT_FALSE(GameData::getInstance()->signInDot);
    EXPECT_EQ(SignInLayer::playCount, 3);
    EXPECT_EQ(map()->getChildByTag(LevelScene::kSignInBtn), nullptr);

    finishShift();
    EXPECT_EQ(SignInLayer::playCount, 4);
    EXPECT_EQ(saved("UAA"), 4);
    tk::Director::getInstance()->replaceScene(LevelScene::createScene());
    run(0.5);
    EXPECT_FALSE(GameData::getInstance()->signInDot);
    EXPECT_EQ(screen(), nullptr);

    finishShift();
    EXPECT_EQ(saved("UAA"), 5);
    tk::Director::getInstance()->replaceScene(LevelScene::createScene());
    // One frame is enough for the grant, and the values are checked here before the calendar has
    // opened and claimed the day.
    frame();
    EXPECT_TRUE(GameData::getInstance()->signInDot);
    EXPECT_TRUE(SignInLayer::showSingin);
    EXPECT_NE(map()->getChildByTag(LevelScene::kSignInBtn), nullptr);
    // The grant saves today's date, the visible button and a shift count of 0 straight away.
    // Building the map again on the same day can therefore not grant a second time.
    EXPECT_EQ(saved("UUU"), 1261220);
    EXPECT_EQ(saved("UAB"), 1);
    EXPECT_EQ(saved("UAA"), 0);
    EXPECT_EQ(SignInLayer::playCount, 0);

    // Signed in today: further shifts do not count.
    run(2);
    // Today's date is already stored as the last sign-in, so this shift leaves the count at 0.
    finishShift();
    EXPECT_EQ(saved("UAA"), 0);
}

// The player last signed in on the 18th, at day 5. The grant makes it day 6 with one missed day,
// and opening the calendar pays slot 5, which is 600 coins.
TEST_F(SignInTest, OpeningClaimsTheGrantedDayAndItsRewardsLandOnTheBar) {
    enterWith({.last = 1261218, .day = 5, .plays = 5});
    auto* gd = GameData::getInstance();
    const uint32_t coins = gd->money;
    EXPECT_EQ(SignInLayer::continuousDay, 6);
    EXPECT_EQ(SignInLayer::fillCount, 1);
    EXPECT_EQ(saved("UAD"), 1);
    // The new day exists only in memory until it is claimed. If it were saved at the grant, a
    // player who never opened the calendar would have the day marked without its reward.
    EXPECT_EQ(saved("UAC"), 5); // written when claimed

    // The reward panel leaves and opens the sign-in because one is due.
    ASSERT_TRUE(untilFlying());
    SignInLayer* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gd->returnLayer, SignInLayer::kTag);
    // Opening the calendar uses up the grant. The new day is saved and counted in the records at
    // once, while the money follows later.
    EXPECT_FALSE(SignInLayer::canSignIn);
    EXPECT_EQ(saved("UAC"), 6);
    EXPECT_EQ(progress(1), 1);
    EXPECT_EQ(s->page(), 0);
    // With day 6 and one missed day, slots 4 and 5 carry the tick, slot 6 the make-up mark and
    // slot 7 nothing yet.
    EXPECT_EQ(imageOf(s->marker(4)), "qd_g.png");
    EXPECT_EQ(imageOf(s->marker(5)), "qd_g.png");
    EXPECT_EQ(imageOf(s->marker(6)), "qd_x.png");
    EXPECT_EQ(s->marker(7), nullptr);
    EXPECT_EQ(imageOf(s->dayBox(7)), "qd_day_box_s_wk.png");
    EXPECT_EQ(imageOf(s->dayBox(8)), "qd_day_box_b_wk.png");
    EXPECT_NE(s->makeUpMenu(), nullptr);
    // The balance must not change before the icon has landed. One reward means one flying icon.
    EXPECT_EQ(gd->money, coins); // still flying
    EXPECT_EQ(flying(), 1);

    run(1.0);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(gd->money, coins + 600);
    EXPECT_EQ(progress(6), 600);
    EXPECT_EQ(saved("DDD"), int(coins + 600));
    EXPECT_GT(s->marker(5)->getOpacity(), 200); // the new tick is shown

    // OK slides it out and gives the map back.
    tap(buttonOf(s->okMenu()));
    run(0.5);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(gd->returnLayer, 70000);
}

// From the 17th to the 20th two days were missed: 20 - 17 - 1 = 2. Each tap buys the next slot for
// 10 cash, pays its reward, moves the day on by one and takes one off the missed days.
TEST_F(SignInTest, MakeUpBuysMissedDaysForTenCashUntilNoneAreLeft) {
    enterWith({.last = 1261217, .day = 5, .plays = 5, .cash = 25});
    run(2);
    SignInLayer* s = screen();
    ASSERT_NE(s, nullptr);
    auto* gd = GameData::getInstance();
    EXPECT_EQ(SignInLayer::fillCount, 2);
    EXPECT_EQ(gd->cash, 25u);

    tap(buttonOf(s->makeUpMenu()));
    run(1.5);
    EXPECT_EQ(SignInLayer::fillCount, 1);
    EXPECT_EQ(SignInLayer::continuousDay, 7);
    EXPECT_EQ(saved("UAD"), 1);
    EXPECT_EQ(saved("UAC"), 7);
    // 25 - 10, then slot 6's package of 2 cash, 1000 coins and 2 power lands.
    EXPECT_EQ(gd->cash, 17u);
    EXPECT_EQ(saved("EEE"), 17);
    // Record 7 grows by the cash spent, so it shows the price of 10 and not the net change of 8.
    EXPECT_EQ(progress(7), 10);
    EXPECT_EQ(imageOf(s->marker(6)), "qd_g.png");

    // Slot 7 pays 3 cash: 17 - 10 + 3.
    tap(buttonOf(s->makeUpMenu()));
    run(1.5);
    EXPECT_EQ(SignInLayer::fillCount, 0);
    EXPECT_EQ(SignInLayer::continuousDay, 8);
    EXPECT_EQ(gd->cash, 10u);
    // One claim and two make-ups: bought days count as sign-ins in record 1 as well.
    EXPECT_EQ(progress(1), 3);
    // The make-up button is now the disabled one.
    ASSERT_NE(s->makeUpMenu(), nullptr);
    EXPECT_EQ(imageOf(buttonOf(s->makeUpMenu())), "qd_wx_an.png");
    EXPECT_FALSE(s->makeUpMenu()->isEnabled());
    // The 10 cash left would pay for another day, so it is the lack of missed days that stops this
    // tap, not the price.
    tap(buttonOf(s->makeUpMenu()));
    run(1.5);
    EXPECT_EQ(gd->cash, 10u);
    EXPECT_EQ(saved("UAC"), 8);
}

// The last sign-in is today, so nothing is granted. One missed day is open, but 9 cash is one
// short of the price. Opening the calendar and tapping the button must both leave the save as it
// was.
TEST_F(SignInTest, TooLittleCashOrNoGrantChangesNothing) {
    enterWith({.last = 1261220, .day = 5, .fill = 1, .cash = 9});
    EXPECT_FALSE(GameData::getInstance()->signInDot);
    // Opened by hand with nothing granted: the calendar shows, nothing is claimed.
    map()->addChild(ScreenRegistry::make(SignInLayer::kTag, 0), SignInLayer::kZ, SignInLayer::kTag);
    run(0.5);
    tk::RefPtr<SignInLayer> s(screen()); // kept past its removal
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(progress(1), 0);
    EXPECT_EQ(imageOf(s->marker(5)), "qd_x.png");
    const auto clicks = [this] {
        // The list is kept in a variable so that begin and end belong to the same container.
        const auto e = effectsPlayed();
        return std::count(e.begin(), e.end(), "mp3/sound_djyx.mp3");
    };
    const auto before = clicks();
    tap(buttonOf(s->makeUpMenu()));
    run(1.5);
    // The button is enabled and answers with its click sound although the purchase is refused.
    // This shows that the tap arrived and the unchanged values are not due to a missed touch.
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(GameData::getInstance()->cash, 9u);
    EXPECT_EQ(SignInLayer::fillCount, 1);
    EXPECT_EQ(saved("UAC"), 5);
    EXPECT_EQ(flying(), 0);

    tap(buttonOf(s->closeMenu()));
    run(0.5);
    EXPECT_EQ(screen(), nullptr);
    // The extra reference keeps the layer alive, so it can be checked that closing has also
    // removed its touch listener.
    EXPECT_FALSE(s->hasSwipeListener());
}

// The last day of the cycle pays three rewards at once: 3500 coins, 12 cash, 7 power and 1
// capacity in total. The following grant must begin again at day 1.
TEST_F(SignInTest, DayTwentyNineCreditsCapacityCashCoinsAndPowerThenTheCycleStartsOver) {
    enterWith({.day = 28, .plays = 6});
    auto* gd = GameData::getInstance();
    const uint32_t coins = gd->money, cash = gd->cash;
    const int power = gd->power, powerMax = gd->powerMax;
    run(2.5);
    SignInLayer* s = screen();
    ASSERT_NE(s, nullptr);
    // Day 29 lies on the third page: (29 - 1) / 11 gives 2.
    EXPECT_EQ(s->page(), 2);
    EXPECT_EQ(gd->money, coins + 3500);
    EXPECT_EQ(gd->cash, cash + 12);
    EXPECT_EQ(gd->power, power + 7);
    EXPECT_EQ(gd->powerMax, powerMax + 1);
    EXPECT_EQ(progress(8), 0); // the large days report nothing
    EXPECT_EQ(saved("UAC"), 29);

    // The next day after five more shifts: day 1 again, nothing to make up.
    tap(buttonOf(s->closeMenu()));
    run(0.5);
    // Writes the five shifts straight into the save, where the check at the next map build finds
    // them.
    ConfigXml::setProp("ABCD", "UAA", "5", false);
    // The clock counts in microseconds. A day is 86400000000 of them, more than 32 bits can hold,
    // hence the 64-bit factor at the start.
    tk::Clock::getInstance().advance(int64_t(24) * 3600 * 1000000);
    tk::Director::getInstance()->replaceScene(LevelScene::createScene());
    frame();
    EXPECT_EQ(SignInLayer::continuousDay, 1);
    // Set because the cycle started over. Day 1 also has no missed days.
    EXPECT_TRUE(SignInLayer::nextCount);
    EXPECT_EQ(SignInLayer::fillCount, 0);
}

// The saved day 3 becomes 4 with the grant, so the calendar opens on page 0 and has a page to turn
// to.
TEST_F(SignInTest, ASwipeTurnsOnePageAndTheDotsFollow) {
    enterWith({.day = 3, .plays = 5});
    run(2);
    SignInLayer* s = screen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->page(), 0);
    EXPECT_TRUE(s->pageDot(0, true)->isVisible());
    const tk::Vec2 from{500, 600}, to{200, 600};
    touch(tk::TouchPhase::Began, from);
    touch(tk::TouchPhase::Moved, {400, 600});
    // The finger moved 100 to the left and the strip follows by a tenth of that. The page is
    // decided only when the finger lifts.
    EXPECT_FLOAT_EQ(s->strip()->getPositionX(), -10);
    touch(tk::TouchPhase::Ended, to);
    run(0.2);
    EXPECT_EQ(s->page(), 1);
    EXPECT_FLOAT_EQ(s->strip()->getPositionX(), -640);
    EXPECT_TRUE(s->pageDot(1, true)->isVisible());
    EXPECT_FALSE(s->pageDot(0, true)->isVisible());
    // A short drag stays.
    touch(tk::TouchPhase::Began, from);
    // A drag of 20 is below the swipe threshold, so the page must stay as it is.
    touch(tk::TouchPhase::Ended, {from.x + 20, from.y});
    run(0.2);
    EXPECT_EQ(s->page(), 1);
}

// The first day pays 200 coins through a flying icon. If the scene is replaced during the flight,
// the coins must still arrive, because the day has already been saved as claimed and would not be
// paid again.
TEST_F(SignInTest, RewardsInFlightAreCreditedWhenTheSceneGoesFirst) {
    enterWith({.plays = 5});
    auto* gd = GameData::getInstance();
    const uint32_t coins = gd->money;
    ASSERT_TRUE(untilFlying());
    ASSERT_NE(screen(), nullptr);
    ASSERT_EQ(flying(), 1);
    tk::Director::getInstance()->replaceScene(LevelScene::createScene());
    frame();
    EXPECT_EQ(gd->money, coins + 200);
    // Waits long enough for the flight to have ended, so a second credit from the same icon would
    // show up.
    run(2);
    EXPECT_EQ(gd->money, coins + 200); // once
}

// Calls the check directly, without a map, so nothing can claim the grant in between. It looks
// first at a repeated check on the same day and then at a restart on the next one.
TEST_F(SignInTest, AnUnclaimedGrantKeepsItsDayTheSameDayAndIsGoneTheNext) {
    setKey("UUU", 1261219);
    setKey("UAC", 5);
    setKey("UAA", 5);
    ASSERT_TRUE(SignInLayer::siginRedPoint());
    EXPECT_EQ(SignInLayer::continuousDay, 6);
    // A second check before the claim (the map built again) neither reloads day 5 nor grants again.
    EXPECT_TRUE(SignInLayer::siginRedPoint());
    EXPECT_EQ(SignInLayer::continuousDay, 6);
    EXPECT_EQ(saved("UAC"), 5);

    // The app ended before the claim; on the next day the leftover button goes, nothing is granted.
    SignInLayer::resetState();
    tk::Clock::getInstance().advance(int64_t(24) * 3600 * 1000000);
    enter(6);
    // The grant had already set the saved shifts back to 0, so the new day finds too few for
    // another one. The unclaimed day is lost, and the saved day stays at 5.
    EXPECT_FALSE(GameData::getInstance()->signInDot);
    EXPECT_FALSE(SignInLayer::showSingin);
    EXPECT_EQ(saved("UAB"), 0);
    EXPECT_EQ(saved("UAC"), 5);
    EXPECT_EQ(map()->getChildByTag(LevelScene::kSignInBtn), nullptr);
}

// A player who has finished shifts but no stage yet gets the first lesson's pointer after the
// reward panel; the calendar must not open under it, where nothing can close it.
TEST_F(SignInTest, NoCalendarOpensByItselfBeforeTheFirstLesson) {
    // The guide has to be registered here so that the map can create the lesson's pointer, which
    // the test looks for.
    ScreenRegistry::add(NewGuideLayer::kTag,
                        [](int state) -> tk::RefPtr<tk::Node> { return NewGuideLayer::create(state); });
    registered.push_back(NewGuideLayer::kTag);
    setKey("UUU", 1261218);
    setKey("UAA", 5);
    setKey("CCC", 1);
    enter(1);
    EXPECT_TRUE(GameData::getInstance()->signInDot);
    // The grant is due from the start, so three seconds give the calendar ample time to open if
    // nothing held it back.
    run(3);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_NE(map()->getChildByTag(LevelScene::kTutorialTag), nullptr) << "the lesson's pointer shows";
    EXPECT_TRUE(GameData::getInstance()->signInDot) << "the sign-in stays due for its button";
}
