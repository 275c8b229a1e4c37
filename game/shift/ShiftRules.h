#pragma once
#include "data/BkModel.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The arithmetic of a shift, kept apart from the screens so it can be checked on its own.

// Draw index floor(r * n) with r = rand / 2^31, rand in [0, 2^31); 0 when n is 0.
int drawIndex(int32_t rand31, int n);

// "%02d:%02d" of minutes and seconds; a negative time shows as 00:00.
std::string clockText(int seconds);

// One tick of the shift's coin counter: from the value shown towards the target by `step`, at least
// one coin a tick, never past the target. `done` when the counter has arrived (or the step was 0).
struct CoinTick {
    int shown = 0;
    float step = 0;
    bool done = false;
};
CoinTick coinCounterTick(int shown, float step, int target);
// The step the counter starts with after a change: a tenth of the way.
float coinCounterStep(int shown, int target);

// The bar thresholds of the three stars, in percent of the coin goal.
inline constexpr std::array<int, 3> kStarPercent{44, 76, 95};
// Percent of the goal the counter shows (the bar); 100 for any amount when there is no goal.
float coinPercent(int shown, int targetMoney);
// Star i (0..2) is reached when the coins shown are at least its share of the goal, compared in whole
// numbers so that exactly 44 % of a goal always lights the first star.
bool starReached(int index, int shown, int targetMoney);
int starsAt(int shown, int targetMoney);

// The shift judged when it drains: the coins must reach 44 % of the goal, the hearts and the served
// guests their goals.
bool shiftSuccessful(int shiftMoney, int targetMoney, int hearts, int targetHearts, int served,
                     int targetServed);

// The end screen: success by the stars of the counter, hearts and served guests; a replay of a level
// below the highest open one passes even when it fails.
bool closingSuccess(int stars, int hearts, int targetHearts, int served, int targetServed);
bool closingPassed(bool success, int level, int levelMaxOfMode);

// Count-up step sizes: coins by a thirtieth (1 for earnings within +-29), hearts by the ceiling of a
// thirtieth.
int coinCountStep(int shiftMoney);
int heartCountStep(int hearts);

// What a three-star result pays from the stored best-star (m) and award (a) values: 1 - m cash while
// m <= 0 and 2 - a power while a <= 1.
struct StarReward {
    int cash = 0;
    int power = 0;
};
StarReward threeStarReward(int storedBest, int storedAward);

// The stage after (level, stage): the next stage, or stage 1 of the next level after stage 3.
struct StagePos {
    int level = 1;
    int stage = 1;
};
StagePos nextStage(int level, int stage);
// This stage is the next one to open when 3 * level + stage == count + 3.
bool opensNextStage(int level, int stage, int stageCount);
// Whether the mode still has levels ahead for the next button.
bool hasLevelsAhead(int gameMode, int levelMaxOfMode);

// Running stage number of (level, stage).
inline int stageNumber(int level, int stage) {
    return (level - 1) * 3 + stage;
}

// The start-bonus draw list: each encyclopedia entry that is available and drawable at stage k as many
// times as its weight, then as many empty entries (-1) as that. Entries are {group, index} packed as
// group * 1000 + index.
std::vector<int> bonusDrawList(const std::vector<std::vector<BkModel>>& groups, int k);

// Guests.
// Fixed pay by guest type.
float guestBasePay(int guestType);
// Hearts shown for a patience: ceil(patience / 12), 0 for none left.
int heartsFor(int patience);
// The patience thresholds of the five hearts, rightmost first.
inline constexpr std::array<int, 5> kHeartThreshold{48, 36, 24, 12, 1};
// The mood animation of the waiting tick at this patience, or 0 for none.
int waitingMood(int patience);
// Patience after a snack of n hearts (unchanged at 0), and the mood it shows.
int snackPatience(int patience, int hearts);
int snackMood(int patience);
// The order box turns urgent at this patience and below.
inline constexpr int kUrgentPatience = 18;
