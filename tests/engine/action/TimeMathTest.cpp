/*
 * Checks the plain arithmetic under the timed actions, mostly with tables of inputs and results:
 * time ratios, shortest turns, easing and Bézier curves, and seconds turned into whole
 * microseconds. Only free functions are called, with no node or frame involved.
 */
#include "engine/action/Easing.h"
#include "engine/action/RotateTo.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tk;

TEST(TimeRatio, IsExactAtTheEndsAndForZeroLengths) {
    struct Case {
        Micros elapsed, duration;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 1},     // a zero-length action is finished at once
        {5, 0, 1},     //
        {-3, 10, 0},   // before the start
        {0, 10, 0},    //
        {5, 10, 0.5f}, //
        {999'999, 1'000'000, 0.999999f},
        {1'000'000, 1'000'000, 1},                    // exactly 1, never 0.99999994
        {1'000'001, 1'000'000, 1},                    // never past the end
        {3'600'000'000'000, 7'200'000'000'000, 0.5f}, // long durations keep their precision
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(timeRatio(c.elapsed, c.duration), c.expected) << c.elapsed << "/" << c.duration;
    }
    // The table allows a few units in the last place, so 0.99999994 would pass there. This check
    // accepts nothing but 1.
    EXPECT_EQ(timeRatio(1'000'000, 1'000'000), 1.0f);
}

TEST(ShortestTurn, StaysWithinHalfATurn) {
    struct Case {
        float from, to, expected;
    };
    // From 350 to 10 the plain difference is -340, and a full turn more makes it 20. At exactly
    // half a turn the sign of the request stays: 540 gives 180 and -540 gives -180.
    const Case cases[] = {
        {30, -90, -120}, {350, 10, 20}, {10, 350, -20}, {0, 540, 180},
        {0, -540, -180}, {720, 90, 90}, {45, 45, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(shortestTurn(c.from, c.to), c.expected) << c.from << " -> " << c.to;
}

TEST(EasingCurves, MapTheEndsToThemselves) {
    for (float (*curve)(float) : {easeSineIn, easeSineOut, easeSineInOut}) {
        EXPECT_NEAR(curve(0), 0, 1e-6);
        EXPECT_NEAR(curve(1), 1, 1e-6);
    }
    EXPECT_NEAR(easeRateIn(0.5f, 3), 0.125f, 1e-6);
    EXPECT_NEAR(easeRateOut(0.125f, 3), 0.5f, 1e-6);
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 37.5 + 12.5 = 50 and y is 37.5 +
    // 37.5 = 75.
    Vec2 mid = cubicBezier({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.5f);
    EXPECT_NEAR(mid.x, 50, 1e-4);
    EXPECT_NEAR(mid.y, 75, 1e-4);
}

TEST(SecondsToMicros, RoundsAndSaturatesEveryLoadedNumber) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        Micros expected;
    };
    // 1.96e13 s would be 1.96e19 µs, beyond a signed 64-bit integer, and converting such a double
    // directly is undefined in C++. Hence the limits on both sides, and 0 for NaN.
    const Case cases[] = {
        {0, 0},
        {1.0 / 60, 16'667},
        {-0.0000015, -2},      // half a microsecond rounds away from zero
        {1.96e13, kMaxMicros}, // a damaged particle duration
        {5.2e74, kMaxMicros},  // a damaged armature frame
        {-5.2e74, -kMaxMicros},
        {inf, kMaxMicros},
        {-inf, -kMaxMicros},
        {NAN, 0},
        {123'456'789.5, 123'456'789'500'000}, // long spans keep their microseconds
    };
    for (const auto& c : cases) EXPECT_EQ(secondsToMicros(c.seconds), c.expected) << c.seconds;
}
