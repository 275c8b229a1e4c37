#include "host/desktop/AutoplayShiftPlanner.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using Sight = AutoplayShiftSight;

AutoplayRecipeBook book() {
    AutoplayRecipeBook b;
    b.add(1001, {{101, 102}, 5001});
    b.add(1002, {{101, 103}, 5001});
    b.add(1005, {{104, 104}, 5002});
    return b;
}

// One guest at seat 1 who wants dish 1001, three ingredient stations, two kitchenware, one drink, one snack.
Sight base() {
    Sight s;
    Sight::Guest g;
    g.seat = 1;
    g.tap = {100, 900};
    g.dish = 1001;
    g.secondDone = true;
    s.guests.push_back(g);
    for (int id : {101, 102, 103, 104}) s.ingredients.push_back({id, {float(id), 600}, 9, true, false});
    s.kitchenware = {{5001, {341, 388}}, {5002, {439, 388}}};
    s.drinks.push_back({2001, {486, 615}, 9, true, false});
    s.snacks.push_back({2501, {578, 531}, 9, true, false});
    s.bin = {140, 251};
    return s;
}

TEST(AutoplayerPlanner, PlaysInAPlayersOrder) {
    struct Case {
        const char* name;
        std::function<void(Sight&)> change;
        std::string want; // "" = wait
    } cases[] = {
        {"empty tray: first ingredient", [](Sight&) {}, "ingredient 101"},
        {"then the next one", [](Sight& s) { s.tray = {101}; }, "ingredient 102"},
        {"tray complete in any order: cook",
         [](Sight& s) {
             s.tray = {102, 101};
         },
         "cook 1001"},
        {"wrong tray is binned",
         [](Sight& s) {
             s.tray = {103};
             s.binShown = true;
         },
         "bin tray"},
        {"coins first",
         [](Sight& s) {
             s.piles = {{500, 760}};
             s.tray = {101};
         },
         "pile"},
        {"dish on the pass goes to its guest", [](Sight& s) { s.passDish = 1001; }, "serve 1001"},
        {"nobody waits while it cooks",
         [](Sight& s) {
             s.passDish = 1001;
             s.cooking = true;
         },
         ""},
        {"failed dish is binned",
         [](Sight& s) {
             s.passDish = 10000;
             s.binShown = true;
         },
         "bin dish 10000"},
        {"unwanted dish without a bin shown: wait", [](Sight& s) { s.passDish = 1002; }, ""},
        {"served guest gets nothing more",
         [](Sight& s) {
             s.guests[0].mainDone = true;
             s.passDish = 1001;
             s.binShown = true;
         },
         "bin dish 1001"},
        {"out of stock: nothing to cook", [](Sight& s) { s.ingredients[1].stock = 0; }, ""},
        {"the last portion stays in its station", [](Sight& s) { s.ingredients[1].stock = 1; }, ""},
        {"two portions left: one may go", [](Sight& s) { s.ingredients[1].stock = 2; }, "ingredient 101"},
        {"restocking station: nothing to cook", [](Sight& s) { s.ingredients[1].enabled = false; }, ""},
        {"missing kitchenware: nothing to cook", [](Sight& s) { s.kitchenware.erase(s.kitchenware.begin()); },
         ""},
        {"a double ingredient needs two portions",
         [](Sight& s) {
             s.guests[0].dish = 1005;
             s.ingredients[3].stock = 1;
         },
         ""},
        {"the double ingredient with stock",
         [](Sight& s) {
             s.guests[0].dish = 1005;
             s.tray = {104};
         },
         "ingredient 104"},
        {"unknown dish is never cooked", [](Sight& s) { s.guests[0].dish = 1099; }, ""},
        {"ordered drink: select it",
         [](Sight& s) {
             s.guests[0].second = 2001;
             s.guests[0].secondDone = false;
         },
         "select 2001"},
        {"selected drink: serve it",
         [](Sight& s) {
             s.guests[0].second = 2001;
             s.guests[0].secondDone = false;
             s.drinks[0].selected = true;
         },
         "serve 2001"},
        {"ordered snack: select it",
         [](Sight& s) {
             s.guests[0].second = 2501;
             s.guests[0].secondDone = false;
         },
         "select 2501"},
        {"guest about to leave gets a snack", [](Sight& s) { s.guests[0].hearts = 1; }, "select 2501"},
        {"and eats the selected one",
         [](Sight& s) {
             s.guests[0].hearts = 1;
             s.snacks[0].selected = true;
         },
         "snack 2501"},
        {"no snack left: cook instead",
         [](Sight& s) {
             s.guests[0].hearts = 1;
             s.snacks[0].stock = 0;
         },
         "ingredient 101"},
        {"nobody there", [](Sight& s) { s.guests.clear(); }, ""},
    };
    AutoplayRecipeBook recipes = book();
    AutoplaySkill good = *AutoplaySkill::named("good");
    for (const Case& c : cases) {
        Sight s = base();
        c.change(s);
        AutoplayShiftPlanner p(recipes, good, 1);
        AutoplayShiftPlanner::Move m = p.next(s);
        EXPECT_EQ(m.tap ? m.what : "", c.want) << c.name;
    }
}

TEST(AutoplayerPlanner, TapsWhereThingsAre) {
    AutoplayRecipeBook recipes = book();
    AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
    Sight s = base();
    s.tray = {101, 102};
    EXPECT_FLOAT_EQ(p.next(s).point.x, 341);
    s.tray.clear();
    s.passDish = 1001;
    EXPECT_FLOAT_EQ(p.next(s).point.y, 900);
}

TEST(AutoplayerPlanner, CooksForTheGuestWithFewestHearts) {
    AutoplayRecipeBook recipes = book();
    AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
    Sight s = base();
    Sight::Guest urgent = s.guests[0];
    urgent.seat = 3;
    urgent.dish = 1002;
    urgent.hearts = 2;
    urgent.tap = {400, 900};
    s.guests.push_back(urgent);
    s.tray = {101};
    EXPECT_EQ(p.next(s).what, "ingredient 103");
    s.passDish = 1002;
    s.tray.clear();
    EXPECT_FLOAT_EQ(p.next(s).point.x, 400);
    // a tray begun for the calmer guest is finished rather than binned
    s.passDish = 0;
    s.tray = {102};
    EXPECT_EQ(p.next(s).what, "ingredient 101");
}

TEST(AutoplayerPlanner, MistakesGoToOtherStationsAndRepeatWithTheSeed) {
    AutoplayRecipeBook recipes = book();
    AutoplaySkill clumsy = *AutoplaySkill::named("average");
    clumsy.mistakeRate = 1;
    std::vector<std::string> first, second;
    for (auto* out : {&first, &second}) {
        AutoplayShiftPlanner p(recipes, clumsy, 7);
        for (int i = 0; i < 10; ++i) out->push_back(p.next(base()).what);
    }
    EXPECT_EQ(first, second);
    for (const std::string& w : first) {
        EXPECT_NE(w.find("(mistake)"), std::string::npos) << w;
        EXPECT_EQ(w.find("ingredient 101"), std::string::npos) << "a mistake is never the right station";
    }
    // the average player errs now and then, the good one never
    AutoplaySkill average = *AutoplaySkill::named("average");
    AutoplayShiftPlanner p(recipes, average, 3);
    int mistakes = 0;
    for (int i = 0; i < 400; ++i) mistakes += p.next(base()).what.find("mistake") != std::string::npos;
    EXPECT_GT(mistakes, 10);
    EXPECT_LT(mistakes, 90);
    EXPECT_FALSE(AutoplaySkill::named("great"));
}

} // namespace
