/*
 * Works out the figures a shift needs from plain numbers, with no state kept between calls. The
 * caller carries values from one call to the next: coinCounterStep gives the first step, and
 * coinCounterTick is then called with the shown value and step it last returned until it reports
 * done. The star functions all go through starReached, and shiftSuccessful uses it too, so a
 * single integer comparison decides the first star. bonusDrawList builds a list in which
 * repetition stands for chance, to be indexed with an evenly spread number.
 */
#include "shift/ShiftRules.h"

#include "framework/NumberFormat.h"
#include <algorithm>
#include <cmath>

// Expects a rand31 that is not negative; the lower end is not clamped. With rand31 = 1610612736, r
// is 0.75, so n = 5 gives floor(3.75) = 3.
int drawIndex(int32_t rand31, int n) {
    if (n <= 0) return 0;
    double r = static_cast<double>(rand31) / 2147483648.0;
    return std::min(static_cast<int>(std::floor(r * n)), n - 1);
}

std::string clockText(int seconds) {
    if (seconds < 0) seconds = 0;
    return formatNumber("%02d:%02d", seconds / 60, seconds % 60);
}

float coinCounterStep(int shown, int target) {
    return static_cast<float>(target - shown) / 10.0f;
}

CoinTick coinCounterTick(int shown, float step, int target) {
    CoinTick t{shown, step, false};
    if (step < 0) {
        t.step = std::min(step, -1.0f);
        // The cast cuts toward zero, so between positive amounts a step of -2.5 takes three coins
        // (25 to 22), while +2.5 adds only two (0 to 2).
        t.shown = static_cast<int>(static_cast<float>(shown) + t.step);
        if (t.shown < target) {
            t.shown = target;
            t.step = 0;
            t.done = true;
        }
    } else if (step > 0) {
        // Without the minimum of one coin a small step would stall: 2 + 0.3 is cut back to 2 on
        // each tick. The fraction is lost every time, so 0 to 25 by 2.5 goes 2, 4, ... 24 and
        // arrives on the thirteenth tick, where 26 is pulled back to 25.
        t.step = std::max(step, 1.0f);
        t.shown = static_cast<int>(static_cast<float>(shown) + t.step);
        if (t.shown > target) {
            t.shown = target;
            t.step = 0;
            t.done = true;
        }
    } else {
        t.done = true;
    }
    // Landing exactly on the target also ends the run, so the step does not linger.
    if (!t.done && t.shown == target) {
        t.step = 0;
        t.done = true;
    }
    return t;
}

float coinPercent(int shown, int targetMoney) {
    if (targetMoney <= 0) return 100;
    return static_cast<float>(shown) / static_cast<float>(targetMoney) * 100.0f;
}

bool starReached(int index, int shown, int targetMoney) {
    if (index < 0 || index > 2) return false;
    // Widened before multiplying, because an int would overflow above about 21 million coins. For
    // a goal of 50 the first star needs 22 coins: 2200 >= 50 * 44.
    return int64_t(shown) * 100 >= int64_t(targetMoney) * kStarPercent[static_cast<size_t>(index)];
}

int starsAt(int shown, int targetMoney) {
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (starReached(i, shown, targetMoney)) ++n;
    return n;
}

bool shiftSuccessful(int shiftMoney, int targetMoney, int hearts, int targetHearts, int served,
                     int targetServed) {
    // The first star's rule in whole numbers, so the judgement and the star counter never disagree.
    return starReached(0, shiftMoney, targetMoney) && hearts >= targetHearts && served >= targetServed;
}

bool closingSuccess(int stars, int hearts, int targetHearts, int served, int targetServed) {
    return stars >= 1 && hearts >= targetHearts && served >= targetServed;
}

bool closingPassed(bool success, int level, int levelMaxOfMode) {
    return success || level < levelMaxOfMode;
}

int coinCountStep(int shiftMoney) {
    if (shiftMoney > -30 && shiftMoney < 30) return 1;
    return shiftMoney / 30;
}

int heartCountStep(int hearts) {
    if (hearts <= 0) return 0;
    return (hearts + 29) / 30;
}

StarReward threeStarReward(int storedBest, int storedAward) {
    StarReward r;
    if (storedBest <= 0) r.cash = 1 - storedBest;
    if (storedAward <= 1) r.power = 2 - storedAward;
    return r;
}

StagePos nextStage(int level, int stage) {
    if (stage >= 3) return {level + 1, 1};
    return {level, stage + 1};
}

bool opensNextStage(int level, int stage, int stageCount) {
    // The same as stageNumber(level, stage) == stageCount: level 2 stage 1 is number 4, and 3 * 2
    // + 1 equals 4 + 3.
    return 3 * level + stage == stageCount + 3;
}

bool hasLevelsAhead(int gameMode, int levelMaxOfMode) {
    return gameMode == 0 ? levelMaxOfMode < 196 : levelMaxOfMode < 31;
}

std::vector<int> bonusDrawList(const std::vector<std::vector<BkModel>>& groups, int k) {
    std::vector<int> list;
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < groups[g].size(); ++i) {
            const BkModel& bk = groups[g][i];
            if (!bk.available || bk.values[3] > k || k > bk.values[4]) continue;
            // The packing stays unambiguous while a group has fewer than 1000 entries. A weight of
            // 0 or less adds nothing.
            for (int w = 0; w < bk.values[5]; ++w) list.push_back(static_cast<int>(g * 1000 + i));
        }
    // Counted before the blanks go in, so exactly half of the list is -1: weights 2 and 1 give
    // three entries and three blanks. With nothing drawable the list is empty and has no index 0
    // to read.
    size_t n = list.size();
    list.insert(list.end(), n, -1);
    return list;
}

float guestBasePay(int guestType) {
    switch (guestType) {
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
        return 4;
    case 5:
        return 6;
    case 6:
    case 7:
        return 8;
    case 8:
    case 9:
        return 10;
    case 99:
        return 200;
    default:
        return 0;
    }
}

int heartsFor(int patience) {
    if (patience <= 0) return 0;
    return (patience + 11) / 12;
}

int waitingMood(int patience) {
    // The mood steps are 60, 57, ..., 3; index 0 and 19 change nothing.
    if (patience < 3 || patience > 60 || patience % 3 != 0) return 0;
    // Patience 57 to 42 gives i = 1 to 6, 39 to 24 gives 7 to 12, and 21 to 6 gives 13 to 18.
    int i = (60 - patience) / 3;
    if (i >= 1 && i <= 6) return 2;
    if (i >= 7 && i <= 12) return 3;
    if (i >= 13 && i <= 18) return 4;
    return 0;
}

int snackPatience(int patience, int hearts) {
    if (patience == 0) return 0;
    return std::min(patience + 12 * hearts, 60);
}

// Answers for every patience, unlike waitingMood, since a snack can land between the steps of
// three: 40 and one heart make 52.
int snackMood(int patience) {
    if (patience >= 37) return 2;
    if (patience >= 18) return 3;
    return 4;
}
