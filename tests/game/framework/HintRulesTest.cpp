/*
 * Checks the plain rules behind the hint dialog: which buttons a type gets at a given level, where
 * they stand and which images label them. No scene or engine is needed. Unlike the dialog's own
 * tests, the order of the buttons counts here, and the close button isn't part of the list.
 */
#include "framework/HintRules.h"

#include <gtest/gtest.h>

using namespace HintRules;

TEST(HintRulesTest, ButtonsPerType) {
    auto tags = [](int type, int levelMax) {
        std::vector<int> out;
        for (auto& b : hintButtons(type, levelMax, 0)) out.push_back(b.tag);
        return out;
    };
    EXPECT_EQ(tags(1, 1), (std::vector<int>{100, 1}));
    EXPECT_EQ(tags(2, 1), (std::vector<int>{2}));
    EXPECT_EQ(tags(3, 3), (std::vector<int>{3}));
    EXPECT_EQ(tags(3, 4), (std::vector<int>{3, 1}));
    EXPECT_EQ(tags(4, 1), (std::vector<int>{4}));
    EXPECT_EQ(tags(5, 1), (std::vector<int>{5}));
    EXPECT_TRUE(tags(0, 1).empty());
    EXPECT_TRUE(tags(6, 1).empty());

    auto one = hintButtons(3, 3, 21);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].image, "hint_an.png");
    // A single button stands at 320; two stand at 200 and 440, each 120 from that middle.
    EXPECT_EQ(one[0].x, 320);
    EXPECT_EQ(one[0].labels[0].first, "hint_antw_3_21.png");
    auto two = hintButtons(3, 4, 9);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].x, 200);
    EXPECT_EQ(two[1].x, 440);
    // With two buttons the label image changes from the "3" form to the "p" form; the number at
    // the end is the language passed in.
    EXPECT_EQ(two[0].labels[0].first, "hint_antw_p_9.png");
    ASSERT_EQ(two[1].labels.size(), 2u);
    EXPECT_EQ(two[1].labels[0], (std::pair<std::string, float>{"hint_xyzp_9.png", 82.f}));
    EXPECT_EQ(two[1].labels[1], (std::pair<std::string, float>{"hint_xyzp_logo.png", 176.f}));
    auto spin = hintButtons(1, 1, 0);
    // Only the coin spin carries a price, not the video button beside it.
    EXPECT_TRUE(spin[0].priceLabel);
    EXPECT_FALSE(spin[1].priceLabel);
}
