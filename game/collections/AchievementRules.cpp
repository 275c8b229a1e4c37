/*
 * Decides how a claim, a reward and the progress figures of one achievement come out, from plain
 * numbers and without keeping state.
 */
#include "collections/AchievementRules.h"

#include <algorithm>
#include <limits>

AchievementClaim claimTier(int tier, int state) {
    if (state != 1 || tier < 0 || tier >= kAchievementTiers) return {false, tier, state};
    const int next = tier + 1;
    // Claiming at tier 4 gives tier 5 and state 0; claiming at tier 5 gives tier 6 and state 2.
    return {true, next, next < kAchievementTiers ? 0 : 2};
}

float achievementPercent(int progress, int threshold) {
    if (threshold <= 0) return 0;
    const double share = double(std::max(progress, 0)) / double(threshold) * 100.0;
    return float(std::min(share, 100.0));
}

std::string achievementProgressText(int progress, int threshold) {
    return std::to_string(progress) + "/" + std::to_string(threshold);
}

std::string greyMedal(int icon) {
    return icon < 5 ? "chengjiu_level_hui_1.png" : "chengjiu_level_hui_2.png";
}

uint32_t addReward(uint32_t balance, int reward) {
    if (reward <= 0) return balance;
    // Added in 64 bits so the sum can exceed 32 bits before it is capped.
    const uint64_t sum = uint64_t(balance) + uint64_t(reward);
    return uint32_t(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
}
