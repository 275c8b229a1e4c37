/*
 * Checks the clock's text parser, its fake mode and its real mode. The clock is one instance for
 * the whole process: useFake() sets it to a local time, advance() moves it from there, and
 * useReal() returns it to system time. The fixture calls useReal() after each test, so a fake time
 * does not reach the next one.
 */
#include "engine/platform/Clock.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {
class ClockTest : public testing::Test {
protected:
    void TearDown() override { Clock::getInstance().useReal(); }
    Clock& clock = Clock::getInstance();
};
} // namespace

TEST_F(ClockTest, ParsesLocalTimesAndRefusesBadOnes) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Fields need their full width and must exist in the calendar: 2024 has a 29 February, 2025
    // has none. mktime alone would accept 30 February and turn it into a day in March.
    const Case cases[] = {
        {"2026-12-20 12:00:00", true},
        {"2024-02-29 23:59:59", true},
        {"1970-01-02 00:00:00", true},
        {"2026-02-30 12:00:00", false},
        {"2025-02-29 12:00:00", false},
        {"2026-13-01 12:00:00", false},
        {"2026-12-20 24:00:00", false},
        {"2026-12-20 12:60:00", false},
        {"2026-12-20", false},
        {"2026-12-20 12:00:00x", false},
        {"", false},
        {"2026-12-2012:00:00", false},
        {"2026-1-20 12:00:00", false},
        {" 2026-12-20 12:00:00", false},
        {"2026-12-20T12:00:00", false},
        {"garbage", false},
    };
    for (const Case& c : cases) {
        int64_t s = -1;
        EXPECT_EQ(Clock::parseLocalTime(c.text, s), c.ok) << c.text;
    }
    EXPECT_FALSE(clock.useFake("2026-02-30 12:00:00"));
    EXPECT_FALSE(clock.isFake()) << "a bad time leaves the clock as it was";
}

TEST_F(ClockTest, FakeClockMovesOnlyWhenAdvanced) {
    ASSERT_TRUE(clock.useFake("2026-12-20 12:00:00"));
    std::tm d = clock.localDate();
    // std::tm counts years from 1900 and months from 0, so December 2026 is 126 and 11.
    EXPECT_EQ(d.tm_year, 126);
    EXPECT_EQ(d.tm_mon, 11);
    EXPECT_EQ(d.tm_mday, 20);
    EXPECT_EQ(d.tm_hour, 12);
    EXPECT_EQ(d.tm_min, 0);
    int64_t start = clock.nowMicros();
    EXPECT_EQ(clock.nowMicros(), start);
    clock.advance(12 * 3600 * 1'000'000LL + 1'500'000); // half a day and 1.5 s
    int64_t s = 0, us = 0;
    clock.now(s, us);
    // The text gave whole seconds, so start has no fraction and the added half second comes back
    // alone in us.
    EXPECT_EQ(s, start / 1'000'000 + 12 * 3600 + 1);
    EXPECT_EQ(us, 500'000);
    d = clock.localDate();
    EXPECT_EQ(d.tm_mday, 21);
    EXPECT_EQ(d.tm_hour, 0);
    EXPECT_EQ(d.tm_sec, 1);
    clock.advance(-2'000'000); // the driver may move it back
    // 12 h + 1.5 s - 2 s is half a second short of midnight.
    EXPECT_EQ(clock.nowMicros(), start + 12 * 3600 * 1'000'000LL - 500'000);
}

TEST_F(ClockTest, RealClockIgnoresAdvance) {
    clock.useReal();
    int64_t before = clock.nowMicros();
    clock.advance(3600LL * 1'000'000);
    int64_t after = clock.nowMicros();
    EXPECT_GE(after, before);
    // An hour was asked for; less than a minute shows that none of it was applied.
    EXPECT_LT(after - before, 60LL * 1'000'000);
    EXPECT_GT(before, 1'600'000'000LL * 1'000'000) << "seconds since the epoch, in microseconds";
}
