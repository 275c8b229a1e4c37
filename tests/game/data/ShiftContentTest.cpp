/*
 * Checks how a shift is put together from the content tables and the saved properties.
 * initNeedFood picks the dishes for a level and stage, and initNeedOther turns them, with the
 * recipe, upgrade and ingredient lists, into ingredient buttons, cooking tools, and drinks and
 * snacks. guestTickets builds the shuffled guest list separately. Most expectations are fixed
 * numbers from the real tables, so a change to the content has to be matched here.
 */
#include "data/ShiftContent.h"
#include "MapPropStore.h"
#include "data/UpgradeTables.h"
#include "engine/platform/Device.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const ContentTables& tables() {
    return ContentTables::get();
}

// A fresh save: recipes, ingredients and upgrade records as the load builds them.
struct FreshSave : ::testing::Test {
    // The save must stay declared first. Members are initialised in declaration order, and the
    // ingredient and upgrade lists below read from it while they are built.
    MapPropStore save;
    std::vector<std::vector<int>> finishVec = ShiftContent::initFinishVec(tables());
    std::vector<Food> upFoodVec = ShiftContent::initUpFoodVec(59, save, keyText);
    std::vector<std::vector<UpgradeKitchen>> upgradeVec =
        UpgradeTables::initUpgradeVec(1, save, keyText, tables());
    // The device is a shared instance, so messages from an earlier test would otherwise be counted
    // in this one.
    void SetUp() override { tk::Device::getInstance().clearMessageBoxes(); }
};

TEST_F(FreshSave, FirstTutorialShift) {
    auto levelFoodVec = ShiftContent::initNeedFood(0, 1, 1, 1, 1, save, tables());
    ASSERT_EQ(levelFoodVec.size(), 1u);
    EXPECT_EQ(levelFoodVec[0].dishId, 1001);
    EXPECT_EQ(levelFoodVec[0].kitchenware, 1);
    EXPECT_TRUE(levelFoodVec[0].available);
    EXPECT_TRUE(levelFoodVec[0].isNew);
    EXPECT_EQ(levelFoodVec[0].introState, 2);

    auto other = ShiftContent::initNeedOther(levelFoodVec, true, finishVec, upgradeVec, upFoodVec);
    // With true as the second argument, no drink or snack is asked for, although a new save
    // already owns one of each.
    EXPECT_EQ(other.needFoodVec, (std::vector<int>{0, 0, 0, 0, 0}));
    ASSERT_EQ(other.foodBtnVec.size(), 2u);
    EXPECT_EQ(other.foodBtnVec[0].id, 101);
    EXPECT_EQ(other.foodBtnVec[0].slot, 1);
    EXPECT_EQ(other.foodBtnVec[1].id, 102);
    EXPECT_EQ(other.foodBtnVec[1].slot, 2);
    // The recipe of dish 1001 is 101, 102, 5001. Its ingredients become the two buttons, with
    // slots counted from 1, and the tool number goes to the cooking menu.
    EXPECT_EQ(other.cookMenuVec, (std::vector<int>{5001}));
    EXPECT_TRUE(tk::Device::getInstance().messageBoxes().empty());

    tk::Random random;
    auto tickets = ShiftContent::guestTickets(1, random, tables());
    EXPECT_EQ(tickets.size(), 155u);
    // Of the 155 tickets, 50 are for guest 1 and 25 for guest 4, which leaves 80 for other numbers
    // below 4.
    EXPECT_EQ(std::count(tickets.begin(), tickets.end(), 1), 50);
    EXPECT_EQ(std::count(tickets.begin(), tickets.end(), 4), 25);
    EXPECT_EQ(*std::max_element(tickets.begin(), tickets.end()), 4);
}

TEST_F(FreshSave, LaterShiftsSellTheOwnedDrinkAndSnack) {
    auto levelFoodVec = ShiftContent::initNeedFood(0, 1, 2, 2, 1, save, tables());
    auto other = ShiftContent::initNeedOther(levelFoodVec, false, finishVec, upgradeVec, upFoodVec);
    // The numbers are the drink and snack that initUpgradeVec gives a new game; the unused places
    // stay 0.
    EXPECT_EQ(other.needFoodVec, (std::vector<int>{2001, 2501, 0, 0, 0}));
    // dishes 2 and 1: 101 102 103 on one tool
    ASSERT_EQ(other.foodBtnVec.size(), 3u);
    EXPECT_EQ(other.foodBtnVec[2].id, 103);
    EXPECT_EQ(other.foodBtnVec[2].slot, 3);
}

TEST_F(FreshSave, IngredientStationsCarryTheirUpgradeLevel) {
    save.values["NNN_102"] = "4";
    // The fixture built this list from the empty save, so it has to be built again to pick up the
    // level stored just above.
    upFoodVec = ShiftContent::initUpFoodVec(59, save, keyText);
    EXPECT_FLOAT_EQ(upFoodVec[1].price, 12.0f);
    EXPECT_EQ(upFoodVec[1].image, "food_102.png");
    // keyText puts the text key in brackets, so the test checks which key is looked up without
    // depending on any translation.
    EXPECT_EQ(upFoodVec[1].name, "[scsj_sc_102]");
    auto other = ShiftContent::initNeedOther(ShiftContent::initNeedFood(0, 1, 1, 1, 1, save, tables()), true,
                                             finishVec, upgradeVec, upFoodVec);
    EXPECT_EQ(other.foodBtnVec[1].level, 4);
    EXPECT_EQ(other.foodBtnVec[1].slot, 2);
}

TEST_F(FreshSave, TooMuchContentIsReportedAndTheLineStillBuilt) {
    // fourteen dishes of six tools and more than fourteen ingredients
    std::vector<FinishModel> many;
    for (int n : {26, 27, 37, 38, 40, 41, 43, 46, 52, 64, 65, 70, 86, 113})
        many.push_back({1000 + n, 0, true, false, 2});
    auto other = ShiftContent::initNeedOther(many, false, finishVec, upgradeVec, upFoodVec);
    const auto& boxes = tk::Device::getInstance().messageBoxes();
    // The tool limit is reported before the ingredient limit. Each message carries the full length
    // of its list, so going over a limit warns but does not cut anything off.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "kitchenTool to much !");
    EXPECT_EQ(boxes[0].second, std::to_string(other.cookMenuVec.size()));
    EXPECT_EQ(boxes[1].first, "food to much !");
    EXPECT_EQ(boxes[1].second, std::to_string(other.foodBtnVec.size()));
    EXPECT_GE(other.cookMenuVec.size(), 5u);
    EXPECT_GE(other.foodBtnVec.size(), 15u);
}

TEST(ShiftContent, SpecialGuestTicketAboveLevelHundred) {
    // The count rises with the level, and from level 101 one extra ticket with number 99 is added:
    // 209 at level 100 becomes 210 at 101 and stays there up to 195.
    struct {
        int level;
        size_t tickets;
        int specials;
    } cases[] = {{15, 155, 0}, {16, 175, 0}, {75, 206, 0}, {100, 209, 0}, {101, 210, 1}, {195, 210, 1}};
    for (auto c : cases) {
        tk::Random random;
        auto tickets = ShiftContent::guestTickets(c.level, random, tables());
        EXPECT_EQ(tickets.size(), c.tickets) << "level " << c.level;
        EXPECT_EQ(std::count(tickets.begin(), tickets.end(), 99), c.specials) << "level " << c.level;
    }
}

// Each generator is used once, as drawing from it changes its state. Equal seeds must give equal
// lists and a different seed another order.
TEST(ShiftContent, TicketsAreShuffledByTheEngineRandom) {
    tk::Random a, b, c;
    a.seed(7);
    b.seed(7);
    c.seed(8);
    auto first = ShiftContent::guestTickets(80, a, tables());
    EXPECT_EQ(first, ShiftContent::guestTickets(80, b, tables()));
    EXPECT_NE(first, ShiftContent::guestTickets(80, c, tables()));
    EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));
}

TEST(ShiftContent, IntroductionStateFollowsTheCounter) {
    // level 2 stage 1 orders dishes 3 (S 4) and 1
    struct Case {
        int stageCount;
        int acc1003; // saved "ACC_1003", -1 for none
        bool available, isNew;
        int introState;
        bool writesKnown;
    } cases[] = {
        {2, -1, false, false, 0, false}, {3, -1, true, false, 0, false}, {4, -1, true, true, 1, false},
        {4, 1, true, true, 2, false},    {5, -1, true, false, 2, true},  {5, 2, true, false, 2, false},
    };
    for (const Case& c : cases) {
        MapPropStore save;
        // For -1 the key is left out altogether, which is how a dish never introduced looks in a
        // save.
        if (c.acc1003 >= 0) save.values["ACC_1003"] = std::to_string(c.acc1003);
        auto v = ShiftContent::initNeedFood(0, 2, 1, c.stageCount, 1, save, tables());
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].dishId, 1003);
        EXPECT_EQ(v[0].available, c.available) << "stageCount " << c.stageCount;
        EXPECT_EQ(v[0].isNew, c.isNew) << "stageCount " << c.stageCount;
        EXPECT_EQ(v[0].introState, c.introState) << "stageCount " << c.stageCount << " key " << c.acc1003;
        bool wrote = std::count(save.writes.begin(), save.writes.end(), "ACC_1003=2") > 0;
        EXPECT_EQ(wrote, c.writesKnown) << "stageCount " << c.stageCount;
        EXPECT_EQ(v[1].dishId, 1001);
        EXPECT_EQ(v[1].introState, 2);
    }
}

TEST(ShiftContent, EventModeUsesTheEventCounterAndOtherModesOrderNothing) {
    MapPropStore save;
    // The ordinary counter is 100 and the event counter 2. The dish is still new, so the event
    // counter must have decided.
    auto event = ShiftContent::initNeedFood(1, 1, 2, 100, 2, save, tables());
    ASSERT_EQ(event.size(), 2u);
    EXPECT_EQ(event[0].dishId, 1087);
    EXPECT_TRUE(event[0].isNew);
    EXPECT_EQ(event[0].kitchenware, 6);
    EXPECT_TRUE(ShiftContent::initNeedFood(2, 1, 1, 1, 1, save, tables()).empty());
    // Level 196 lies one past the last level, and the result is an empty list, not an error.
    EXPECT_TRUE(ShiftContent::initNeedFood(0, 196, 1, 1, 1, save, tables()).empty());
}

TEST(ShiftContent, RecipesKeepRepeatedIngredientsAndEndWithTheirTool) {
    auto finishVec = ShiftContent::initFinishVec(tables());
    ASSERT_EQ(finishVec.size(), 144u);
    EXPECT_EQ(finishVec[0], (std::vector<int>{101, 102, 5001}));
    // Ingredient 153 appears twice because the dish needs two of it, so the list must not be
    // reduced to unique numbers. Tools have higher numbers than ingredients, so sorting puts the
    // tool last.
    EXPECT_EQ(finishVec[122], (std::vector<int>{144, 150, 151, 152, 153, 153, 5007}));
    for (const auto& r : finishVec) EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));
}

TEST(ShiftContent, FoodStateAndUpgradeCounts) {
    MapPropStore save;
    save.values["NNN_101"] = "3";
    save.values["NNN_102"] = "5";
    save.values["NNN_103"] = "2";
    auto foods = ShiftContent::initUpFoodVec(59, save, keyText);
    auto counts = ShiftContent::updataFoodState(foods, 4, 2, tables());
    // Levels 3, 5 and 2 are saved. Two of them are above 2 and one is above 4; a level equal to
    // the limit does not count.
    EXPECT_EQ(counts.aboveTwo, 2);
    EXPECT_EQ(counts.aboveFour, 1);
    struct {
        // There are two separate runs of ingredients, and each passes through the states in order:
        // 103, 104 and 105 give 2, 1 and 0, and so do 135, 136 and 137.
        int id, state;
    } states[] = {{101, 2}, {103, 2}, {104, 1}, {105, 0}, {135, 2}, {136, 1}, {137, 0}};
    for (auto s : states) EXPECT_EQ(foods[size_t(s.id - 101)].state, s.state) << s.id;
}

} // namespace
