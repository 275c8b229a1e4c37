/*
 * Turns times into power: the stamp functions work out the seconds away, addAbsence puts them on
 * the timer, and tickPower trades each full 300 s for a point up to the cap. Nothing here reads a
 * clock or keeps state; the caller passes the times and owns the PowerState.
 */
#include "data/PowerClock.h"

#include <algorithm>

uint32_t powerStamp(int64_t epochSeconds) {
    int64_t m = epochSeconds % kPowerStampWrap;
    // The remainder keeps the sign of its operand, so -1 becomes 9999999 here.
    if (m < 0) m += kPowerStampWrap;
    return static_cast<uint32_t>(m);
}

uint32_t creditAbsence(uint32_t powerTimer, uint32_t last, uint32_t now) {
    return now > last ? powerTimer + (now - last) : powerTimer;
}

uint32_t absenceSeconds(uint32_t lastFull, uint32_t highWater, uint32_t lastWrapped, uint32_t nowFull) {
    if (lastFull == 0) return creditAbsence(0, lastWrapped, powerStamp(nowFull));
    uint32_t from = std::max(lastFull, highWater);
    return nowFull > from ? nowFull - from : 0;
}

uint32_t addAbsence(uint32_t powerTimer, uint32_t seconds) {
    uint64_t sum = uint64_t(powerTimer) + seconds;
    // The sum is 64 bits wide and cannot overflow. The limit is never below powerTimer, so a
    // credit cannot shrink a timer that is already larger.
    return static_cast<uint32_t>(std::min<uint64_t>(sum, std::max<uint64_t>(powerTimer, kPowerStampWrap)));
}

int32_t infiniteRemaining(uint32_t start, uint32_t now) {
    uint32_t elapsed = now - start; // unsigned on purpose: a start in the future reads as long over
    return elapsed < kInfinitePowerSeconds ? static_cast<int32_t>(kInfinitePowerSeconds - elapsed) : 0;
}

uint32_t tickPower(PowerState& s, const std::function<void()>& onBlocks) {
    if (s.infinitePower && s.infiniteLeft > 0) {
        --s.infiniteLeft;
        s.infiniteMin = s.infiniteLeft / 60;
        s.infiniteSec = s.infiniteLeft % 60;
    } else {
        s.infiniteMin = s.infiniteSec = 0;
    }

    // Whole blocks at once: time beyond the cap is consumed without effect.
    uint32_t blocks = s.powerTimer / kPowerPointSeconds;
    if (blocks > 0) {
        s.powerTimer -= blocks * kPowerPointSeconds;
        if (s.power < s.powerMax) {
            int64_t room = int64_t(s.powerMax) - s.power;
            s.power += static_cast<int32_t>(std::min<int64_t>(room, blocks));
        }
        if (onBlocks) onBlocks();
    }

    if (s.power < s.powerMax) {
        ++s.powerTimer;
        // A timer of 125 shows 2 min 55 s, the 175 s left of 300; at 60 it shows 3 and 60.
        s.powerTimerMin = 4 - static_cast<int32_t>(s.powerTimer / 60);
        s.powerTimerSec = 60 - static_cast<int32_t>(s.powerTimer % 60);
    } else {
        s.powerTimer = 0;
        s.powerTimerMin = 4;
        s.powerTimerSec = 60;
    }
    return blocks;
}
