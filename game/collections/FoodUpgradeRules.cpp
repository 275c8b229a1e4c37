/*
 * Stateless arithmetic for raising ingredient levels with stars and for resetting them; callers
 * pass in every amount.
 */
#include "collections/FoodUpgradeRules.h"

#include <charconv>

int foodStepCost(int level) {
    return 3 * level + 3;
}

float foodPrice(int level) {
    return 10.0f + 0.5f * float(level);
}

int availableStars(int starTotal, int starsSpent) {
    return starTotal > starsSpent ? starTotal - starsSpent : 0;
}

bool canUpgradeFood(int level, int cost, int available, bool ready) {
    return ready && level >= 0 && level < kFoodMaxLevel && cost > 0 && available >= cost;
}

bool canResetFood(uint32_t cash, int starsSpent) {
    return cash >= uint32_t(kFoodResetCash) && starsSpent != 0;
}

int foodCostFromText(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that is not a digit, so "12a" fails on ptr != end,
    // while "0" and "-3" parse fully and fail on the sign test.
    if (ec != std::errc() || ptr != end || text.empty() || value <= 0) return kFoodMissingCost;
    return value;
}

FoodLevelCounts countFoodLevels(const std::vector<Food>& foods) {
    FoodLevelCounts counts;
    for (const Food& f : foods) {
        // A level 5 food counts in both totals, a level 3 food only in the first.
        if (f.level > 2) ++counts.aboveTwo;
        if (f.level > 4) ++counts.aboveFour;
    }
    return counts;
}
