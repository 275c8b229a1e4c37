/*
 * Holds the authored levels to the rules in LevelRules and pins the numbers behind those rules.
 * One test runs the check over the real tables and expects exactly the known exceptions in
 * kGivenApart; others compare chosen stages and results of the shift model with fixed values. The
 * BrokenStage tests then change a private copy of the tables and look at the faults that were not
 * there before. Both uses of kGivenApart compare whole messages, so rewording a fault or changing
 * a listed goal means updating that list too.
 */
#include "data/LevelRules.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

const ContentTables& tables() {
    return ContentTables::get();
}

// Given rows the authored levels keep although they break a rule: some ask more than the model of a
// 70-second shift seats (they need the encyclopedia start bonus or overtime), and the given goals of
// levels 100 and 195 and of event level 30 stand well above the authored line around them, which
// follows what the built-in players reach.
const std::vector<std::string> kGivenApart = {
    // the tutorial stage's coin goal is small, the next level's is given much higher
    "normal 2-1: coin goal jumps from 100 to 245",
    "normal 100-1: coin goal jumps from 1056 to 2205",
    "normal 100-2: coin goal jumps from 1067 to 2525",
    "normal 100-3: served goal 19 above seat capacity 18",
    "normal 100-3: coin goal jumps from 1000 to 2577",
    "normal 101-1: coin goal jumps from 2205 to 1056",
    "normal 101-2: coin goal jumps from 2525 to 1067",
    "normal 101-3: coin goal jumps from 2577 to 1005",
    "normal 195-1: coin goal jumps from 1174 to 3128",
    "normal 195-2: coin goal jumps from 1226 to 2986",
    "normal 195-3: coin goal jumps from 1198 to 3462",
    "event 30-1: coin goal jumps from 1020 to 1603",
    "event 30-2: heart goal 88 above 80",
    "event 30-2: coin goal jumps from 975 to 1894",
    "event 30-3: served goal 18 above seat capacity 16",
    "event 30-3: coin goal jumps from 1024 to 1694",
};

// Whole vectors are compared, so the order of the faults counts, and an exception that no longer
// breaks its rule fails the test just as a new fault does.
TEST(LevelRules, AuthoredLevelsKeepEveryRule) {
    std::vector<std::string> broken = LevelRules::check(tables());
    EXPECT_EQ(broken, kGivenApart);
}

// Mode 0 is a normal level and mode 1 an event level. A row may leave out part of a stage: coins
// of -1 skips all three goals, as for level 50, and an empty dish list skips the dishes, as for
// level 100. A goal of 0 is still compared, so it states that the stage has no such goal.
TEST(LevelRules, GivenRowsHoldExactly) {
    struct Row {
        int mode, level, stage, coins, hearts, served;
        std::vector<int> dishes; // empty: not given
    } rows[] = {
        {0, 1, 1, 100, 0, 0, {1}},
        {0, 1, 2, 241, 29, 0, {2, 1}},
        {0, 1, 3, 248, 0, 7, {2, 1}},
        {0, 2, 1, 245, 0, 0, {3, 1}},
        {0, 2, 2, 269, 30, 0, {3, 2}},
        {0, 2, 3, 261, 0, 7, {3, 2, 1}},
        {0, 10, 1, 476, 0, 0, {9, 7, 5, 3}},
        {0, 10, 2, 482, 50, 0, {8, 6, 4, 2}},
        {0, 10, 3, 495, 0, 11, {9, 8, 7, 6, 5}},
        {0, 50, 1, -1, -1, -1, {41, 39, 37, 35, 33, 31}},
        {0, 50, 2, -1, -1, -1, {40, 38, 36, 34, 32, 30}},
        {0, 50, 3, -1, -1, -1, {41, 40, 39, 38, 36}},
        {0, 100, 1, 2205, 0, 0, {}},
        {0, 100, 2, 2525, 90, 0, {}},
        {0, 100, 3, 2577, 0, 19, {}},
        {0, 195, 1, 3128, 0, 0, {144, 142, 140, 138, 136}},
        {0, 195, 2, 2986, 83, 0, {143, 141, 139, 137, 135}},
        {0, 195, 3, 3462, 0, 19, {144, 143, 142, 141, 140}},
        {1, 1, 1, 191, 0, 0, {86}},
        {1, 1, 2, 231, 26, 0, {87, 86}},
        {1, 1, 3, 218, 0, 7, {87, 86}},
        {1, 30, 1, 1603, 0, 0, {102, 100, 98, 96, 94}},
        {1, 30, 2, 1894, 88, 0, {101, 99, 97, 95, 93}},
        {1, 30, 3, 1694, 0, 18, {102, 101, 100, 99, 98}},
    };
    for (const Row& r : rows) {
        // Level and stage are passed as the 1-based numbers players see. A missing stage has to
        // end the test here, because the pointer is dereferenced below.
        const ContentTables::Stage* s = tables().stage(r.mode, r.level, r.stage);
        ASSERT_NE(s, nullptr);
        std::string where =
            (r.mode ? "event " : "normal ") + std::to_string(r.level) + "-" + std::to_string(r.stage);
        if (r.coins >= 0) {
            EXPECT_EQ(s->coins, r.coins) << where;
            EXPECT_EQ(s->hearts, r.hearts) << where;
            EXPECT_EQ(s->served, r.served) << where;
        }
        if (!r.dishes.empty()) {
            // The order of the dishes is part of the comparison: {2, 1} does not match {1, 2}.
            EXPECT_EQ(s->dishes, r.dishes) << where;
        }
    }
}

TEST(LevelRules, ShiftModel) {
    struct {
        int mode, level, stage, capacity;
    } seats[] = {{0, 1, 1, 7},    {0, 1, 2, 15}, {0, 100, 3, 18},
                 {0, 195, 1, 23}, {1, 1, 1, 15}, {1, 30, 3, 16}};
    // Two of these capacities explain entries in kGivenApart: level 100-3 seats 18 but asks for 19
    // served, and event 30-3 seats 16 but asks for 18.
    for (auto c : seats) EXPECT_EQ(LevelRules::seatCapacity(c.mode, c.level, c.stage), c.capacity) << c.level;
    // two plain ingredients on level 12 with one tool: 10 + 10 + 2 + 2
    ContentTables::Dish two{1, 1, 1, {101, 102}};
    EXPECT_EQ(LevelRules::dishPrice(two, 12), 24);
    ContentTables::Dish five{2, 1, 1, {101, 102, 103, 104, 105}};
    EXPECT_EQ(LevelRules::dishPrice(five, 9), 56);
    // the first tutorial shift sells no drinks: base pay 420 / 155, dish 22, tip 8
    EXPECT_NEAR(LevelRules::coinsPerGuest(0, 1, 1, tables()), 420.0 / 155 + 22 + 8, 1e-9);
    // stage 2 adds the owned drink and snack (5 + 5 over five draws)
    EXPECT_NEAR(LevelRules::coinsPerGuest(0, 1, 2, tables()), 420.0 / 155 + 22 + 8 + 2, 1e-9);
    // Event levels are placed on a longer scale. Six times the level does not fit both values: 6 x
    // 30 is 180, but 6 x 33 would be 198, not 195.
    EXPECT_EQ(LevelRules::progressLevel(1, 30), 180);
    EXPECT_EQ(LevelRules::progressLevel(1, 33), 195);
}

// The tables with one stage changed.
struct BrokenStage : ::testing::Test {
    // A full copy, since tables() returns a reference to the shared tables that other tests read.
    ContentTables t = tables();
    // Turns the 1-based level and stage into vector indexes. There is no range check, so the stage
    // must exist; any mode other than 0 picks the event levels.
    ContentTables::Stage& stage(int mode, int level, int s) {
        return (mode == 0 ? t.normalStages : t.eventStages)[size_t(level - 1)][size_t(s - 1)];
    }
    // Checks the whole changed copy, not just the changed stage, so side effects on neighbouring
    // levels show up as well. Known exceptions are filtered out by their exact text; one that
    // disappears goes unnoticed here.
    std::vector<std::string> newFaults() {
        std::vector<std::string> out;
        for (const std::string& f : LevelRules::check(t))
            if (std::find(kGivenApart.begin(), kGivenApart.end(), f) == kGivenApart.end()) out.push_back(f);
        return out;
    }
};

// Each change must give exactly the listed faults, in order. One edit can break several rules:
// leaving dish 4 out of normal 3-1 is reported for that stage and again for the whole mode, as no
// other stage introduces it. Seven dishes on 65-1 exceed the dish limit, while six on 150-1 break
// just the ingredient limit. The served goal of 16 and the heart goal of 76 lie one above their
// bounds.
TEST_F(BrokenStage, EachRuleIsEnforced) {
    struct Case {
        std::function<void(BrokenStage&)> change;
        std::vector<std::string> faults;
    } cases[] = {
        {[](BrokenStage& b) { b.stage(0, 3, 1).dishes.push_back(86); },
         {"normal 3-1: dish 86 is of the other family"}},
        {[](BrokenStage& b) { b.stage(1, 3, 1).dishes.push_back(1); },
         {"event 3-1: dish 1 is of the other family"}},
        {[](BrokenStage& b) { b.stage(0, 3, 1).dishes.push_back(6); },
         {"normal 3-1: dish 6 unlocks only at 16"}},
        {[](BrokenStage& b) { b.stage(0, 3, 1).dishes = {2}; },
         {"normal 3-1: does not order dish 4 which it introduces", "normal: dish 4 is never introduced"}},
        {[](BrokenStage& b) { b.stage(0, 9, 1).dishes.push_back(9); }, {"normal 9-1: dish 9 twice"}},
        {[](BrokenStage& b) { b.stage(0, 65, 1).dishes = {51, 50, 49, 48, 47, 46, 45}; },
         {"normal 65-1: orders 7 dishes", "normal 65-1: needs 18 ingredients"}},
        {[](BrokenStage& b) { b.stage(0, 150, 1).dishes = {122, 120, 119, 117, 111, 110}; },
         {"normal 150-1: needs 18 ingredients"}},
        {[](BrokenStage& b) {
             // Five dishes pass the dish limit, yet together they exceed the ingredient and the
             // kitchenware limits, which are reported separately.
             b.stage(0, 150, 2).dishes = {113, 118, 119, 120, 103};
         },
         {"normal 150-2: needs 17 ingredients", "normal 150-2: needs 5 kitchenware items"}},
        {[](BrokenStage& b) { b.stage(0, 20, 1).hearts = 10; },
         {"normal 20-1: goals: coins always, hearts in stage 2, served in 3"}},
        {[](BrokenStage& b) { b.stage(0, 20, 3).served = 0; },
         {"normal 20-3: goals: coins always, hearts in stage 2, served in 3"}},
        {[](BrokenStage& b) { b.stage(0, 20, 3).served = 16; },
         {"normal 20-3: served goal 16 above seat capacity 15"}},
        {[](BrokenStage& b) { b.stage(1, 5, 2).hearts = 76; }, {"event 5-2: heart goal 76 above 75"}},
    };
    for (const Case& c : cases) {
        // Starts again from the authored tables, otherwise the faults of earlier cases would pile
        // up.
        t = tables();
        c.change(*this);
        EXPECT_EQ(newFaults(), c.faults);
    }
}

// One goal of 5000 gives three faults: it cannot be reached, it jumps up from level 39, and level
// 41 jumps back down from it, because each goal is compared with the same stage one level earlier.
// Three stars need 4750 coins, which is 95% of 5000.
TEST_F(BrokenStage, UnreachableAndJumpingCoinGoals) {
    stage(0, 40, 1).coins = 5000;
    std::vector<std::string> faults = newFaults();
    ASSERT_EQ(faults.size(), 3u);
    // rfind with position 0 tests for a prefix; the rest of the message holds numbers that move
    // with the model and the neighbouring levels.
    EXPECT_EQ(faults[0].rfind("normal 40-1: three stars need 4750 coins, a shift earns at most", 0), 0u)
        << faults[0];
    EXPECT_EQ(faults[1].rfind("normal 40-1: coin goal jumps from", 0), 0u) << faults[1];
    EXPECT_EQ(faults[2].rfind("normal 41-1: coin goal jumps from 5000", 0), 0u) << faults[2];
}

} // namespace
