/*
 * Pins down the arithmetic of a shift by calling plain functions with plain numbers, so no scene,
 * save or running clock is involved. Many checks are tables of inputs and expected results that
 * sit on both sides of a limit. The rules run from draws and the clock text through coins, stars,
 * success and rewards to the patience of guests. The coin counter is the one rule that is stepped:
 * counterRun feeds each tick's result into the next, and two tests judge the values it passes
 * through.
 */
#include "shift/ShiftRules.h"

#include <gtest/gtest.h>

namespace {

// The draw is scaled over 31 bits, not taken modulo n: 1073741824 is half the range, so of 4
// entries it picks index 2, and one less still picks 1. An empty list gives 0, so the index alone
// does not tell a caller that there is nothing to draw.
TEST(ShiftRules, DrawIndexCoversTheWholeListAndNeverLeavesIt) {
    struct Case {
        int32_t rand;
        int n;
        int index;
    } cases[] = {{0, 4, 0},          {2147483647, 4, 3}, {1073741824, 4, 2},
                 {1073741823, 4, 1}, {2147483647, 1, 0}, {5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(drawIndex(c.rand, c.n), c.index) << c.rand << " of " << c.n;
}

TEST(ShiftRules, ClockText) {
    EXPECT_EQ(clockText(70), "01:10");
    EXPECT_EQ(clockText(30), "00:30");
    EXPECT_EQ(clockText(0), "00:00");
    EXPECT_EQ(clockText(-1), "00:00");
}

// The counter's run from `shown` to `target`, one value per tick.
std::vector<int> counterRun(int shown, int target) {
    std::vector<int> out;
    float step = coinCounterStep(shown, target);
    // The tick may change the step, so both values go into the next call. The guard ends a run
    // that never reports done, and a value is stored before done is checked, so the target itself
    // is in the list.
    for (int guard = 0; guard < 1000; ++guard) {
        CoinTick t = coinCounterTick(shown, step, target);
        shown = t.shown;
        step = t.step;
        out.push_back(shown);
        if (t.done) break;
    }
    return out;
}

TEST(ShiftRules, CoinCounterArrivesExactlyAndNeverOvershoots) {
    // From 7 to 7 still takes one tick, which shows the target and reports done.
    struct Case {
        int from, to;
        size_t maxTicks;
    } cases[] = {{0, 100, 11}, {0, 45, 12}, {0, 3, 3}, {50, 40, 10}, {40, 0, 11}, {7, 7, 1}};
    for (const auto& c : cases) {
        auto values = counterRun(c.from, c.to);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), c.to) << c.from << " -> " << c.to;
        EXPECT_LE(values.size(), c.maxTicks) << c.from << " -> " << c.to;
        for (int v : values) {
            EXPECT_GE(v, std::min(c.from, c.to));
            EXPECT_LE(v, std::max(c.from, c.to));
        }
    }
}

TEST(ShiftRules, CoinCounterMovesAtLeastOneCoinATick) {
    // A tenth of 3 coins is 0.3: the counter still moves by whole coins.
    EXPECT_EQ(counterRun(0, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counterRun(3, 0), (std::vector<int>{2, 1, 0}));
}

TEST(ShiftRules, StarsLightAtTheirShareOfTheGoal) {
    // Stars light at 44, 76 and 95 percent. 11 of 25 and 33 of 75 are exactly 44 percent and must
    // count, and twice the goal still gives three.
    struct Case {
        int shown, target, stars;
    } cases[] = {{44, 100, 1}, {43, 100, 0}, {11, 25, 1},   {10, 25, 0}, {76, 100, 2}, {75, 100, 1},
                 {95, 100, 3}, {94, 100, 2}, {200, 100, 3}, {0, 100, 0}, {33, 75, 1},  {32, 75, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(starsAt(c.shown, c.target), c.stars) << c.shown << " of " << c.target;
}

TEST(ShiftRules, ExactlyFortyFourPercentIsASuccessForEveryGoal) {
    // Every goal whose 44 % is a whole number: that amount passes, one coin less does not.
    for (int goal = 25; goal <= 5000; goal += 25) {
        // 25 * 44 is 1100, so with these steps nothing is lost in the division: goal 25 gives 11,
        // which passes, while 10 fails. The zeros are goals that are met from the start.
        int exact = goal * 44 / 100;
        if (exact * 100 != goal * 44) continue;
        EXPECT_TRUE(shiftSuccessful(exact, goal, 0, 0, 0, 0)) << goal;
        EXPECT_FALSE(shiftSuccessful(exact - 1, goal, 0, 0, 0, 0)) << goal;
    }
}

// Money needs 44 percent of its goal, but hearts and served guests must reach theirs in full: 9 of
// 10 hearts fails although the money is enough.
TEST(ShiftRules, SuccessNeedsEveryGoal) {
    struct Case {
        int money, hearts, served;
        bool ok;
    } cases[] = {{44, 10, 5, true}, {44, 9, 5, false}, {44, 10, 4, false}, {43, 10, 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(shiftSuccessful(c.money, 100, c.hearts, 10, c.served, 5), c.ok)
            << c.money << " " << c.hearts;
}

TEST(ShiftRules, EndScreenSuccessAndPassed) {
    EXPECT_TRUE(closingSuccess(1, 0, 0, 0, 0));
    EXPECT_FALSE(closingSuccess(0, 0, 0, 0, 0));
    EXPECT_FALSE(closingSuccess(3, 9, 10, 0, 0));
    EXPECT_FALSE(closingSuccess(3, 10, 10, 4, 5));
    // A miss on the newest level fails; the same miss on an older level passes.
    EXPECT_FALSE(closingPassed(false, 5, 5));
    EXPECT_TRUE(closingPassed(false, 4, 5));
    EXPECT_TRUE(closingPassed(true, 5, 5));
}

// Coins step by a thirtieth cut toward zero, and 29 coins, which would give 0, step by 1: 59 gives
// 1, 60 gives 2. Hearts round up instead, so 31 gives 2, and no hearts give a step of 0.
TEST(ShiftRules, CountUpStepSizes) {
    struct Case {
        int money, step;
    } cases[] = {{45, 1}, {300, 10}, {29, 1},  {30, 1},   {59, 1},
                 {60, 2}, {0, 1},    {-29, 1}, {-30, -1}, {-90, -3}};
    for (const auto& c : cases) EXPECT_EQ(coinCountStep(c.money), c.step) << c.money;
    struct HeartCase {
        int hearts, step;
    } hearts[] = {{0, 0}, {1, 1}, {30, 1}, {31, 2}, {90, 3}};
    for (const auto& c : hearts) EXPECT_EQ(heartCountStep(c.hearts), c.step) << c.hearts;
}

// Each part pays what is still missing: cash is 1 - best and power is 2 - award, so a best of 1
// with an award of 2 pays nothing.
TEST(ShiftRules, ThreeStarRewardIsPaidOnce) {
    struct Case {
        int best, award, cash, power;
    } cases[] = {{0, 0, 1, 2}, {1, 2, 0, 0}, {0, 2, 1, 0}, {1, 0, 0, 2}, {1, 1, 0, 1}, {-1, 0, 2, 2}};
    for (const auto& c : cases) {
        StarReward r = threeStarReward(c.best, c.award);
        EXPECT_EQ(r.cash, c.cash) << c.best << "," << c.award;
        EXPECT_EQ(r.power, c.power) << c.best << "," << c.award;
    }
}

TEST(ShiftRules, NextStageAndTheStageThatOpens) {
    struct Case {
        int level, stage, nextLevel, nextStage;
    } cases[] = {{1, 1, 1, 2}, {1, 2, 1, 3}, {1, 3, 2, 1}, {195, 3, 196, 1}};
    for (const auto& c : cases) {
        StagePos p = nextStage(c.level, c.stage);
        EXPECT_EQ(p.level, c.nextLevel);
        EXPECT_EQ(p.stage, c.nextStage);
    }
    // stageCount 1 is a fresh save: stage 1-1 is the one that opens the next.
    EXPECT_TRUE(opensNextStage(1, 1, 1));
    // Stages are counted through at three a level, so 2-3 is (2 - 1) * 3 + 3 = 6. A stage opens
    // the next when its number equals the count; 1-1 played again at a count of 2 opens nothing.
    EXPECT_FALSE(opensNextStage(1, 1, 2));
    EXPECT_TRUE(opensNextStage(2, 3, 6));
    EXPECT_TRUE(hasLevelsAhead(0, 195));
    EXPECT_FALSE(hasLevelsAhead(0, 196));
    EXPECT_TRUE(hasLevelsAhead(1, 30));
    EXPECT_FALSE(hasLevelsAhead(1, 31));
}

TEST(ShiftRules, BonusDrawListWeightsEntriesAndDoublesWithEmpties) {
    auto entry = [](int id, int first, int last, int weight, bool available = true) {
        BkModel b;
        b.id = id;
        b.available = available;
        b.values = {3, 65, 7, first, last, weight};
        return b;
    };
    std::vector<std::vector<BkModel>> groups{{entry(101, 1, 10, 2), entry(102, 5, 6, 1)},
                                             {entry(201, 1, 99, 3, false)}};
    auto at5 = bonusDrawList(groups, 5);
    // A number is group * 1000 + place in the group. At 5, entry 0 appears twice for its weight
    // and entry 1 once, followed by as many -1 as there are entries, so half of the draws give no
    // bonus.
    EXPECT_EQ(at5, (std::vector<int>{0, 0, 1, -1, -1, -1}));
    auto at7 = bonusDrawList(groups, 7);
    EXPECT_EQ(at7, (std::vector<int>{0, 0, -1, -1}));
    // At 11 the first group's entries have ended, and 201 is in range but not available. Without
    // entries there are no -1 either.
    EXPECT_TRUE(bonusDrawList(groups, 11).empty());
    EXPECT_EQ(bonusDrawList({{}, {entry(301, 1, 2, 1)}}, 2), (std::vector<int>{1000, -1}));
}

TEST(ShiftRules, GuestPayHeartsAndMoods) {
    struct Pay {
        int type;
        float pay;
    } pays[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 6}, {6, 8}, {7, 8}, {8, 10}, {9, 10}, {99, 200}};
    for (const auto& p : pays) EXPECT_EQ(guestBasePay(p.type), p.pay) << p.type;

    struct Hearts {
        // A heart stands for up to 12 points of patience, rounded up: 37 gives 4, 36 gives 3.
        int patience, hearts;
    } hearts[] = {{60, 5}, {49, 5}, {48, 4}, {37, 4}, {36, 3}, {13, 2}, {12, 1}, {1, 1}, {0, 0}};
    for (const auto& h : hearts) EXPECT_EQ(heartsFor(h.patience), h.hearts) << h.patience;

    struct Mood {
        int patience, mood;
    } moods[] = {{60, 0}, {57, 2}, {42, 2}, {39, 3}, {24, 3}, {21, 4}, {6, 4}, {3, 0}, {58, 0}, {0, 0}};
    for (const auto& m : moods) EXPECT_EQ(waitingMood(m.patience), m.mood) << m.patience;
}

// One snack adds 12 up to a top of 60, but patience 0 stays 0: a guest who has run out is not
// brought back. The moods have limits of their own: 37 is already 2 here, while waitingMood gives
// 3 for 39.
TEST(ShiftRules, SnacksRestorePatienceUpToTheTop) {
    EXPECT_EQ(snackPatience(17, 1), 29);
    EXPECT_EQ(snackPatience(55, 1), 60);
    EXPECT_EQ(snackPatience(0, 3), 0);
    EXPECT_EQ(snackMood(29), 3);
    EXPECT_EQ(snackMood(37), 2);
    EXPECT_EQ(snackMood(17), 4);
    EXPECT_EQ(snackMood(18), 3);
}

} // namespace
