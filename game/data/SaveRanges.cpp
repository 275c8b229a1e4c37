/*
 * Maps raw saved numbers to values the game can use, with no state and no failure result. Input
 * outside a range moves to the nearest bound, except that a power cap of zero or less takes the
 * default.
 */
#include "data/SaveRanges.h"

#include "data/ContentTables.h"
#include "data/PowerClock.h"

#include <algorithm>

namespace SaveRanges {

// lo must not exceed hi, and both must fit in 32 bits, or the narrowing cast would change the
// value.
int32_t clampTo(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

int32_t levelMax(int32_t saved) {
    return clampTo(saved, 1, ContentTables::kNormalLevels + 1); // 196: all done, the path's end
}

int32_t stageCount(int32_t saved) {
    // With 195 levels of three stages the upper bound is 586, one past the last stage.
    return clampTo(saved, 1, ContentTables::kNormalLevels * 3 + 1);
}

int32_t hdLevelMax(int32_t saved) {
    return clampTo(saved, 1, ContentTables::kEventLevels + 1);
}

int32_t hdStageCount(int32_t saved) {
    return clampTo(saved, 1, ContentTables::kEventLevels * 3 + 1);
}

uint32_t currency(int32_t saved) {
    // Clamping comes before the unsigned cast: -5 becomes 0, where casting first would give
    // 4294967291.
    return static_cast<uint32_t>(clampTo(saved, 0, kMaxCurrency));
}

int32_t powerMax(int32_t saved) {
    return saved <= 0 ? kDefaultPowerCap : clampTo(saved, 1, kMaxPowerCap);
}

int32_t power(int32_t saved) {
    return clampTo(saved, 0, kMaxPower);
}

uint32_t powerTimer(uint32_t saved) {
    return std::min(saved, kPowerStampWrap);
}

int32_t starsSpent(int32_t saved) {
    return clampTo(saved, 0, (ContentTables::kNormalLevels + ContentTables::kEventLevels) * 9);
}

int32_t stars(int32_t saved) {
    return clampTo(saved, 0, 3);
}

int32_t count(int32_t saved) {
    return clampTo(saved, 0, kMaxCount);
}

int32_t progress(int32_t saved) {
    return std::max(saved, 0);
}

int32_t threeWay(int32_t saved) {
    return clampTo(saved, 0, 2);
}

int32_t ingredientLevel(int32_t saved) {
    return clampTo(saved, 0, kMaxIngredientLevel);
}

int32_t mapLock(int32_t saved) {
    return clampTo(saved, 0, ContentTables::kNormalLevels + 1);
}

int32_t date(int32_t saved) {
    return clampTo(saved, 0, kMaxDate);
}

} // namespace SaveRanges
