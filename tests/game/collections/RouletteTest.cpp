/*
 * Tests the prize wheel at two levels. The first tests call the rule functions directly and check
 * weights, prizes, the streak rule, step sizes, the seed and random indices. The fixture tests
 * build a real map scene, open the wheel, step it frame by frame and compare the outcome with
 * money, saved values and achievement progress. Their order is fixed: saved values are written
 * first, then the map is entered, the wheel opened and spun, and payment comes when the popup's
 * collect button is tapped. The lookup helpers search the running scene again on each call,
 * because layers come and go between steps.
 */
#include "../map/MapFixture.h"

#include "collections/RouletteLayer.h"
#include "collections/RouletteRules.h"
#include "collections/RouletteWinLayer.h"
#include "data/AchievementData.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "framework/HintLayer.h"
#include "framework/ScreenRegistry.h"
#include "framework/Utils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// A random index into this list picks the segment, so a segment's chance is its weight divided by
// kRouletteDrawSize. The size check and the per-segment counts together make sure the weights add
// up to that size.
TEST(RouletteRulesTest, TheDrawListHoldsEverySegmentAsOftenAsItsWeight) {
    const std::vector<int> list = rouletteDrawList();
    ASSERT_EQ(list.size(), size_t(kRouletteDrawSize));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    for (int s = 0; s < kRouletteSegments; ++s)
        EXPECT_EQ(std::count(list.begin(), list.end(), s), kRouletteWeights[size_t(s)]) << s;
}

// The table also fixes saveKind per prize type: 0 for a package, 1 for cash, 2 for coins, 3 for
// power, 4 for nothing to pay and -1 for the capacity prize of segment 0. Segments 10 and -1 lie
// outside the wheel and must give an empty prize.
TEST(RouletteRulesTest, PrizesOfEverySegment) {
    struct Case {
        int segment, coins, cash, power, powerMax, saveKind;
        bool package;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, -1, false},   {1, 0, 0, 1, 0, 3, false},    {2, 0, 0, 6, 0, 3, false},
        {3, 200, 0, 0, 0, 2, false},  {4, 1500, 0, 0, 0, 2, false}, {5, 0, 1, 0, 0, 1, false},
        {6, 0, 3, 0, 0, 1, false},    {7, 0, 8, 0, 0, 1, false},    {8, 1000, 2, 2, 0, 0, true},
        {9, 2500, 10, 5, 0, 0, true}, {10, 0, 0, 0, 0, 4, false},   {-1, 0, 0, 0, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        const RoulettePrize p = roulettePrize(c.segment);
        EXPECT_EQ(p.coins, c.coins);
        EXPECT_EQ(p.cash, c.cash);
        EXPECT_EQ(p.power, c.power);
        EXPECT_EQ(p.powerMax, c.powerMax);
        EXPECT_EQ(p.saveKind, c.saveKind);
        EXPECT_EQ(p.package(), c.package);
    }
}

// Segments 3 and 5 are the small results. rouletteResult keeps the run length in the caller's
// streak variable: at nine, another small draw is turned into segment 1 and the streak returns to
// 0.
TEST(RouletteRulesTest, TheTenthSmallResultInARowBecomesSegmentOne) {
    struct Case {
        const char* name;
        std::vector<int> drawn, results;
        int streak;
    };
    // In the third case nine 3s bring the streak to 9, the 8 clears it, and the last 3 starts
    // again at 1. In the fourth, without the reset by the drawn 1, the run of 5s would reach ten
    // and its last entry would be replaced.
    const Case cases[] = {
        {"nine then a tenth", {3, 5, 3, 3, 5, 5, 3, 5, 3, 5}, {3, 5, 3, 3, 5, 5, 3, 5, 3, 1}, 0},
        {"the streak starts again", {3, 5, 3, 3, 5, 5, 3, 5, 3, 5, 3}, {3, 5, 3, 3, 5, 5, 3, 5, 3, 1, 3}, 1},
        {"another segment resets it",
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 8, 3},
         {3, 3, 3, 3, 3, 3, 3, 3, 3, 8, 3},
         1},
        {"a 1 resets it too", {5, 5, 5, 5, 5, 1, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 1, 5, 5, 5, 5, 5}, 5},
        {"big prizes never count", {9, 0, 4}, {9, 0, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The streak has to live outside the inner loop, since each call reads what the previous
        // one left, and inside the outer one so that the cases do not affect each other.
        int32_t streak = 0;
        std::vector<int> results;
        for (int d : c.drawn) results.push_back(rouletteResult(d, streak));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(streak, c.streak);
    }
}

// The wheel as the screen turns it, frame by frame, from every drawn position to every result.
TEST(RouletteRulesTest, TheWheelStopsExactlyOnItsTargetAndSwingsThePointerOnce) {
    // Starts run from 0 to 324 in whole segments. The lowest target is 720, so even the shortest
    // turn covers 396 degrees and passes through each speed phase.
    for (int start = 0; start < 360; start += kRouletteSegmentAngle) {
        for (int result = 0; result < kRouletteSegments; ++result) {
            SCOPED_TRACE(testing::Message() << start << " -> " << result);
            const int target = rouletteTarget(result);
            EXPECT_EQ(target, result * 36 + 720);
            int angle = start, swings = 0, frames = 0;
            // A step of 0 ends the loop, so the rule itself decides when the wheel stands. The
            // limit of 1000 frames turns a wheel that never arrives into a failure instead of a
            // hang.
            while (int step = rouletteStep(angle, target)) {
                ASSERT_LT(++frames, 1000);
                angle += step;
                // The swing is tied to one exact angle, not to a range. It happens once only if
                // the steps land on that angle and do not jump over it, which is why the count is
                // checked for each start and result.
                swings += angle == target - kRoulettePointerLead;
            }
            EXPECT_EQ(angle, target);
            EXPECT_EQ(swings, 1);
        }
    }
    // The phases: 12 while far, then 6, 3, and 1 for the last stretch.
    const std::pair<int, int> steps[] = {{576, 12}, {577, 6}, {648, 6}, {649, 3},
                                         {696, 3},  {697, 1}, {719, 1}};
    // The phases depend on the distance left to 720: 12 from 144 upwards, 6 from 143 to 72, 3 from
    // 71 to 24, and 1 for the last 23 degrees.
    for (const auto& [angle, step] : steps) EXPECT_EQ(rouletteStep(angle, 720), step) << angle;
    EXPECT_EQ(rouletteStep(720, 720), 0);
    EXPECT_EQ(rouletteStep(800, 720), 0); // past it: stops rather than turning on forever
}

TEST(RouletteRulesTest, WindUpSeedAndRandomIndices) {
    // The random value chooses between two wind-ups, two segments (72) below 0.5 and three (108)
    // from 0.5 on. Both are multiples of 36, so the wheel still rests on a segment: 144 becomes
    // 216 or 252.
    const std::pair<double, int> windUps[] = {{0.0, 72}, {0.4999, 72}, {0.5, 108}, {0.99999, 108}};
    for (const auto& [r, turn] : windUps) EXPECT_EQ(rouletteWindUpTarget(144, r), 144 + turn) << r;

    // The seed is the time in milliseconds, built from seconds and microseconds with the remainder
    // dropped: 999 microseconds give 0, and 12 s with 345678 microseconds give 12000 + 345.
    EXPECT_EQ(rouletteSeed(0, 999), 0u);
    EXPECT_EQ(rouletteSeed(12, 345678), 12345u);
    // 1797771600 s (2026-12-20) in milliseconds wraps past 32 bits.
    EXPECT_EQ(rouletteSeed(1797771600, 250000), uint32_t(uint64_t(1797771600) * 1000 + 250));

    // The largest 31-bit random number must still map below 1.0. Otherwise the scaled index could
    // equal the list size and read past its end.
    EXPECT_DOUBLE_EQ(rouletteUnit(0), 0.0);
    EXPECT_LT(rouletteUnit(2147483647), 1.0);
    EXPECT_EQ(rouletteIndex(0.0, 400), 0);
    EXPECT_EQ(rouletteIndex(rouletteUnit(2147483647), 400), 399);
    // A value of exactly 1.0 would give index 10 in a list of 10, so the function has to cap it at
    // 9.
    EXPECT_EQ(rouletteIndex(1.0, 10), 9); // never past the end
}

// The real map of a player past level 4 with the roulette, the hint and the video poll as
// start-up registers them.
class RouletteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerRouletteScreen();
        ScreenRegistry::add(HintLayer::kTag,
                            [](int type) -> tk::RefPtr<tk::Node> { return HintLayer::createHint(type); });
        registered.push_back(RouletteLayer::kTag);
        registered.push_back(HintLayer::kTag);
    }
    void TearDown() override {
        // This hook is static and would outlive the test, so it is cleared before the map is torn
        // down.
        HintLayer::openRoulette = nullptr;
        MapFixture::TearDown();
    }
    // The values are written under their save keys before the map is entered, so the game loads
    // them as it would a stored player. The default power of 15 is the full amount used by the
    // prize cases below.
    LevelScene* enterWith(int money = 0, int cash = 0, int power = 15) {
        setKey("DDD", money);
        setKey("EEE", cash);
        setKey("FFF", power);
        milestonePaid(5);
        return enter(5);
    }
    static tk::Node* scene() { return tk::Director::getInstance()->getRunningScene(); }
    // Returns null when there is no scene or no wheel, so tests can use it both to fetch the wheel
    // and to check that it has gone.
    static RouletteLayer* roulette() {
        return scene() ? scene()->getChildByTag<RouletteLayer>(RouletteLayer::kTag) : nullptr;
    }
    static RouletteWinLayer* win() {
        RouletteLayer* r = roulette();
        return r ? r->getChildByTag<RouletteWinLayer>(RouletteLayer::kWinTag) : nullptr;
    }
    RouletteLayer* openByVideo() {
        // The flag stands for a watched video whose reward is still due. Opening the wheel clears
        // it, so each call opens one wheel.
        GameData::getInstance()->videoRewardPending = true;
        run(1.0); // the poll, the slide in and the bounce
        return roulette();
    }
    // Taps spin with every draw-list entry set to `segment`, then waits for the prize popup.
    RouletteWinLayer* spinTo(RouletteLayer* r, int segment) {
        // With the same segment in each entry, the random index no longer matters. The streak rule
        // still applies, so the result can differ from the requested segment.
        std::fill(r->drawList().begin(), r->drawList().end(), segment);
        tap(itemWithTag(r, RouletteLayer::kSpin));
        // Waits at most 600 frames. If no popup appears, the function returns null and the
        // caller's assertion reports it.
        for (int i = 0; i < 60 * 10 && !win(); ++i) frame();
        run(0.5); // slid in
        return win();
    }
    void collect() {
        RouletteWinLayer* w = win();
        // A failed assertion here leaves only this helper, not the test that called it, so the
        // callers check the balances afterwards.
        ASSERT_NE(w, nullptr);
        tap(itemWithTag(w, RouletteWinLayer::kCollect));
        run(1.0); // the popup up, then the wheel away
    }
    // Reads the stored value and not the one in memory, so a prize that was credited but not saved
    // is noticed.
    static int saved(const char* key) { return ConfigXml::getProp("ABCD", key); }
    // Returns -1 for an unknown id, which cannot be confused with a record that stands at 0.
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }
    // Finds nodes by the picture they show, for icons that the tests have no tag or accessor for.
    static std::vector<tk::Node*> withImage(tk::Node* root, const std::string& image) {
        std::vector<tk::Node*> out;
        for (auto* n : all<tk::Node>(root))
            if (imageOf(n) == image) out.push_back(n);
        return out;
    }
    int played(const std::string& file) const {
        auto e = effectsPlayed();
        return int(std::count(e.begin(), e.end(), file));
    }
};

} // namespace

// The price must be taken together with the opening of a wheel. The first half pays 500 of 600
// coins and gets one. The second half tries again while that wheel is up and must lose nothing.
TEST_F(RouletteTest, TheHintCoinSpinPaysFiveHundredOnlyForAWheelThatOpens) {
    GameData* gd = GameData::getInstance();
    LevelScene* m = enterWith(600);
    ASSERT_NE(m, nullptr);
    tk::MenuItem* freeSpin = nullptr;
    for (auto* it : all<tk::MenuItem>(m))
        if (imageOf(it) == "level_mf.png") freeSpin = it;
    tap(freeSpin);
    run(0.5);
    auto* hint = scene()->getChildByTag<HintLayer>(HintLayer::kTag);
    ASSERT_NE(hint, nullptr);
    // Taken before the tap so the check measures the increase. Record 5 grows by the coins spent,
    // here 500.
    const int spent = progress(5);
    tap(itemWithTag(hint, 100));
    EXPECT_EQ(gd->money, 100u);
    EXPECT_EQ(progress(5), spent + 500);
    RouletteLayer* r = roulette();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getLocalZOrder(), RouletteLayer::kZ);
    run(0.5);
    EXPECT_EQ(scene()->getChildByTag(HintLayer::kTag), nullptr);

    // A second hint while that wheel is up (it swallows taps, so pressed directly): nothing paid.
    gd->money = 600;
    auto again = HintLayer::createHint(HINT_FREE_SPIN);
    scene()->addChild(again, HintLayer::kZ, HintLayer::kTag);
    run(0.5);
    again->menuCallback(itemWithTag(again, 100));
    EXPECT_EQ(gd->money, 600u);
    EXPECT_EQ(progress(5), spent + 500);
    // The refused hint stays on screen, while the accepted one above had left after half a second.
    EXPECT_EQ(scene()->getChildByTag(HintLayer::kTag), again.get());
    size_t wheels = 0;
    // Each comparison adds 0 or 1, so the sum is the number of wheels in the scene. A lookup by
    // tag would return a single node and hide a second wheel.
    for (auto& c : scene()->getChildren()) wheels += c->getTag() == RouletteLayer::kTag;
    EXPECT_EQ(wheels, 1u);
}

TEST_F(RouletteTest, TheWheelOpensWithItsPrizeListAndAShuffledWeightedDraw) {
    enterWith();
    RouletteLayer* r = openByVideo();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getLocalZOrder(), 100);
    EXPECT_FALSE(GameData::getInstance()->videoRewardPending);
    // The starting angle is random but must be a whole segment below 360, because the target
    // angles are also multiples of 36 and the steps have to end exactly on them.
    EXPECT_EQ(r->angle() % 36, 0);
    EXPECT_LT(r->angle(), 360);
    EXPECT_FLOAT_EQ(r->wheel()->getRotation(), float(r->angle()));
    EXPECT_EQ(imageOf(r->wheel()), "xyzp_1.png");
    EXPECT_EQ(imageOf(r->pointer()), "xyzp_sjx_01.png");

    std::vector<int> sorted = r->drawList();
    EXPECT_NE(sorted, rouletteDrawList()); // shuffled
    // Sorting a copy undoes the shuffle without touching the wheel's own list. If it then equals
    // the rule list, shuffling has neither lost nor doubled an entry, and the weights still hold.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, rouletteDrawList());

    std::vector<std::string> texts;
    for (auto* l : all<tk::Label>(r)) texts.push_back(l->getString());
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), ReadJson::getInstance()->getStringByKey("xyzp_jlsm_1"));
    EXPECT_EQ(texts.back(), ReadJson::getInstance()->getStringByKey("xyzp_jlsm_10"));
    EXPECT_FALSE(texts.front().empty());
    // No close button: the spin is the only one.
    std::vector<int> tags;
    for (auto* it : all<tk::MenuItem>(r)) tags.push_back(it->getTag());
    EXPECT_EQ(tags, std::vector<int>{RouletteLayer::kSpin});
    // The wheel takes every touch.
    const int power = GameData::getInstance()->power;
    tapAt({320, 100});
    EXPECT_EQ(GameData::getInstance()->power, power);
}

// Follows one spin through its stages: wind-up with blurred pictures, the result becoming known,
// the slow-down to the target, a short pause and then the popup. Segment 7 is forced, so the
// target is 7 * 36 + 720 = 972.
TEST_F(RouletteTest, OneSpinWindsUpBlursAndSettlesOnTheDrawnSegment) {
    enterWith();
    RouletteLayer* r = openByVideo();
    ASSERT_NE(r, nullptr);
    std::fill(r->drawList().begin(), r->drawList().end(), 7);
    // Read before the tap, because the length of the wind-up is measured from the resting angle.
    const int start = r->angle();
    tap(itemWithTag(r, RouletteLayer::kSpin));
    EXPECT_FALSE(r->spinMenu()->isEnabled());
    const int turn = r->windUpTarget() - start;
    EXPECT_TRUE(turn == 72 || turn == 108) << turn;
    EXPECT_NE(SoundData::getInstance()->loopSlots[SoundData::kRouletteSlot], 0u);
    EXPECT_EQ(played("mp3/sound_zpzd.mp3"), 1);
    // A second tap on the disabled button spins nothing.
    r->menuCallback(itemWithTag(r, RouletteLayer::kSpin));
    EXPECT_EQ(r->windUpTarget() - start, turn);

    // 6 degrees a frame up to the wind-up target.
    const int before = r->angle();
    frame();
    // The wind-up adds 6 degrees a frame and is cut off at its target. A turn of 72 takes 12
    // frames and one of 108 takes 18.
    EXPECT_EQ(r->angle(), std::min(before + 6, r->windUpTarget()));
    std::set<std::string> blurFrames;
    // The result stays negative during the wind-up, so this loop covers just that stage and
    // collects the pictures shown in it. Both blur pictures must turn up, and the sharp one must
    // be back once the result is set.
    while (r->result() < 0) {
        frame();
        blurFrames.insert(imageOf(r->wheel()));
        ASSERT_LT(r->angle(), 400);
    }
    EXPECT_TRUE(blurFrames.count("xyzp_2.png") && blurFrames.count("xyzp_3.png"));
    EXPECT_EQ(r->result(), 7);
    EXPECT_EQ(r->target(), 7 * 36 + 720);
    EXPECT_EQ(imageOf(r->wheel()), "xyzp_1.png");

    // The angle is compared after each frame, so a step that jumps past the target fails at once
    // instead of looping on.
    while (r->angle() != r->target()) {
        frame();
        ASSERT_LE(r->angle(), r->target());
    }
    EXPECT_FLOAT_EQ(r->wheel()->getRotation(), float(r->target()));
    EXPECT_EQ(r->pointerEnds(), 1);
    // The looping sound is released on the frame after the wheel has reached its target, which is
    // why one more frame runs before its slot is checked.
    frame();
    EXPECT_EQ(SoundData::getInstance()->loopSlots[SoundData::kRouletteSlot], 0u);
    // The popup follows the stop after a pause: it is not there after 0.4 s more and must be there
    // after 0.6 s. During that time the wheel and pointer must not move again.
    run(0.4);
    EXPECT_EQ(win(), nullptr);
    run(0.2);
    ASSERT_NE(win(), nullptr);
    EXPECT_EQ(win()->segment(), 7);
    EXPECT_EQ(win()->getLocalZOrder(), RouletteLayer::kWinZ);
    EXPECT_EQ(r->angle(), r->target());
    EXPECT_EQ(r->pointerEnds(), 1);
    EXPECT_EQ(imageOf(r->pointer()), "xyzp_sjx_28.png");
}

TEST_F(RouletteTest, CollectingPaysThePrizeSavesItAndClosesTheWheel) {
    struct Case {
        int segment;
        uint32_t money, cash;
        int power, powerMax;
        int coinsEarned, cashEarned;
        // The map compares keys by pointer, not by text. That is enough here because the entries
        // are only walked through and never looked up.
        std::map<const char*, int> keys; // saved values after collecting
    };
    // Start: 100 coins, 5 cash, full power (15 of 15, so the power clock stands still), all saved.
    const Case cases[] = {
        {0, 100, 5, 15, 16, 0, 0, {{"GGG", 16}, {"DDD", 100}}},
        {2, 100, 5, 21, 15, 0, 0, {{"FFF", 21}, {"GGG", 15}}},
        {4, 1600, 5, 15, 15, 1500, 0, {{"DDD", 1600}, {"FFF", 15}}},
        {7, 100, 13, 15, 15, 0, 8, {{"EEE", 13}, {"DDD", 100}}},
        {9, 2600, 15, 20, 15, 0, 0, {{"DDD", 2600}, {"EEE", 15}, {"FFF", 20}, {"GGG", 15}}},
    };
    enterWith();
    GameData* gd = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        // The cases share one map, so memory and save are both put back to the starting values.
        // Otherwise the previous prize would show up in the next case.
        gd->money = 100, gd->cash = 5, gd->power = 15, gd->powerMax = 15;
        gd->saveData(GAME_DATA_ALL);
        // Achievement progress is not reset between cases, so each one compares with the numbers
        // it started from.
        const int spins = progress(2), coins = progress(6), cash = progress(8);
        RouletteLayer* r = openByVideo();
        ASSERT_NE(r, nullptr);
        RouletteWinLayer* w = spinTo(r, c.segment);
        ASSERT_NE(w, nullptr);
        // Nothing is paid before the collect button.
        EXPECT_EQ(gd->money, 100u);
        EXPECT_EQ(gd->powerMax, 15);
        EXPECT_GE(played("mp3/sound_tgxx.mp3"), 1);
        collect();
        EXPECT_EQ(gd->money, c.money);
        EXPECT_EQ(gd->cash, c.cash);
        EXPECT_EQ(gd->power, c.power);
        EXPECT_EQ(gd->powerMax, c.powerMax);
        for (const auto& [key, value] : c.keys) EXPECT_EQ(saved(key), value) << key;
        // Record 2 counts spins of the wheel and rises by one for each prize collected from it.
        EXPECT_EQ(progress(2), spins + 1);
        EXPECT_EQ(progress(6), coins + c.coinsEarned);
        EXPECT_EQ(progress(8), cash + c.cashEarned);
        EXPECT_EQ(roulette(), nullptr);
        // The map is usable again.
        EXPECT_NE(map(), nullptr);
    }
}

// The streak rule as the screen applies it. The streak is set to 9 and a 3 is drawn, so the wheel
// must turn to segment 1 at 36 + 720 = 756. It then pays 1 power (3 becomes 4) and none of the 200
// coins that segment 3 would give.
TEST_F(RouletteTest, TheTenthSmallResultOnTheWheelPaysOnePower) {
    enterWith(0, 0, 3);
    GameData* gd = GameData::getInstance();
    gd->rouletteMissStreak = 9;
    RouletteLayer* r = openByVideo();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(spinTo(r, 3), nullptr);
    EXPECT_EQ(r->result(), 1);
    EXPECT_EQ(r->target(), 36 + 720);
    EXPECT_EQ(gd->rouletteMissStreak, 0);
    EXPECT_EQ(win()->segment(), 1);
    collect();
    EXPECT_EQ(gd->power, 4);
    EXPECT_EQ(gd->money, 0u);
    EXPECT_EQ(saved("FFF"), 4);
}

TEST_F(RouletteTest, PrizeLinesOfSingleAmountsAndPackages) {
    enterWith();
    // The amounts share one row at height 655. Comparing a label's height with it separates them
    // from the popup's other texts.
    const float y = Utils::setAbsolutePos(320, 655).y;
    auto open = [&](int segment) {
        auto w = RouletteWinLayer::create();
        // With false the popup does not belong to a wheel, so it can be opened directly on the
        // scene to look at its layout.
        w->initSkin(segment, false);
        scene()->addChild(w, 50);
        run(0.5);
        return w;
    };
    auto labelsOf = [&](tk::Node* w) {
        std::vector<tk::Label*> out;
        for (auto* l : all<tk::Label>(w))
            if (std::abs(l->getPositionY() - y) < 1) out.push_back(l);
        return out;
    };
    {
        auto w = open(0);
        // The capacity prize is shown with pictures alone, so the amount row stays empty.
        EXPECT_TRUE(labelsOf(w).empty());
        EXPECT_EQ(withImage(w, "xyzp_jl_logo_tlsx.png").size(), 1u);
        EXPECT_EQ(withImage(w, "xyzp_indx_0.png").size(), 1u);
        w->removeFromParent();
    }
    {
        // Amount and icon as a pair centred on the middle, 10 apart.
        auto w = open(4);
        auto labels = labelsOf(w);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), "1500");
        auto icons = withImage(w, "closing_win_ui_coin.png");
        ASSERT_EQ(icons.size(), 1u);
        const tk::Rect a = labels[0]->getBoundingBox(), b = icons[0]->getBoundingBox();
        EXPECT_NEAR(b.getMinX() - a.getMaxX(), 10, 0.5);
        // Half the sum of the outer edges is the middle of the whole pair. Centring only the label
        // or only the icon would fail here.
        EXPECT_NEAR((a.getMinX() + b.getMaxX()) / 2, Utils::setAbsolutePos(320, 0).x, 0.5);
        w->removeFromParent();
    }
    {
        // Three icons at their places, each amount ending 5 left of its icon.
        auto w = open(9);
        const std::pair<const char*, std::string> parts[] = {
            {"closing_win_ui_coin.png", "2500"}, {"closing_win_ui_cash.png", "10"}, {"ui_power.png", "5"}};
        const float xs[] = {240, 400, 510};
        auto labels = labelsOf(w);
        ASSERT_EQ(labels.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            auto icons = withImage(w, parts[i].first);
            ASSERT_EQ(icons.size(), 1u) << parts[i].first;
            EXPECT_NEAR(icons[0]->getPositionX(), Utils::setAbsolutePos(xs[i], 0).x, 0.5);
            EXPECT_EQ(labels[i]->getString(), parts[i].second);
            EXPECT_NEAR(icons[0]->getBoundingBox().getMinX() - labels[i]->getBoundingBox().getMaxX(), 5, 0.5);
        }
        // Not from a wheel: collecting pays and leaves, with no spin counted.
        const int spins = progress(2);
        tap(itemWithTag(w, RouletteWinLayer::kCollect));
        run(0.5);
        // The money began at 0, so exactly 2500 also shows that the popups removed earlier without
        // a tap on collect paid nothing.
        EXPECT_EQ(GameData::getInstance()->money, 2500u);
        EXPECT_EQ(progress(2), spins);
        EXPECT_EQ(w->getParent(), nullptr);
    }
}
