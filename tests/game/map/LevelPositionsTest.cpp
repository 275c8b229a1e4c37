/*
 * Checks the table of level button positions, both as shipped and as parsed from text. The first
 * test compares chosen rows and then the shape of the whole path; the second feeds small tables to
 * the parser and looks for the place named in its error.
 */
#include "map/LevelPositions.h"

#include <cmath>
#include <gtest/gtest.h>

// Levels count from 1 and the vector from 0, so level 109 is p[108].
TEST(LevelPositions, TellingRowsAndThePathsShape) {
    const auto& p = LevelPositions::get();
    ASSERT_EQ(p.size(), 196u);
    struct Row {
        int level;
        float x, y;
    };
    const Row rows[] = {{1, 187, 252},    {2, 290, 313},     {3, 394, 345},     {4, 487, 401},
                        {5, 486, 515},    {30, 339, 2282},   {31, 450, 2291},   {100, 124, 7028},
                        {108, 279, 7711}, {194, 332, 14103}, {195, 239, 14166}, {196, 244, 14266}};
    for (const Row& r : rows) {
        EXPECT_EQ(p[size_t(r.level - 1)].x, r.x) << r.level;
        EXPECT_EQ(p[size_t(r.level - 1)].y, r.y) << r.level;
    }
    EXPECT_EQ(p[108].y, 7703); // level 109, the one step down
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Skips the pair of levels 108 and 109, where y falls from 7711 to 7703. Every other step
        // has to go up.
        if (i + 1 != 108) {
            EXPECT_LT(p[i].y, p[i + 1].y) << "level " << i + 2;
        }
    }
    // Inside the path's band and the fourteen 1040-high tiles; no button covers another (86 wide).
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i].x, 62) << i + 1;
        EXPECT_LE(p[i].x, 557) << i + 1;
        EXPECT_LT(p[i].y, 14 * 1040 - 43) << i + 1;
        // Compares each pair once. Centres at least one button width apart keep the buttons from
        // covering each other.
        for (size_t j = i + 1; j < p.size(); ++j)
            EXPECT_GE(std::hypot(p[i].x - p[j].x, p[i].y - p[j].y), 86) << i + 1 << " and " << j + 1;
    }
    // Numbers outside the table give the nearest end: 0 the first level, 500 the last.
    EXPECT_EQ(LevelPositions::at(0), p[0]);
    EXPECT_EQ(LevelPositions::at(500), p[195]);
}

TEST(LevelPositions, BrokenTablesAreRefusedWithThePlace) {
    std::string full = "level,x,y\n";
    for (int l = 1; l <= 196; ++l) full += std::to_string(l) + ",100," + std::to_string(l * 10) + "\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error; // empty: accepted
    };
    std::string swapped = full;
    // Turns the third row's number into 4. The line breaks and comma in the pattern keep it from
    // matching 30 or 13.
    swapped.replace(swapped.find("\n3,"), 3, "\n4,");
    const Case cases[] = {
        {"complete", full, ""},
        {"missing column", "level,x\n1,2\n", "needs the columns"},
        {"not a number", "level,x,y\n1,abc,3\n", ":2: level, x and y must be whole numbers"},
        {"short row", "level,x,y\n1,2\n", "level_positions.csv:2"},
        {"out of order", swapped, "level 4 where 3 belongs"},
        {"too few", "level,x,y\n1,2,3\n", "1 levels, needs 196"},
    };
    for (const Case& c : cases) {
        std::vector<tk::Vec2> out;
        std::string error;
        bool ok = LevelPositions::parse(c.text, out, error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << c.what << ": " << error;
            EXPECT_EQ(out.size(), 196u) << c.what;
        } else {
            EXPECT_FALSE(ok) << c.what;
            // Looks for a part of the message only, so its wording may change around the place and
            // the reason.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}
