#pragma once
#include "data/Food.h"
#include "data/SaveRanges.h"
#include <cstdint>
#include <string>
#include <vector>

// The arithmetic of ingredient upgrades, apart from the screen.

inline constexpr int kFoodMaxLevel = SaveRanges::kMaxIngredientLevel;
inline constexpr int kFoodResetCash = 200;
// What a tap costs when its cell shows no cost: more stars than the game can hand out.
inline constexpr int kFoodMissingCost = 10000;

// Stars for the step from `level` to level + 1: 3, 6, 9, 12, 15.
int foodStepCost(int level);
// What one portion of the ingredient adds to a dish: 10 + 0.5 per level.
float foodPrice(int level);
// Stars earned and not spent on upgrades; never below 0 (a save may spend more than it now holds).
int availableStars(int starTotal, int starsSpent);
// An upgrade goes ahead with enough stars, below the top level and while no animation runs.
bool canUpgradeFood(int level, int cost, int available, bool ready);
// A reset needs the cash and something to give back.
bool canResetFood(uint32_t cash, int starsSpent);
// The cost a cell shows, as decimal text; kFoodMissingCost when it is not a whole positive number.
int foodCostFromText(const std::string& text);

// How many ingredients are above level 2 and above level 4 (the two upgrade achievements).
struct FoodLevelCounts {
    int aboveTwo = 0, aboveFour = 0;
};
FoodLevelCounts countFoodLevels(const std::vector<Food>& foods);
