#include "shift/CookingRules.h"

#include <gtest/gtest.h>

namespace {

TEST(CookingRulesTest, RecipeIsTheSameWhateverTheTapOrder) {
    const std::vector<int> want{101, 102, 5001};
    EXPECT_EQ(makeRecipe({101, 102}, 5001), want);
    EXPECT_EQ(makeRecipe({102, 101}, 5001), want);
    // Repeated ingredients stay repeated: a multiset, not a set.
    EXPECT_EQ(makeRecipe({103, 101, 103}, 5002), (std::vector<int>{101, 103, 103, 5002}));
}

TEST(CookingRulesTest, PriceByLevelsShiftLevelAndLength) {
    const std::vector<StationLevel> stations{{101, 0}, {102, 0}, {103, 3}, {104, 5}};
    struct Case {
        std::vector<int> recipe;
        int level;
        float price;
    };
    const Case cases[] = {
        {{101, 102, 5001}, 12, 24},            // the worked example: 10 + 10 + 2 + 2
        {{101, 102, 5001}, 9, 22},             // no ten-level bonus below level 10
        {{101, 102, 5001}, 20, 26},            // two of them at 20
        {{101, 103, 5001}, 1, 10 + 11.5f + 2}, // an upgraded ingredient adds half its level
        {{101, 101, 101, 5001}, 1, 30 + 4},    // each occurrence counts; length 4 -> 4
        {{101, 102, 103, 104, 5001}, 1, 10 + 10 + 11.5f + 12.5f + 4}, // length 5 -> 4
        {{101, 101, 101, 101, 101, 5001}, 1, 50 + 6},                 // length 6 -> 6
        {{101, 101, 101, 101, 101, 101, 5001}, 1, 60 + 6},            // length 7 -> 6
        {{101, 101, 101, 101, 101, 101, 101, 5001}, 1, 70 + 2},       // length 8 -> 2
        {{150, 5001}, 1, 2},                                          // not on the line: no ingredient value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "recipe size " << c.recipe.size() << " level " << c.level);
        EXPECT_FLOAT_EQ(finishFoodPrice(c.recipe, stations, c.level), c.price);
    }
}

TEST(CookingRulesTest, ContrastFindsTheDishOrFails) {
    const std::vector<std::vector<int>> finishVec{{101, 102, 5001}, {101, 103, 5002}, {102, 102, 5001}};
    const std::vector<FinishModel> orders{{1001, 1, true, false, 2}, {1002, 2, false, false, 0}};
    struct Case {
        std::vector<int> recipe;
        int dish;
        bool priced;
    };
    const Case cases[] = {
        {{101, 102, 5001}, 1001, true},         // sold in this stage
        {{101, 103, 5002}, kFailedDish, false}, // listed as unavailable
        {{102, 102, 5001}, 1003, false},        // a real dish the stage does not order: no price
        {{101, 102, 5002}, kFailedDish, false}, // wrong kitchenware
        {{101, 102}, kFailedDish, false},       // no kitchenware at all
        {{101, 5001}, kFailedDish, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dish " << c.dish);
        DishMatch m = contrastDish(c.recipe, finishVec, orders);
        EXPECT_EQ(m.dishId, c.dish);
        EXPECT_EQ(m.priced, c.priced);
    }
}

TEST(CookingRulesTest, BinPenaltiesAndTheirCap) {
    EXPECT_EQ(binTrayPenalty(3), 6);
    EXPECT_EQ(binTrayPenalty(0), 0);
    EXPECT_EQ(binDishPenalty(1001, 24), 3); // floor(3.6)
    EXPECT_EQ(binDishPenalty(1001, 20), 3); // exactly 3.0 stays 3 despite 0.15 not being exact
    EXPECT_EQ(binDishPenalty(1001, 6), 0);
    EXPECT_EQ(binDishPenalty(kFailedDish, 0), 15);
    struct Case {
        int penalty, money, charged;
    };
    const Case cases[] = {{6, 100, 6}, {6, 2, 2}, {3, 2, 2}, {15, 0, 0}, {15, -4, 0}, {0, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.penalty << " with " << c.money);
        EXPECT_EQ(capPenalty(c.penalty, c.money), c.charged);
    }
}

TEST(CookingRulesTest, PaymentAndTipByHearts) {
    struct Case {
        float base, bill;
        int hearts, coins, tip;
    };
    const Case cases[] = {
        {2, 24, 5, 26, 8},                        // type 1, one 24-coin dish, full patience
        {2, 24, 3, 22, 0},                        // ceil(21.2)
        {2, 24, 4, 24, 4},                        // ceil(23.6)
        {2, 24, 1, 17, 0},                        // ceil(16.4)
        {200, 10.5f, 5, 211, 8}, {8, 0, 5, 8, 8}, // nothing billed: the base pay alone
        {6, 30, 0, 21, 0},                        // exactly 21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.base << " + " << c.bill << " at " << c.hearts);
        EXPECT_EQ(guestPayment(c.base, c.bill, c.hearts), c.coins);
        EXPECT_EQ(guestTip(c.hearts), c.tip);
    }
}

TEST(CookingRulesTest, TimesByLevel) {
    struct Case {
        int level;
        float seconds;
    };
    const Case cases[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0.5f}, {0, 4}, {9, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(cookingTime(c.level), c.seconds);
        EXPECT_FLOAT_EQ(restockTime(c.level), c.seconds);
    }
    // 0.02 s ticks fill a 4 s bar in 200 steps.
    EXPECT_FLOAT_EQ(barStep(0.02f, 4), 0.5f);
    EXPECT_FLOAT_EQ(barStep(0.02f, 0.5f), 4);
}

TEST(CookingRulesTest, SeatDelayAndPileLook) {
    EXPECT_FLOAT_EQ(seatReopenDelay(4.99f, 1), 3.99f);
    EXPECT_FLOAT_EQ(seatReopenDelay(4.99f, 2), 3.99f);
    EXPECT_FLOAT_EQ(seatReopenDelay(4.99f, 3), 4.99f);
    const int armature[] = {1, 1, 1, 3, 3, 5};
    for (int h = 0; h <= 5; ++h) EXPECT_EQ(pileArmatureNumber(h), armature[h]) << h;
    EXPECT_EQ(pileTotal(26, 5, 8), 39);
}

TEST(CookingRulesTest, LessonTriggers) {
    struct Case {
        int stock, money, price, level, given;
        bool clip, due;
    };
    const Case cases[] = {
        {0, 30, 30, 1, 0, false, true},  // level 1: first time in the shift
        {0, 30, 30, 1, 1, true, false},  // level 1: never twice in a shift
        {0, 29, 30, 1, 0, false, false}, // cannot afford the restock
        {1, 99, 30, 1, 0, false, false}, // not run out
        {0, 30, 30, 5, 3, true, true},   // above level 1: every time until finished
        {0, 30, 30, 5, 0, false, false}, // finished once ("PPP")
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " stock " << c.stock);
        EXPECT_EQ(phoneLessonDue(c.stock, c.money, c.price, c.level, c.given, c.clip), c.due);
    }
    EXPECT_TRUE(rubbishLessonDue(1, 0, false));
    EXPECT_FALSE(rubbishLessonDue(1, 1, true));
    EXPECT_TRUE(rubbishLessonDue(2, 4, true));
    EXPECT_FALSE(rubbishLessonDue(2, 0, false));
}

TEST(CookingRulesTest, LineLayout) {
    EXPECT_EQ(stationPoint(1), tk::Vec2(69, 614));
    EXPECT_EQ(stationPoint(18), tk::Vec2(582, 449));
    const int z[] = {2, 2, 4, 4, 6, 6, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int slot = 1; slot <= 14; ++slot) EXPECT_EQ(stationZOrder(slot, 0), z[slot - 1]) << slot;
    EXPECT_EQ(stationZOrder(5, 1), 2); // drinks and snacks are always at 2
    EXPECT_EQ(trayPoint(7), tk::Vec2(248, 322));
    auto three = wareStarOffsets(3, 20);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[1].x, 0); // centred on the button
    EXPECT_FLOAT_EQ(three[2].x - three[0].x, 38);
    auto five = wareStarOffsets(5, 20);
    EXPECT_FLOAT_EQ(five[0].x, -38 + 5);
    EXPECT_FLOAT_EQ(five[0].y, -20);
    EXPECT_FLOAT_EQ(five[2].y, -35);
    EXPECT_FLOAT_EQ(five[4].x, 38 - 5);
}

} // namespace
