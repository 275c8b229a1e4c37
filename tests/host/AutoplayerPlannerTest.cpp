/*
 * Checks which single tap the autoplay planner chooses for a given picture of the kitchen. A test
 * builds a sight with base() or withPhone(), changes the one thing it is about, and compares the
 * text and sometimes the point of the move that next() returns. The telephone takes a fixed order
 * of calls: next() answers "phone" and notes what is wanted, phoneOpened() tells the planner that
 * the screen is up, and nextInPhone() then ticks, orders or closes. The planner keeps state
 * between calls, so most tests build their own with a fixed seed.
 */
#include "host/autoplay/AutoplayShiftPlanner.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Sight = AutoplayShiftSight;

// Each recipe is its ingredients and the kitchenware it is cooked on. 1001 and 1002 share 101 and
// 5001, so a tray holding only 101 fits both; 1005 takes 104 twice, which tests that portions are
// counted and not just looked up.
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
    // Nothing is owed besides the main dish. Cases about drinks and ordered snacks must clear this
    // as well as set the second order.
    g.secondDone = true;
    s.guests.push_back(g);
    // A station's x is its own id, so the point of a tap tells which station was meant. The stock
    // of 9 is high enough that no case runs short unless it lowers it.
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
             // The recipe lists 101 first; the tray is compared by content, not by order.
             s.tray = {102, 101};
         },
         "cook 1001"},
        {"wrong tray is binned",
         [](Sight& s) {
             // 1001 needs 101 and 102, so no further ingredient can turn this tray into a dish
             // somebody wants.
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
             // The dish on the pass already covers the only guest, so a second one is not started,
             // and it cannot be served before it is done.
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
        {"the last portion may be used", [](Sight& s) { s.ingredients[1].stock = 1; }, "ingredient 101"},
        {"two portions left: one may go", [](Sight& s) { s.ingredients[1].stock = 2; }, "ingredient 101"},
        {"restocking station: nothing to cook", [](Sight& s) { s.ingredients[1].enabled = false; }, ""},
        {"missing kitchenware: nothing to cook", [](Sight& s) { s.kitchenware.erase(s.kitchenware.begin()); },
         ""},
        {"a double ingredient needs two portions",
         [](Sight& s) {
             // Stock is weighed against the whole recipe before the first tap: 1005 needs two
             // portions of 104 and one is left, so the tray is not even begun.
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
             // A drink takes two taps, one to select it and one on the guest. It goes before
             // cooking, although the tray is empty and 101 could be taken.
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
             // This snack was not ordered, so the move is called "snack" and not "serve"; its
             // purpose is to keep the guest from leaving.
             s.guests[0].hearts = 1;
             s.snacks[0].selected = true;
         },
         "snack 2501"},
        {"no snack left: cook instead",
         [](Sight& s) {
             // With nothing to calm the guest, the planner falls back to the dish rather than
             // waiting.
             s.guests[0].hearts = 1;
             s.snacks[0].stock = 0;
         },
         "ingredient 101"},
        {"nobody there", [](Sight& s) { s.guests.clear(); }, ""},
    };
    AutoplayRecipeBook recipes = book();
    AutoplaySkill good = *AutoplaySkill::named("good");
    // Each case gets a fresh sight and a fresh planner, so neither a change nor a remembered move
    // leaks into the next row. When no tap is due, the text of the move is not looked at and
    // counts as "".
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
    // A full tray leads to kitchenware 5001 at x 341, and a finished dish to the guest's own tap
    // point at y 900.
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
    // 101 fits both dishes, so the next ingredient shows whom the planner cooks for: 103 belongs
    // to the guest with two hearts, 102 would belong to the other.
    s.tray = {101};
    EXPECT_EQ(p.next(s).what, "ingredient 103");
    s.passDish = 1002;
    s.tray.clear();
    EXPECT_FLOAT_EQ(p.next(s).point.x, 400);
    // a tray begun for the calmer guest is finished rather than binned
    s.passDish = 0;
    // 102 is used by 1001 alone, so here the tray decides and not the hearts: 101 completes it for
    // the first guest.
    s.tray = {102};
    EXPECT_EQ(p.next(s).what, "ingredient 101");
}

TEST(AutoplayerPlanner, MistakesGoToOtherStationsAndRepeatWithTheSeed) {
    AutoplayRecipeBook recipes = book();
    AutoplaySkill clumsy = *AutoplaySkill::named("average");
    // At a rate of 1 each move is a mistake, so ten moves are enough to check both the label and
    // the choice of station. The right tap for base() is 101, which therefore must not turn up.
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
    // The limits are wide on purpose: of 400 moves, 11 to 89 may be mistakes, which is about 3 to
    // 22 percent. The sight is built anew for each move, so only the planner's own random state
    // differs between them.
    AutoplayShiftPlanner p(recipes, average, 3);
    int mistakes = 0;
    for (int i = 0; i < 400; ++i) mistakes += p.next(base()).what.find("mistake") != std::string::npos;
    EXPECT_GT(mistakes, 10);
    EXPECT_LT(mistakes, 90);
    EXPECT_FALSE(AutoplaySkill::named("great"));
}

// The same shift with a telephone of one line and coins to pay for an ingredient, while the first
// guest's dish 1001 cooks and a second guest waits for another 1001.
Sight withPhone() {
    Sight s = base();
    Sight::Guest second = s.guests[0];
    second.seat = 2;
    second.tap = {300, 900};
    s.guests.push_back(second);
    // Together these two say that a 1001 is on the pass but not ready. It covers the first guest,
    // which leaves one portion each of 101 and 102 to be found for the second.
    s.cooking = true;
    s.passDish = 1001;
    s.phone = {true, {572, 343}, 1};
    s.coins = 40;
    s.secondsLeft = 60;
    return s;
}

TEST(AutoplayerPlanner, PhonesForWhatWaitingGuestsNeed) {
    struct Case {
        const char* name;
        std::function<void(Sight&)> change;
        std::string want; // "" = wait
    } cases[] = {
        {"plenty in stock: wait for the dish", [](Sight&) {}, ""},
        {"one left after the next guest's dish: phone", [](Sight& s) { s.ingredients[1].stock = 2; },
         "phone"},
        {"two left: not yet", [](Sight& s) { s.ingredients[1].stock = 3; }, ""},
        {"two guests wait for it: phone sooner",
         [](Sight& s) {
             // What counts is the stock left after the waiting guests: 3 portions less 2 for them
             // leaves 1, which is low. With one guest, the same 3 would leave 2, and the planner
             // would wait.
             s.guests.push_back(s.guests[1]);
             s.ingredients[1].stock = 3;
         },
         "phone"},
        {"the cooking dish's portions are taken",
         [](Sight& s) {
             // Only the guest whose dish is cooking remains. Those portions have already left the
             // stock, so an empty station is no reason to phone.
             s.guests.pop_back();
             s.ingredients[1].stock = 0;
         },
         ""},
        {"low, but nobody needs it", [](Sight& s) { s.ingredients[2].stock = 0; }, ""},
        {"already on its way",
         [](Sight& s) {
             s.ingredients[1] = {102, {102, 600}, 0, false, false, true};
         },
         ""},
        {"the only line is busy",
         [](Sight& s) {
             // The delivery of 104 occupies the single line, so a call for 102 would have no room.
             s.ingredients[1].stock = 1;
             s.ingredients[3].restocking = true;
         },
         ""},
        {"a second line is free",
         [](Sight& s) {
             s.ingredients[1].stock = 1;
             s.ingredients[3].restocking = true;
             s.phone.lines = 2;
         },
         "phone"},
        {"coins cannot pay",
         [](Sight& s) {
             s.ingredients[1].stock = 1;
             s.coins = 29;
         },
         ""},
        {"no telephone on the screen",
         [](Sight& s) {
             s.ingredients[1].stock = 1;
             s.phone.shown = false;
         },
         ""},
        {"late in the shift, enough for who is there",
         [](Sight& s) {
             // The one portion left serves the second guest. Earlier in the shift the planner
             // would phone for a reserve as well, but with 3 seconds left it no longer does.
             s.ingredients[1].stock = 1;
             s.secondsLeft = 3;
         },
         ""},
        {"late in the shift and short",
         [](Sight& s) {
             // A guest who is there still lacks a portion, so the call is made even with no time
             // left on the clock.
             s.ingredients[1].stock = 0;
             s.secondsLeft = 0;
         },
         "phone"},
        {"not while the tray can be filled (the delivery shuts the station)",
         [](Sight& s) {
             // A stock of 2 was low enough to phone while the dish cooked. Now the tray can be
             // filled, and that goes first.
             s.cooking = false;
             s.passDish = 0;
             s.ingredients[1].stock = 2;
         },
         "ingredient 101"},
        {"when nothing can be cooked",
         [](Sight& s) {
             s.cooking = false;
             s.passDish = 0;
             s.ingredients[1].stock = 0;
         },
         "phone"},
        {"coins before the phone",
         [](Sight& s) {
             s.ingredients[1].stock = 1;
             s.piles = {{500, 760}};
         },
         "pile"},
        {"an ordered drink ran out",
         [](Sight& s) {
             // Stations for drinks are watched like those for ingredients: the second guest's
             // order cannot be served from an empty one.
             s.guests[1].second = 2001;
             s.guests[1].secondDone = false;
             s.drinks[0].stock = 0;
         },
         "phone"},
    };
    AutoplayRecipeBook recipes = book();
    for (const Case& c : cases) {
        Sight s = withPhone();
        c.change(s);
        AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
        AutoplayShiftPlanner::Move m = p.next(s);
        EXPECT_EQ(m.tap ? m.what : "", c.want) << c.name;
    }
}

// Asks for the wish list directly, without a tap. The emptiest station comes first, and express
// needs both an empty station and a guest low on hearts: at two hearts 102 gets it, while 101
// still has a portion to spare and does not.
TEST(AutoplayerPlanner, WantsTheEmptiestFirstAndExpressOnlyWhenAGuestIsLeaving) {
    AutoplayRecipeBook recipes = book();
    AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
    Sight s = withPhone();
    s.ingredients[0].stock = 2; // 101: one left after the dish
    s.ingredients[1].stock = 0; // 102: none
    auto wants = p.phoneWants(s);
    ASSERT_EQ(wants.size(), 2u);
    EXPECT_EQ(wants[0].id, 102);
    EXPECT_FALSE(wants[0].express) << "five hearts: the normal delivery comes in time";
    EXPECT_EQ(wants[1].id, 101);
    s.guests[1].hearts = 2;
    wants = p.phoneWants(s);
    EXPECT_TRUE(wants[0].express);
    EXPECT_FALSE(wants[1].express) << "not empty yet";
    s.tray = {101}; // the portion in the tray is taken: 2 left for no further need
    wants = p.phoneWants(s);
    ASSERT_EQ(wants.size(), 1u);
    EXPECT_EQ(wants[0].id, 102);
}

// The phone screen for the stations of base(): 101..104 at 30 coins, one line, nothing ticked.
AutoplayPhoneSight phoneScreen() {
    AutoplayPhoneSight ps;
    ps.shown = true;
    // As with the stations, a cell's x is its id. The three buttons also differ in x, which lets a
    // test tell close, normal and express apart by the point alone.
    for (int id : {101, 102, 103, 104}) ps.cells.push_back({id, {float(id), 800}, false, false, 30});
    ps.linesUsed = 0;
    ps.linesMax = 1;
    ps.close = tk::Vec2(594, 1017);
    ps.normal = tk::Vec2(468, 332);
    ps.express = tk::Vec2(172, 332);
    ps.coins = 100;
    return ps;
}

TEST(AutoplayerPlanner, InThePhoneScreenTicksWhatItPhonedForAndOrders) {
    AutoplayRecipeBook recipes = book();
    AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
    Sight s = withPhone();
    s.ingredients[1].stock = 1;
    s.ingredients[0].stock = 1;
    // Two lines are needed for two ticks, and the shift's sight and the phone's sight each carry
    // their own number, so both are raised.
    s.phone.lines = 2;
    ASSERT_EQ(p.next(s).what, "phone");
    p.phoneOpened();
    AutoplayPhoneSight ps = phoneScreen();
    ps.linesMax = 2;
    AutoplayShiftPlanner::Move m = p.nextInPhone(ps);
    EXPECT_EQ(m.what, "phone tick 101");
    EXPECT_FLOAT_EQ(m.point.x, 101);
    // the tick does not show yet, but the line is taken: the other one is ticked, then ordered
    ps.linesUsed = 1;
    // The cell of 101 still looks unticked. The planner must remember its own tap, or it would tap
    // the same cell again.
    EXPECT_EQ(p.nextInPhone(ps).what, "phone tick 102");
    ps.linesUsed = 2;
    ps.cells[0].marked = ps.cells[1].marked = true;
    m = p.nextInPhone(ps);
    EXPECT_EQ(m.what, "phone order");
    EXPECT_FLOAT_EQ(m.point.x, 468);
}

TEST(AutoplayerPlanner, PhoneScreenEdges) {
    AutoplayRecipeBook recipes = book();
    // Brings a planner to the open phone screen with 102 empty. The change is applied last, so a
    // test can override this starting point, but the planner must still answer "phone".
    auto opened = [&](AutoplayShiftPlanner& p, std::function<void(Sight&)> change) {
        Sight s = withPhone();
        s.ingredients[1].stock = 0;
        change(s);
        EXPECT_EQ(p.next(s).what, "phone");
        p.phoneOpened();
    };
    {
        // an empty station and a guest at two hearts: express, and normal when express is refused
        AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
        opened(p, [](Sight& s) { s.guests[1].hearts = 2; });
        AutoplayPhoneSight ps = phoneScreen();
        EXPECT_EQ(p.nextInPhone(ps).what, "phone tick 102");
        ps.cells[1].marked = true;
        ps.linesUsed = 1;
        EXPECT_EQ(p.nextInPhone(ps).what, "phone express");
        // The screen is unchanged after the tap, which the planner takes as a refusal: express
        // falls back to normal, and a refused normal order ends in closing the screen instead of
        // tapping forever.
        EXPECT_EQ(p.nextInPhone(ps).what, "phone order");
        EXPECT_EQ(p.nextInPhone(ps).what, "phone close (the order was refused)");
    }
    {
        // express wanted but the coins only pay the normal delivery
        AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
        opened(p, [](Sight& s) { s.guests[1].hearts = 2; });
        AutoplayPhoneSight ps = phoneScreen();
        ps.coins = 45;
        // This call makes the tick and moves the planner on; its result is checked in the block
        // above.
        p.nextInPhone(ps);
        ps.cells[1].marked = true;
        EXPECT_EQ(p.nextInPhone(ps).what, "phone order");
    }
    {
        // no free line, a price the coins cannot pay, or a station missing: nothing to order, close
        for (auto change : std::vector<std::function<void(AutoplayPhoneSight&)>>{
                 [](AutoplayPhoneSight& ps) { ps.linesUsed = 1; },
                 [](AutoplayPhoneSight& ps) { ps.cells[1].price = 150; },
                 [](AutoplayPhoneSight& ps) { ps.cells.erase(ps.cells.begin() + 1); }}) {
            AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
            opened(p, [](Sight&) {});
            AutoplayPhoneSight ps = phoneScreen();
            change(ps);
            AutoplayShiftPlanner::Move m = p.nextInPhone(ps);
            EXPECT_EQ(m.what, "phone close (nothing to order)");
            EXPECT_FLOAT_EQ(m.point.x, 594);
            // and the telephone rests a while before it is tried again
            Sight s = withPhone();
            // With nothing cooking and 102 empty, a planner that had not just closed the phone
            // would call at once, as the case "when nothing can be cooked" shows. The rest after a
            // useless call is what stops it here.
            s.cooking = false;
            s.passDish = 0;
            s.ingredients[1].stock = 0;
            EXPECT_FALSE(p.next(s).tap) << "nothing can be cooked, and the telephone rests";
        }
    }
    {
        // a tick a lesson gave is ordered too
        AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
        // No call of next() came before, so the planner has no wishes of its own. The cell that is
        // already marked is reason enough to order.
        p.phoneOpened();
        AutoplayPhoneSight ps = phoneScreen();
        ps.cells[2].marked = true;
        ps.linesUsed = 1;
        EXPECT_EQ(p.nextInPhone(ps).what, "phone order");
    }
}

TEST(AutoplayerPlanner, ATelephoneThatDoesNotAnswerRests) {
    AutoplayRecipeBook recipes = book();
    AutoplayShiftPlanner p(recipes, *AutoplaySkill::named("good"), 1);
    Sight s = withPhone();
    s.ingredients[1].stock = 1;
    EXPECT_EQ(p.next(s).what, "phone");
    // still the shift: every line was busy after all; it cooks meanwhile and tries again some 3 s later
    int looks = 0;
    while (p.next(s).what != "phone" && looks < 100) ++looks;
    EXPECT_GE(looks, 20);
    EXPECT_LT(looks, 100);
}

} // namespace
