/*
 * Checks the helper that fills one or two integers into a printf-style pattern and returns a
 * string. The cases cover zero, negative numbers and the ends of the int range, then text too long
 * for a small buffer.
 */
#include "framework/NumberFormat.h"
#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(NumberFormatTest, FillsOneNumberWithItsFlagsAndWidth) {
    struct Case {
        const char* pattern;
        int value;
        const char* expected;
    };
    // The "+" is plain text in the pattern, so -3 gives "+-3". The minus sign counts towards the
    // width: -5 in "%02d" is already two characters and gets no zero.
    const Case cases[] = {
        {"%d", 0, "0"},
        {"%d", -7, "-7"},
        {"%d", INT_MAX, "2147483647"},
        {"%d", INT_MIN, "-2147483648"},
        {"+%d", 0, "+0"},
        {"+%d", -3, "+-3"},
        {"%02d", 5, "05"},
        {"%02d", -5, "-5"},
        {"%03d", 42, "042"},
        {"food_%d.png", 101, "food_101.png"},
        {"x%d", INT_MIN, "x-2147483648"},
        {"100%% %d", 1, "100% 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST(NumberFormatTest, FillsTwoNumbersInOrder) {
    EXPECT_EQ(formatNumber("%d/%d", 3, 10), "3/10");
    EXPECT_EQ(formatNumber("%d/%d", 0, 0), "0/0");
    EXPECT_EQ(formatNumber("%d/%d", INT_MIN, INT_MAX), "-2147483648/2147483647");
    EXPECT_EQ(formatNumber("bk_bq_%d_1_%d.png", 2, -1), "bk_bq_2_1_-1.png");
}

TEST(NumberFormatTest, ALongTextIsNotCutShort) {
    const std::string prefix(200, 'a');
    const std::string pattern = prefix + "_%d_%d.png";
    EXPECT_EQ(formatNumber(pattern.c_str(), INT_MIN, INT_MAX), prefix + "_-2147483648_2147483647.png");
    // exactly at and one past the point where a short text stops fitting
    for (size_t len : {62u, 63u, 64u, 65u}) {
        // The pattern has len - 1 letters and one digit follows, so the result is exactly len
        // long. Checking the last character shows that the digit wasn't cut off.
        const std::string p = std::string(len - 1, 'b') + "%d";
        const std::string text = formatNumber(p.c_str(), 7);
        EXPECT_EQ(text.size(), len) << len;
        EXPECT_EQ(text.back(), '7') << len;
    }
}

} // namespace
