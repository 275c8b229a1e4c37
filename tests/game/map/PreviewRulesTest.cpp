#include "map/PreviewRules.h"
#include "../data/MapPropStore.h"
#include "data/ContentTables.h"
#include "shift/ShiftRules.h"

#include <gtest/gtest.h>

using namespace PreviewRules;

TEST(PreviewRulesTest, StageChoiceStarsAndTabs) {
    struct Case {
        StageStars stars;
        int chosen, bigStars;
        std::array<bool, 3> enabled;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, 0, {true, false, false}}, {{3, 0, 0}, 2, 1, {true, true, false}},
        {{3, 3, 3}, 3, 3, {true, true, true}},   {{1, 1, 0}, 3, 0, {true, true, true}},
        {{2, 2, 2}, 3, 2, {true, true, true}},   {{0, 3, 3}, 1, 2, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars[0] << c.stars[1] << c.stars[2]);
        EXPECT_EQ(chosenStage(c.stars), c.chosen);
        EXPECT_EQ(bigStarCount(c.stars), c.bigStars);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(stageTabEnabled(s, chosenStage(c.stars)), c.enabled[size_t(s - 1)]);
    }
}

TEST(PreviewRulesTest, GoalBoxShowsTheFewestCoinsThatPass) {
    // 44 % rounded up: level 1's 100 shows 44, its 241 shows 107 (106.04 coins are not enough).
    const std::pair<int, int> cases[] = {{100, 44},  {241, 107}, {248, 110},
                                         {245, 108}, {25, 11},   {50, 22},
                                         {0, 0},     {1, 1},     {2000000000, 880000000}};
    for (auto [goal, shown] : cases) EXPECT_EQ(shownCoinGoal(goal), shown) << goal;
}

TEST(PreviewRulesTest, GoalBoxNumberIsExactlyThePassMarkOfEveryStage) {
    const ContentTables& t = ContentTables::get();
    for (int mode : {0, 1})
        for (int level = 1; level <= t.levelCount(mode); ++level)
            for (int stage = 1; stage <= 3; ++stage) {
                const ContentTables::Stage* goal = t.stage(mode, level, stage);
                ASSERT_NE(goal, nullptr);
                const int shown = shownCoinGoal(goal->coins);
                SCOPED_TRACE(testing::Message() << mode << " " << level << "-" << stage);
                EXPECT_TRUE(shiftSuccessful(shown, goal->coins, goal->hearts, goal->hearts, goal->served,
                                            goal->served));
                EXPECT_FALSE(shiftSuccessful(shown - 1, goal->coins, goal->hearts, goal->hearts, goal->served,
                                             goal->served));
            }
}

TEST(PreviewRulesTest, DishCellKinds) {
    struct Case {
        int id, counter, unlock, intro;
        DishCell cell;
    };
    const Case cases[] = {
        {1001, 1, 1, 2, DishCell::NewBadge},   {1002, 2, 2, 1, DishCell::MysteryBox},
        {1002, 2, 2, 0, DishCell::MysteryBox}, {1002, 3, 2, 2, DishCell::Plain},
        {1004, 2, 7, 0, DishCell::Plain},      {1000, 1, 1, 2, DishCell::Empty},
        {1145, 1, 1, 2, DishCell::Empty},      {10000, 1, 1, 2, DishCell::Empty},
    };
    for (const Case& c : cases) EXPECT_EQ(dishCell(c.id, c.counter, c.unlock, c.intro), c.cell) << c.id;
    EXPECT_EQ(dishCounter(1086, 5, 9), 9);
    EXPECT_EQ(dishCounter(1102, 5, 9), 9);
    EXPECT_EQ(dishCounter(1085, 5, 9), 5);
    EXPECT_EQ(dishCounter(1103, 5, 9), 5);
}

TEST(PreviewRulesTest, StartSteps) {
    struct Case {
        bool starting;
        int power;
        bool infinite, pending;
        StartStep step;
    };
    const Case cases[] = {
        {false, 3, false, false, StartStep::Start},    {false, 2, false, false, StartStep::PowerHint},
        {false, 0, false, true, StartStep::PowerHint}, {false, 0, true, false, StartStep::Start},
        {false, 3, false, true, StartStep::Introduce}, {true, 3, false, false, StartStep::Ignore},
        {true, 2, false, false, StartStep::PowerHint}, {true, 0, true, false, StartStep::PowerHint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startStep(c.starting, c.power, c.infinite, c.pending), c.step)
            << c.starting << " " << c.power << " " << c.infinite << " " << c.pending;
    EXPECT_EQ(powerAfterStart(3, false), 0);
    EXPECT_EQ(powerAfterStart(2, true), 2);
}

TEST(PreviewRulesTest, PendingIntroductionKeepsToTheFamily) {
    std::vector<FoodMenu> records(6);
    const int ids[] = {1001, 1002, 1086, 1087, 1103, 1104};
    for (size_t i = 0; i < records.size(); ++i) records[i].id = ids[i], records[i].state = 2;
    EXPECT_EQ(pendingIntroduction(records, 0), -1);
    records[3].state = 1; // an event dish
    EXPECT_EQ(pendingIntroduction(records, 0), -1);
    EXPECT_EQ(pendingIntroduction(records, 1), 3);
    records[5].state = 1;
    records[4].state = 1;
    EXPECT_EQ(pendingIntroduction(records, 0), 4);
    records[0].state = 0;
    EXPECT_EQ(pendingIntroduction(records, 0), 4);
}

TEST(PreviewRulesTest, RatingHintIsOneDrawInFiftyFromLevelFive) {
    // int(r / 2^31 x 50) is 0 exactly for r below 2^31 / 50 = 42949672.96.
    EXPECT_TRUE(ratingHintDrawn(5, 0));
    EXPECT_TRUE(ratingHintDrawn(5, 42949672));
    EXPECT_FALSE(ratingHintDrawn(5, 42949673));
    EXPECT_FALSE(ratingHintDrawn(5, 2147483647));
    EXPECT_FALSE(ratingHintDrawn(4, 0));
    EXPECT_TRUE(ratingHintDrawn(195, 1));
}

namespace {

std::vector<int> ids(const std::vector<RemindModel>& v) {
    std::vector<int> out;
    for (auto& r : v) out.push_back(r.id);
    return out;
}

} // namespace

TEST(PreviewRulesTest, NoticesForNewScreensOnlyAtTheirLevel) {
    const ContentTables& t = ContentTables::get();
    MapPropStore save;
    // A stage counter no ingredient unlocks at, so only the screens speak.
    int quiet = 1;
    while (true) {
        bool any = false;
        for (int id = 101; id <= 159; ++id) any = any || t.ingredientUnlock(id) == quiet;
        if (!any) break;
        ++quiet;
    }
    const std::pair<int, std::vector<int>> cases[] = {
        {3, {}}, {4, {1700201}}, {6, {1700202}}, {10, {1700203}}, {15, {1700204}}, {16, {1700205}}, {17, {}}};
    for (auto& [levelMax, want] : cases) {
        NoticeInputs in;
        in.levelMax = levelMax;
        in.stageCount = quiet;
        EXPECT_EQ(ids(buildNotices(in, save, t)), want) << levelMax;
    }
    NoticeInputs in;
    in.levelMax = 4;
    in.stageCount = quiet;
    auto got = buildNotices(in, save, t);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, 1700000);
    EXPECT_EQ(got[0].image, "level_mf.png");
    save.setProp("ALL_1700201", "1");
    EXPECT_TRUE(buildNotices(in, save, t).empty());
}

TEST(PreviewRulesTest, NoticesInKindOrderWithTheirConditions) {
    const ContentTables& t = ContentTables::get();
    MapPropStore save;
    std::vector<Achievement> achievements(3);
    achievements[0] = Achievement{};
    achievements[0].id = 4, achievements[0].tier = 2, achievements[0].state = 1;
    achievements[1].id = 5, achievements[1].state = 0;
    achievements[2].id = 6, achievements[2].state = 2;
    std::vector<std::vector<UpgradeKitchen>> up(3);
    auto item = [](int id, int level, int state, int required, int family) {
        UpgradeKitchen u;
        u.id = id, u.level = level, u.state = state, u.requiredLevel = required, u.family = family;
        return u;
    };
    up[0] = {item(5002, 1, 0, 7, 0), item(5003, 1, 0, 8, 0), item(5006, 1, 0, 7, 0)};
    up[1] = {item(2501, 0, 1, 12, 2), item(2002, 0, 1, 12, 1), item(2003, 0, 1, 13, 1),
             item(2004, 0, 2, 12, 1)};
    up[2] = {item(3100, 1, 0, 7, 0)};
    int ingredient = 0, counter = 0;
    for (int id = 101; id <= 159 && !ingredient; ++id)
        if (t.ingredientUnlock(id) > 1) ingredient = id, counter = t.ingredientUnlock(id);
    ASSERT_NE(ingredient, 0);
    NoticeInputs in;
    in.achievements = &achievements;
    in.upgrades = &up;
    in.stageCount = counter;
    in.levelMax = 7;
    in.level = 12;
    std::vector<int> want{1200000 + 4 + 2, 1300000 + 5002 + 2, 1300000 + 3100 + 2};
    for (int id = 101; id <= 159; ++id)
        if (t.ingredientUnlock(id) == counter) want.push_back(1400000 + id);
    want.push_back(1502002);
    want.push_back(1602501);
    auto got = buildNotices(in, save, t);
    EXPECT_EQ(ids(got), want);
    EXPECT_EQ(got[1].image, "cfsj_logo_5002.png");
    EXPECT_FLOAT_EQ(got[1].scale, 0.52f);
    EXPECT_EQ(got[2].image, "cfsj_logo_3102.png");
    EXPECT_EQ(got[3].image, "food_" + std::to_string(ingredient) + ".png");
    EXPECT_EQ(got[got.size() - 2].image, "finish2_2002.png");

    // The event pan's steps count event levels.
    in.hdLevelMax = 7;
    want.insert(want.begin() + 2, 1300000 + 5006 + 2);
    EXPECT_EQ(ids(buildNotices(in, save, t)), want);
}
