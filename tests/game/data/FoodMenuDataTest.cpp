/*
 * Checks how FoodMenuData::initAoFoodMenu turns the dish table, two stage counters and the saved
 * ACC_ keys into menu records. A record's state is 0 while locked, 1 while the dish is unlocked
 * but not yet known, and 2 once known. The first counter drives the normal dishes and the second
 * the event dishes, which also wait for the first one to reach 4. MapPropStore stands in for the
 * save and logs its writes, so the tests can tell a value that was written from one that was
 * already there.
 */
#include "data/FoodMenuData.h"
#include "MapPropStore.h"
#include <gtest/gtest.h>

namespace {

const ContentTables& tables() {
    return ContentTables::get();
}

TEST(FoodMenuData, NewGameKnowsOnlyTheFirstDish) {
    MapPropStore save;
    auto menu = FoodMenuData::initAoFoodMenu(1, 1, save, keyText, tables());
    ASSERT_EQ(menu.records.size(), 144u);
    // Dish n sits at index n - 1, so records[85] below is dish 86 and records[122] is dish 123.
    EXPECT_EQ(menu.records[0].state, 2);
    EXPECT_EQ(save.values["ACC_1001"], "2");
    // The first event dish waits for the event to open on the map: no gift box in a new game.
    EXPECT_EQ(menu.records[85].state, 0);
    int known = 0, unlocked = 0;
    for (const FoodMenu& m : menu.records) {
        known += m.state == 2;
        unlocked += m.state > 0;
    }
    EXPECT_EQ(known, 1);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(menu.unlocked, 1);
    EXPECT_FALSE(FoodMenuData::foodMenuRedPoint(menu.records));
    EXPECT_EQ(FoodMenuData::leadingUnlocked(menu.records), 1);
    const FoodMenu& first = menu.records[0];
    EXPECT_EQ(first.id, 1001);
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(first.price, 20);
    EXPECT_EQ(first.image, "finish_1001_1.png");
    EXPECT_EQ(first.name, "[cp_1001]");
    EXPECT_EQ(menu.records[122].price, 60); // 153 counted twice
    EXPECT_EQ(menu.records[122].value, 5);
}

TEST(FoodMenuData, DishStatesFollowCounterAndSavedKey) {
    // Dish 3 unlocks at 4. Below that it is locked whatever the key says; at 4 the key decides
    // between 1 and 2; from 5 on it is known, and "2" is saved unless it is already there.
    struct Case {
        int counter;
        const char* acc; // "ACC_1003", nullptr for none
        int state;
        bool savesKnown;
    } cases[] = {
        {3, nullptr, 0, false}, {3, "1", 0, false},    {4, nullptr, 1, false}, {4, "1", 1, false},
        {4, "2", 2, false},     {5, nullptr, 2, true}, {5, "1", 2, true},      {5, "2", 2, false},
    };
    for (const Case& c : cases) {
        MapPropStore save;
        if (c.acc) save.values["ACC_1003"] = c.acc;
        auto menu = FoodMenuData::initAoFoodMenu(c.counter, 1, save, keyText, tables());
        EXPECT_EQ(menu.records[2].state, c.state) << c.counter << " " << (c.acc ? c.acc : "none");
        // Looks at the log of writes, since the stored value alone would be "2" in the last case
        // even without a write.
        bool saved = std::find(save.writes.begin(), save.writes.end(), "ACC_1003=2") != save.writes.end();
        EXPECT_EQ(saved, c.savesKnown) << c.counter << " " << (c.acc ? c.acc : "none");
        // From counter 4 on, dish 86 is a gift box too, so the red point is lit even where dish 3
        // is already known.
        EXPECT_EQ(FoodMenuData::foodMenuRedPoint(menu.records), c.state == 1 || menu.records[85].state == 1);
    }
}

TEST(FoodMenuData, TheFirstEventDishIsAGiftBoxOnceTheEventOpens) {
    struct Case {
        int stageCount;
        const char* acc; // "ACC_1086", nullptr for none
        int state;
    } cases[] = {{1, nullptr, 0}, {3, nullptr, 0}, {3, "2", 0},
                 {4, nullptr, 1}, {4, "2", 2},     {40, nullptr, 1}};
    for (const Case& c : cases) {
        MapPropStore save;
        if (c.acc) save.values["ACC_1086"] = c.acc;
        auto menu = FoodMenuData::initAoFoodMenu(c.stageCount, 1, save, keyText, tables());
        EXPECT_EQ(menu.records[85].state, c.state) << c.stageCount << " " << (c.acc ? c.acc : "none");
        EXPECT_EQ(save.values["ACC_1086"], c.acc ? c.acc : "") << "the saved key is kept";
    }
    // The event counter is held at 0 until the normal stage count reaches 4, then passed through
    // as it is.
    EXPECT_EQ(FoodMenuData::eventDishCounter(3, 7), 0);
    EXPECT_EQ(FoodMenuData::eventDishCounter(4, 7), 7);
}

TEST(FoodMenuData, ProgressStopsAtTheFirstLockedDish) {
    MapPropStore save;
    auto menu = FoodMenuData::initAoFoodMenu(10, 85, save, keyText, tables());
    // dishes 1-5 unlocked (S 1, 2, 4, 7, 10), 6 locked (S 16); event dishes 86-102 all unlocked
    EXPECT_EQ(FoodMenuData::leadingUnlocked(menu.records), 5);
    // Event dishes 86 to 102 are 17 dishes. The leading count above stops at locked dish 6 and so
    // leaves them out, while this total adds them.
    EXPECT_EQ(menu.unlocked, 5 + 17);
    EXPECT_EQ(menu.records[101].state, 1); // dish 102, S 85, just unlocked
    EXPECT_EQ(menu.records[100].state, 2);
}

} // namespace
