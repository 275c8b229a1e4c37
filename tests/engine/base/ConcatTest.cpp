/*
 * Checks that concat joins literals, strings, views and no pieces at all, in argument order and by
 * length.
 */
#include "engine/base/Concat.h"
#include <gtest/gtest.h>

using namespace tk;

TEST(Concat, JoinsLiteralsStringsAndViewsInOrder) {
    const std::string word = "coins";
    const std::string_view tail = "!?";
    EXPECT_EQ(concat("+", std::to_string(-42)), "+-42");
    EXPECT_EQ(concat("<", word, "> at line ", std::to_string(7), tail.substr(0, 1)), "<coins> at line 7!");
    EXPECT_EQ(concat(word, word), "coinscoins");
    EXPECT_EQ(concat("", std::string(), ""), "");
    EXPECT_EQ(concat(), "");
}

TEST(Concat, KeepsEmbeddedNulsOfStringPieces) {
    // The length is given because building from a plain literal would stop at the nul and keep
    // only "a".
    const std::string withNul("a\0b", 3);
    const std::string joined = concat(withNul, "c");
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined, std::string("a\0bc", 4));
}
