#pragma once
#include "data/ContentTables.h"
#include "data/FinishModel.h"
#include "data/Food.h"
#include "data/PropStore.h"
#include "data/TextLookup.h"
#include "data/UpgradeKitchen.h"
#include "engine/platform/Random.h"
#include <vector>

// What a shift is made of: the recipes, the ingredient records, and for a previewed stage its dishes,
// its cooking line and its guest tickets. Pure functions of the tables and the values passed in.
class ShiftContent {
public:
    // Recipe of dish n at index n - 1: its ingredients and its kitchenware item (5000 + K), ascending.
    static std::vector<std::vector<int>> initFinishVec(const ContentTables& t);

    // Ingredients 101 .. 100 + count with their saved upgrade levels ("NNN_%d").
    static std::vector<Food> initUpFoodVec(int count, PropStore& save, const TextLookup& text);

    // Sets each ingredient's state from the counters; returns how many are above upgrade level 2 and 4.
    struct UpgradeCounts {
        int aboveTwo = 0, aboveFour = 0;
    };
    static UpgradeCounts updataFoodState(std::vector<Food>& upFoodVec, int stageCount, int hdStageCount,
                                         const ContentTables& t);

    // The dishes of (level, stage) for the mode (0 normal, 1 event; any other mode orders nothing), with
    // how far each is known; dishes known before this counter get "ACC_%d" = 2 saved.
    static std::vector<FinishModel> initNeedFood(int gameMode, int level, int stage, int stageCount,
                                                 int hdStageCount, PropStore& save, const ContentTables& t);

    // The drinks and snacks on sale (padded to five with 0), the ingredient stations and the kitchenware of
    // the ordered dishes. Too many of either is reported in a platform message box; building goes on.
    struct NeedOther {
        std::vector<int> needFoodVec;
        std::vector<Food> foodBtnVec;
        std::vector<int> cookMenuVec;
    };
    static NeedOther initNeedOther(const std::vector<FinishModel>& levelFoodVec, bool tutorialShift,
                                   const std::vector<std::vector<int>>& finishVec,
                                   const std::vector<std::vector<UpgradeKitchen>>& upgradeVec,
                                   const std::vector<Food>& upFoodVec);

    // Guest-type tickets of a level, shuffled.
    static std::vector<int> guestTickets(int level, tk::Random& random, const ContentTables& t);
};
