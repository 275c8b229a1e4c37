#pragma once
#include "data/ContentTables.h"
#include <string>
#include <vector>

// The rules every authored stage meets, and the model of what a shift can earn that the goals are checked
// against. tools/levelgen writes the levels by the same rules; tests and tools/levelreport check them.
class LevelRules {
public:
    static constexpr int kMaxDishes = 6, kMaxIngredients = 14, kMaxKitchenware = 4;
    static constexpr double kThreeStars = 0.95;

    static int runningNumber(int level, int stage) { return (level - 1) * 3 + stage; }
    static float guestInterval(int level);
    // Guests a shift can seat: one at 1 s, one at 3 s, then one every guest interval until the clock
    // (70 s, 30 s for the first tutorial shift) runs out.
    static int seatCapacity(int mode, int level, int stage);
    // Normal level whose upgrades the player is assumed to own when playing (mode, level): the level itself
    // for normal levels; event levels open alongside the normal series, taken as six normal levels each.
    static int progressLevel(int mode, int level);
    // Upgrade level every ingredient of the stage can have by then: the stars of all earlier stages
    // (three each), spent on the stage's ingredients alone; a step from L costs 3 L + 3 stars, at most 5.
    static int ingredientLevel(int mode, int level, int stage, const ContentTables& t);
    // Coins one guest pays at best: five hearts, base pay averaged over the guest tickets, the average
    // dish of the stage with its ingredients upgraded as above, the tip, the lucky cat owned by then, and
    // the drinks and snacks owned by then (the best five on sale).
    static double coinsPerGuest(int mode, int level, int stage, const ContentTables& t);
    static int reachableCoins(int mode, int level, int stage, const ContentTables& t);
    // Price of a dish on a level with every ingredient at the given upgrade level.
    static double dishPrice(const ContentTables::Dish& d, int level, int ingredientLevel = 0);

    struct Counts {
        int ingredients = 0, kitchenware = 0;
    };
    static Counts countsOf(const std::vector<int>& dishes, const ContentTables& t);

    // Every broken rule as "family level-stage: rule: detail"; empty when the tables keep them all.
    static std::vector<std::string> check(const ContentTables& t);
};
