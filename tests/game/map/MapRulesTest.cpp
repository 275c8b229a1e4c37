#include "map/MapRules.h"

#include <gtest/gtest.h>

using namespace MapRules;

TEST(MapRules, LockLevelIsRaisedByBlocksAndKeptOnTheGrid) {
    struct Case {
        int saved, levelMax, expected;
    };
    const Case cases[] = {
        {31, 1, 31},
        {31, 30, 31},
        {31, 31, 31},
        {31, 32, 46},
        {31, 100, 106},
        {46, 46, 46},
        {181, 181, 181},
        {181, 182, 196},
        {31, 196, 196},
        {196, 196, 196},
        // damaged saves: missing (0), negative, inside the open block, off the grid
        {0, 1, 31},
        {-5, 1, 31},
        {15, 1, 31},
        {40, 1, 31},
        {50, 47, 61},
        {999, 50, 196},
    };
    for (const Case& c : cases)
        EXPECT_EQ(repairLockLevel(c.saved, c.levelMax), c.expected)
            << c.saved << " at levelMax " << c.levelMax;
}

TEST(MapRules, LockRequirementAndUnlockRule) {
    ASSERT_NE(lockNeed(31), nullptr);
    EXPECT_EQ(lockNeed(31)->levels, 30);
    EXPECT_EQ(lockNeed(31)->stars, 200);
    EXPECT_EQ(lockNeed(106)->stars, 890);
    EXPECT_EQ(lockNeed(181)->levels, 180);
    EXPECT_EQ(lockNeed(181)->stars, 1550);
    for (int off : {196, 30, 45, 0, 211}) EXPECT_EQ(lockNeed(off), nullptr) << off;

    struct Case {
        int lock, stars, levelMax;
        bool opens;
    };
    const Case cases[] = {
        {31, 200, 31, true},  {31, 199, 31, false},   {31, 5000, 30, false},    {46, 350, 46, true},
        {46, 349, 46, false}, {181, 1550, 181, true}, {196, 99999, 196, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canUnlock(c.lock, c.stars, c.levelMax), c.opens)
            << c.lock << " with " << c.stars << " stars at " << c.levelMax;
}

TEST(MapRules, TheMarkerIsTheFirstMilestoneWithinFourLevels) {
    struct Case {
        int levelMax, marker, level; // marker 0: none
    };
    const Case cases[] = {{1, 103, 2},   {2, 103, 2},     {18, 105, 20}, {20, 105, 20}, {26, 102, 27},
                          {29, 106, 30}, {183, 103, 186}, {187, 0, 0},   {195, 0, 0},   {196, 0, 0}};
    for (const Case& c : cases) {
        const Milestone* m = markerFor(c.levelMax);
        if (c.marker == 0) {
            EXPECT_EQ(m, nullptr) << c.levelMax;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.levelMax;
        EXPECT_EQ(m->marker, c.marker) << c.levelMax;
        EXPECT_EQ(m->level, c.level) << c.levelMax;
    }
}

TEST(MapRules, StarBadgeAndNumberFontFollowTheStarSum) {
    struct Case {
        int sum, badge;
        bool gold;
    };
    const Case cases[] = {{0, 0, false}, {2, 0, false}, {3, 1, false}, {5, 1, false},
                          {6, 2, false}, {8, 2, false}, {9, 3, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(starBadge(c.sum), c.badge) << c.sum;
        EXPECT_STREQ(levelNumberFont(c.sum), c.gold ? "bmFont/btn_lv_3_num.fnt" : "bmFont/btn_lv_num.fnt")
            << c.sum;
    }
}

TEST(MapRules, CountdownTexts) {
    EXPECT_EQ(countdownText(4, 60), "04:59"); // a timer that has not ticked yet
    EXPECT_EQ(countdownText(0, 5), "00:05");
    EXPECT_EQ(countdownText(12, 0), "12:00");
    EXPECT_EQ(regenerationText(3, 7), "03:07");
    EXPECT_EQ(regenerationText(5, 0), "05:00");
}

TEST(MapRules, BackgroundTilesRepeatTheFirstThreeAtTheTop) {
    const char* expected[kTiles] = {"01", "02", "03", "04", "05", "06", "07",
                                    "08", "09", "10", "11", "01", "02", "03"};
    for (int i = 0; i < kTiles; ++i)
        EXPECT_EQ(tileName(i), std::string("level_bg_") + expected[i] + ".png") << i;
    EXPECT_FLOAT_EQ(tileStretch(639.2f, 640), 639.2f / 640);
    EXPECT_FLOAT_EQ(tileStretch(720, 640), 1.125f);
}

TEST(MapRules, ScrollLimitsAndTheLockCut) {
    struct Case {
        Offset in;
        float lowest;
        Offset out;
    };
    const Case cases[] = {
        {{0, 100}, -13000, {0, 0}},         // past the bottom of the map
        {{25, -500}, -13000, {0, -500}},    // sideways drift is put back
        {{0, -20000}, -13000, {0, -13000}}, // past the top
        {{0, -10}, 200, {0, 0}},            // a map shorter than the screen stays at its bottom
    };
    for (const Case& c : cases) {
        Offset o = clampMapOffset(c.in, c.lowest);
        EXPECT_FLOAT_EQ(o.x, c.out.x);
        EXPECT_FLOAT_EQ(o.y, c.out.y) << c.in.y;
    }
    EXPECT_FLOAT_EQ(cutHeight(2291, 1385, 14560), 2291 + 1.7f * 1385);
    EXPECT_FLOAT_EQ(cutHeight(14266, 1385, 14560), 14560);
    EXPECT_FLOAT_EQ(centreOffset(7028, 1385), -(7028 - 692.5f));
}
