/*
 * Runs clampLoaded over a table of values and bounds, checking both the result and whether a
 * message naming the file and the field was written.
 */
#include "engine/base/DataRange.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tk;

TEST(DataRange, OutOfRangeValuesAreLoggedByNameAndClamped) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value, lo, hi, expected;
        bool logged;
    };
    const Case cases[] = {
        {5, 0, 10, 5, false},    {0, 0, 10, 0, false},     {10, 0, 10, 10, false},
        {-1, 0, 10, 0, true},    {1e300, 0, 10, 10, true}, {inf, -5, 5, 5, true},
        {-inf, -5, 5, -5, true}, {NAN, -5, 5, 0, true}, // NaN: the in-range value nearest to 0
        {NAN, 2, 5, 2, true},    {NAN, -5, -2, -2, true},
    };
    for (const auto& c : cases) {
        // Each case captures stderr separately, so a message from one row cannot count for the
        // next.
        testing::internal::CaptureStderr();
        double got = clampLoaded("fx/a.plist", "speed", c.value, c.lo, c.hi);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, c.expected) << c.value;
        // Rows that are in range, bounds included, must leave this text out; 10 in 0..10 is
        // silent, while -1 becomes 0 and is reported.
        EXPECT_EQ(err.find("fx/a.plist: speed ") != std::string::npos, c.logged) << c.value << ": " << err;
    }
}
