#pragma once
#include "framework/LabelFit.h"

#include <cstdint>
#include <string>

inline constexpr int kAchievementTiers = 6;

// What one claim does to an achievement: the tier it reaches and the state it is left in
// (0 towards the next tier, 2 once all six are collected). Refused unless a reward is ready.
struct AchievementClaim {
    bool accepted = false;
    int tier = 0;
    int state = 0;
};
AchievementClaim claimTier(int tier, int state);

// The bar's fill, 0..100: full once the counter reaches the target, empty without a target.
float achievementPercent(int progress, int threshold);
// "progress/threshold".
std::string achievementProgressText(int progress, int threshold);
// The medal while no tier is collected: the grey of the first four kinds or of the last three.
std::string greyMedal(int icon);
// A reward added to a balance; a balance never wraps past its largest value.
uint32_t addReward(uint32_t balance, int reward);
