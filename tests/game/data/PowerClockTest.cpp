/*
 * Pins the arithmetic of the power timer with fixed times, without reading a real clock. Time away
 * becomes seconds on the timer, and tickPower spends the timer in blocks of 300 seconds, each
 * worth one point up to powerMax. The absence tests cover clocks that wrap or move backwards; the
 * tick tests cover the order of spending, saving, counting and display.
 */
#include "data/PowerClock.h"

#include <gtest/gtest.h>

namespace {

// The remainder is never negative: -1 gives 9,999,999, where the plain % operator would give -1.
TEST(PowerClockTest, StampWrapsEveryTenMillionSeconds) {
    const std::pair<int64_t, uint32_t> cases[] = {
        {0, 0}, {9'999'999, 9'999'999}, {10'000'000, 0}, {1'797'768'000, 7'768'000}, {-1, 9'999'999},
    };
    for (auto [epoch, stamp] : cases) EXPECT_EQ(powerStamp(epoch), stamp) << epoch;
}

TEST(PowerClockTest, AbsenceIsCreditedOnlyForwards) {
    struct Case {
        uint32_t timer, last, now, expected;
    };
    const Case cases[] = {
        {0, 1000, 2000, 1000},      {5, 100, 101, 6}, {7, 2000, 2000, 7}, // no time passed
        {7, 2000, 1500, 7},                                               // clock moved backwards
        {7, 9'999'990, 5, 7},       // an absence across the wrap credits nothing
        {7, 1'797'768'000, 500, 7}, // a fresh save's full epoch time is "later" than any stamp
    };
    for (const auto& c : cases) EXPECT_EQ(creditAbsence(c.timer, c.last, c.now), c.expected) << c.last;
}

// Counting starts at the high-water mark, so setting the clock back and then forward to the same
// moment earns nothing, although it lies 3600 seconds after the last stamp. With both full stamps
// at 0 the wrapped ones are compared instead, and a wrap in between gives 0.
TEST(PowerClockTest, AbsenceIsCountedFromTheLatestStampEverTaken) {
    struct Case {
        const char* name;
        uint32_t lastFull, highWater, lastWrapped, nowFull, expected;
    };
    const Case cases[] = {
        {"an hour away", 1'800'000'000, 1'800'000'000, 0, 1'800'003'600, 3600},
        {"across the wrap", 1'799'999'000, 1'799'999'000, 9'999'000, 1'800'001'000, 2000},
        {"clock went back", 1'800'000'000, 1'800'000'000, 0, 1'799'996'400, 0},
        {"back, then forward again", 1'799'996'400, 1'800'000'000, 0, 1'800'000'000, 0},
        {"back, then past the latest", 1'799'996'400, 1'800'000'000, 0, 1'800'000'060, 60},
        {"old save, forward", 0, 0, 1000, 1'790'002'000, 1000}, // the wrapped stamp 2000
        {"old save, across the wrap", 0, 0, 9'999'990, 1'800'000'005, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absenceSeconds(c.lastFull, c.highWater, c.lastWrapped, c.nowFull), c.expected) << c.name;
    EXPECT_EQ(addAbsence(100, 50), 150u);
    // The sum is capped at kPowerStampWrap, but a timer already above the cap is kept as it is.
    EXPECT_EQ(addAbsence(100, 4'000'000'000u), kPowerStampWrap);
    EXPECT_EQ(addAbsence(4'000'000'000u, 4'000'000'000u), 4'000'000'000u); // never wraps
}

TEST(PowerClockTest, InfinitePowerLastsOneHour) {
    EXPECT_EQ(infiniteRemaining(1000, 1000), 3600);
    EXPECT_EQ(infiniteRemaining(1000, 1100), 3500);
    EXPECT_EQ(infiniteRemaining(1000, 4599), 1);
    EXPECT_EQ(infiniteRemaining(1000, 4600), 0);
    EXPECT_EQ(infiniteRemaining(5000, 4000), 0); // a start in the future is over, not almost four billion
}

struct Tick {
    const char* name;
    PowerState before;
    PowerState after;
    uint32_t blocks;
};

PowerState state(int32_t power, int32_t max, uint32_t timer) {
    PowerState s;
    s.power = power;
    s.powerMax = max;
    s.powerTimer = timer;
    return s;
}

// Works on its own copy, so it can wrap state() to add the expected display to a table row.
PowerState shown(PowerState s, int32_t min, int32_t sec) {
    s.powerTimerMin = min;
    s.powerTimerSec = sec;
    return s;
}

// Blocks are spent before the second is counted, so 299 becomes 300 and the point comes one tick
// later. From 1250, four blocks leave 50 and counting makes 51, shown as 4:09. At or above the cap
// the blocks are still used up and the rest is dropped: 700 at 20 of 15 reports 2 blocks, keeps 20
// and leaves 0.
TEST(PowerClockTest, OneTick) {
    const Tick cases[] = {
        {"counts on below the cap", state(10, 15, 0), shown(state(10, 15, 1), 4, 59), 0},
        {"299 reaches 300", state(10, 15, 299), shown(state(10, 15, 300), -1, 60), 0},
        {"300 gives a point and restarts", state(10, 15, 300), shown(state(11, 15, 1), 4, 59), 1},
        {"1000 s away at 14 of 15", state(14, 15, 1000), shown(state(15, 15, 0), 4, 60), 3},
        {"several points at once", state(5, 15, 1250), shown(state(9, 15, 51), 4, 9), 4},
        {"at the cap the timer stays 0", state(15, 15, 0), shown(state(15, 15, 0), 4, 60), 0},
        {"above the cap from a reward", state(20, 15, 700), shown(state(20, 15, 0), 4, 60), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PowerState s = c.before;
        int calls = 0;
        EXPECT_EQ(tickPower(s, [&] { ++calls; }), c.blocks);
        // The callback runs once per tick however many blocks were spent, and not at all when
        // there were none.
        EXPECT_EQ(calls, c.blocks ? 1 : 0);
        EXPECT_EQ(s.power, c.after.power);
        EXPECT_EQ(s.powerTimer, c.after.powerTimer);
        EXPECT_EQ(s.powerTimerMin, c.after.powerTimerMin);
        EXPECT_EQ(s.powerTimerSec, c.after.powerTimerSec);
    }
}

TEST(PowerClockTest, SaveHookSeesTheStateBetweenTheBlocksAndTheCount) {
    PowerState s = state(10, 15, 600);
    // Starts at a value the callback cannot see, so the test also fails if the callback never
    // runs.
    uint32_t timerAtSave = 99;
    int32_t powerAtSave = 0;
    tickPower(s, [&] {
        timerAtSave = s.powerTimer;
        powerAtSave = s.power;
    });
    EXPECT_EQ(timerAtSave, 0u);
    EXPECT_EQ(powerAtSave, 12);
    EXPECT_EQ(s.powerTimer, 1u);
}

TEST(PowerClockTest, InfiniteCountdownAndDisplay) {
    PowerState s = state(15, 15, 0);
    s.infinitePower = true;
    s.infiniteLeft = 61;
    tickPower(s);
    EXPECT_EQ(s.infiniteLeft, 60);
    EXPECT_EQ(s.infiniteMin, 1);
    EXPECT_EQ(s.infiniteSec, 0);
    s.infiniteLeft = 0;
    // Stale values show that the display is rewritten at zero, while infiniteLeft stays at 0.
    s.infiniteMin = s.infiniteSec = 7;
    tickPower(s);
    EXPECT_EQ(s.infiniteLeft, 0);
    EXPECT_EQ(s.infiniteMin, 0);
    EXPECT_EQ(s.infiniteSec, 0);
}

// 13,333,333 blocks are reported but power stops at 15, and the 100 seconds left over are dropped
// because the cap is reached.
TEST(PowerClockTest, AHugeSavedTimerIsConsumedAtOnce) {
    PowerState s = state(0, 15, 4'000'000'000u);
    EXPECT_EQ(tickPower(s), 4'000'000'000u / 300);
    EXPECT_EQ(s.power, 15);
    EXPECT_EQ(s.powerTimer, 0u);
}

} // namespace
