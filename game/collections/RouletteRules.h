#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The lucky roulette's arithmetic: the weighted table of its ten segments, their prizes, the draw
// with its pity rule, and how the wheel turns frame by frame (whole degrees).

inline constexpr int kRouletteSegments = 10;
inline constexpr int kRouletteDrawSize = 400;
inline constexpr std::array<int, kRouletteSegments> kRouletteWeights{2, 125, 22, 133, 10, 90, 5, 2, 10, 1};
// Consecutive small results (3 or 5) after which the next small one is raised to segment 1.
inline constexpr int kRouletteStreakLimit = 10;
inline constexpr int kRouletteSegmentAngle = 36;
inline constexpr int kRouletteWindUpStep = 6;
// Full turns the wheel makes from its drawn position before it settles on the result.
inline constexpr int kRouletteTurns = 720;
// The pointer's last swing starts this many degrees before the stop.
inline constexpr int kRoulettePointerLead = 5;

struct RoulettePrize {
    int coins = 0, cash = 0, power = 0, powerMax = 0;
    // What GameData::saveData writes for it; -1 for the capacity, written as "GGG" on its own.
    int saveKind = 0;
    bool package() const { return coins > 0 && cash > 0; }
};

// The segment's prize; segments outside 0-9 win nothing.
RoulettePrize roulettePrize(int segment);

// Every segment repeated as often as its weight, in segment order (400 entries).
std::vector<int> rouletteDrawList();

// The seed taken when the wheel opens: milliseconds of the wall clock, cut to 32 bits.
uint32_t rouletteSeed(int64_t seconds, int64_t micros);

// r in [0, 1) from a generator value in [0, 2^31).
double rouletteUnit(int32_t value);
// int(r x n), kept below n.
int rouletteIndex(double r, int n);

// The drawn entry after the pity rule; updates the streak of consecutive 3s and 5s.
int rouletteResult(int drawn, int32_t& missStreak);

// Where the wheel comes to rest for a result.
int rouletteTarget(int result);
// The wind-up before the blur: two or three segments further on.
int rouletteWindUpTarget(int angle, double r);
// Degrees the decelerating wheel turns this frame; 0 once it is on the target.
int rouletteStep(int angle, int target);
