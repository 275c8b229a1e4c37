/*
 * Holds the wheel's numbers as functions without state, apart from the caller's miss streak that
 * rouletteResult updates. A generator value becomes a fraction, the fraction an index into the
 * weighted list, the entry a result and the result a resting angle that rouletteStep approaches
 * frame by frame.
 */
#include "collections/RouletteRules.h"

#include <algorithm>

RoulettePrize roulettePrize(int segment) {
    switch (segment) {
    case 0:
        return {0, 0, 0, 1, -1};
    case 1:
        return {0, 0, 1, 0, 3};
    case 2:
        return {0, 0, 6, 0, 3};
    case 3:
        return {200, 0, 0, 0, 2};
    case 4:
        return {1500, 0, 0, 0, 2};
    case 5:
        return {0, 1, 0, 0, 1};
    case 6:
        return {0, 3, 0, 0, 1};
    case 7:
        return {0, 8, 0, 0, 1};
    case 8:
        return {1000, 2, 2, 0, 0};
    case 9:
        return {2500, 10, 5, 0, 0};
    default:
        return {0, 0, 0, 0, 4};
    }
}

std::vector<int> rouletteDrawList() {
    std::vector<int> list;
    list.reserve(kRouletteDrawSize);
    for (int s = 0; s < kRouletteSegments; ++s)
        list.insert(list.end(), size_t(kRouletteWeights[size_t(s)]), s);
    return list;
}

uint32_t rouletteSeed(int64_t seconds, int64_t micros) {
    return uint32_t(uint64_t(micros / 1000 + seconds * 1000));
}

double rouletteUnit(int32_t value) {
    return double(std::max(value, 0)) / 2147483648.0;
}

int rouletteIndex(double r, int n) {
    // The clamp keeps r = 1 inside: with n = 10 it gives 9.
    return std::clamp(int(r * n), 0, n - 1);
}

int rouletteResult(int drawn, int32_t& missStreak) {
    if (drawn != 3 && drawn != 5) {
        missStreak = 0;
        return drawn;
    }
    // Nine small results in a row pass unchanged; the tenth becomes segment 1 and the count starts
    // again.
    if (++missStreak < kRouletteStreakLimit) return drawn;
    missStreak = 0;
    return 1;
}

int rouletteTarget(int result) {
    // Result 3 rests at 3 x 36 + 720 = 828 degrees.
    return result * kRouletteSegmentAngle + kRouletteTurns;
}

int rouletteWindUpTarget(int angle, double r) {
    return angle + int(2 + 2 * r) * kRouletteSegmentAngle;
}

int rouletteStep(int angle, int target) {
    if (angle >= target) return 0;
    if (angle <= target - 144) return 12;
    if (angle <= target - 72) return 6;
    if (angle <= target - 24) return 3;
    return 1;
}
