#pragma once
#include <cstdint>
#include <functional>

// The power rules as plain arithmetic: one point every 300 s below the cap, absence credited from
// time stamps that wrap every 10 000 000 s, and an infinite-power period of one hour.
struct PowerState {
    int32_t power = 0;
    int32_t powerMax = 0;
    uint32_t powerTimer = 0;
    bool infinitePower = false;
    int32_t infiniteLeft = 0;
    int32_t powerTimerMin = 4, powerTimerSec = 60;
    int32_t infiniteMin = 0, infiniteSec = 0;
};

constexpr uint32_t kPowerStampWrap = 10'000'000;
constexpr uint32_t kPowerPointSeconds = 300;
constexpr uint32_t kInfinitePowerSeconds = 3600;

// "now" of the power logic: seconds since the epoch modulo 10 000 000.
uint32_t powerStamp(int64_t epochSeconds);
// The timer after an absence from last to now; a clock that went backwards (or a wrap) credits nothing.
uint32_t creditAbsence(uint32_t powerTimer, uint32_t last, uint32_t now);
// Seconds of absence to credit at nowFull (seconds since the epoch). lastFull is the full-width stamp
// of the last power save and highWater the latest time ever stamped, both 0 in saves that predate
// them; such saves fall back on the wrapped stamp lastWrapped, where a wrap credits nothing. Time
// already stamped once is never credited again, even after the clock went back and forward.
uint32_t absenceSeconds(uint32_t lastFull, uint32_t highWater, uint32_t lastWrapped, uint32_t nowFull);
// The timer after crediting seconds, never beyond one wrap of the stamps (far more than any cap needs).
uint32_t addAbsence(uint32_t powerTimer, uint32_t seconds);
// Seconds of infinite power left at now for a period that began at start; 0 once it is over.
int32_t infiniteRemaining(uint32_t start, uint32_t now);
// One second of the power clock. When whole 300 s blocks were consumed, onBlocks runs right after
// them (the game saves the power state there), before the timer counts on. Returns the blocks.
uint32_t tickPower(PowerState& s, const std::function<void()>& onBlocks = {});
