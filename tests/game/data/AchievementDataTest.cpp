/*
 * Exercises the achievement records against an in-memory store. A typical test seeds
 * `save.values`, calls `aoAchievementInit` to load the records, feeds counts through
 * `achievementCount`, then checks both the record and the strings written back. Store keys end in
 * the tag: `ZZZ1_` holds the tier, `AGG1_` the progress and `ABB1_` the state. The data object is
 * a singleton shared by the tests, so seeding must come before the init call that reads it.
 */
#include "data/AchievementData.h"
#include "MapPropStore.h"
#include "data/GameData.h"
#include <climits>
#include <gtest/gtest.h>

namespace {

struct Achievements : ::testing::Test {
    MapPropStore save;
    AchievementData* data = AchievementData::getInstance();
    void SetUp() override {
        data->setStore(&save);
        // Only one key yields a format with a placeholder; other keys come back in brackets, so an
        // expected text shows which key was looked up.
        data->setText([](const std::string& k) {
            return k == "cj_cj_tj_3" ? std::string("pass %d levels") : "[" + k + "]";
        });
    }
    void TearDown() override {
        // The singleton outlives the fixture, so it must let go of `save` before that member is
        // destroyed.
        data->setStore(nullptr);
        data->setText(nullptr);
    }
    const Achievement& record(int tag) {
        for (const Achievement& a : data->records())
            if (a.id == tag) return a;
        throw std::runtime_error("no record");
    }
};

TEST_F(Achievements, FreshSaveStartsEveryRecordAtTheFirstTier) {
    data->aoAchievementInit();
    ASSERT_EQ(data->records().size(), 21u);
    for (const Achievement& a : data->records()) {
        EXPECT_EQ(a.tier, 0);
        EXPECT_EQ(a.state, 0);
        EXPECT_EQ(a.progress, 0);
        EXPECT_GT(a.threshold, 0);
    }
    EXPECT_EQ(record(3).threshold, 15);
    EXPECT_EQ(record(3).description, "pass 15 levels");
    EXPECT_EQ(record(3).name, "[cj_cj_3]");
    EXPECT_EQ(record(3).rewardCash, 3);
    EXPECT_EQ(record(3).rewardMoney, 500);
    EXPECT_EQ(record(3).icon, 4);
    EXPECT_FALSE(data->achievementRedPoint());
    EXPECT_TRUE(save.writes.empty());
}

TEST_F(Achievements, ThresholdsAreUsedAsListedAlsoWhereTheyDoNotAscend) {
    struct {
        int tag, tier, threshold;
    } cases[] = {{5, 4, 10000000}, {5, 5, 2000000}, {6, 3, 10000000},
                 {6, 4, 2000000},  {6, 5, 5000000}, {21, 0, 1}};
    for (auto c : cases) {
        // Overwrites the tier left by the previous case, and the following init reloads it: tag 5
        // goes from 10000000 at tier 4 down to 2000000 at tier 5.
        save.values["ZZZ1_" + std::to_string(c.tag)] = std::to_string(c.tier);
        data->aoAchievementInit();
        EXPECT_EQ(record(c.tag).threshold, c.threshold) << "tag " << c.tag << " tier " << c.tier;
    }
}

TEST_F(Achievements, ReplacingTagReachesItsThreshold) {
    data->aoAchievementInit();
    data->achievementCount(3, 14);
    EXPECT_EQ(record(3).progress, 14);
    EXPECT_EQ(record(3).state, 0);
    // Equality is enough to reach state 1, and the count replaces the old one: 14 then 15 gives
    // 15, not 29.
    data->achievementCount(3, 15);
    EXPECT_EQ(record(3).progress, 15);
    EXPECT_EQ(record(3).state, 1);
    EXPECT_EQ(save.values["AGG1_3"], "15");
    EXPECT_EQ(save.values["ABB1_3"], "1");
    EXPECT_TRUE(data->achievementRedPoint());
    data->achievementCount(3, 2); // a replacing count may also go down
    EXPECT_EQ(record(3).progress, 2);
}

TEST_F(Achievements, AddingTagKeepsCountingPastItsThreshold) {
    data->aoAchievementInit();
    data->achievementCount(1, 6);
    data->achievementCount(1, 6);
    EXPECT_EQ(record(1).progress, 12);
    EXPECT_EQ(record(1).state, 1);
    data->achievementCount(1, 1);
    EXPECT_EQ(record(1).progress, 13);
    EXPECT_EQ(record(1).state, 1);
    EXPECT_EQ(save.values["AGG1_1"], "13");
}

TEST_F(Achievements, FinishedTagNoLongerCounts) {
    // Tier 6 lies past the last threshold, hence the zero threshold and empty description below.
    save.values["ZZZ1_2"] = "6";
    save.values["ABB1_2"] = "2";
    save.values["AGG1_2"] = "3100";
    data->aoAchievementInit();
    EXPECT_EQ(record(2).threshold, 0);
    EXPECT_EQ(record(2).state, 2);
    EXPECT_TRUE(record(2).description.empty());
    data->achievementCount(2, 5);
    EXPECT_EQ(record(2).progress, 3100);
    // Seeding `values` directly is not recorded in `writes`, so zero means the count stored
    // nothing.
    EXPECT_EQ(save.writes.size(), 0u);
    EXPECT_EQ(GameData::getInstance()->achievementStars, 6);
}

TEST_F(Achievements, ReloadMarksReachedThresholdsReady) {
    // No state is seeded, so init itself must derive state 1 from the progress and store it.
    save.values["AGG1_9"] = "300";
    save.values["ZZZ1_4"] = "2";
    data->aoAchievementInit();
    EXPECT_EQ(record(9).state, 1);
    EXPECT_EQ(save.values["ABB1_9"], "1");
    EXPECT_EQ(data->achievementStars(), 2);
    EXPECT_EQ(GameData::getInstance()->achievementStars, 2);
}

TEST_F(Achievements, LifetimeSumStopsAtTheLargestValue) {
    // Adding 100 would pass INT_MAX by 95; the sum has to clamp instead of wrapping negative.
    save.values["AGG1_6"] = std::to_string(INT_MAX - 5);
    save.values["ZZZ1_6"] = "5";
    data->aoAchievementInit();
    data->achievementCount(6, 100);
    EXPECT_EQ(record(6).progress, INT_MAX);
    EXPECT_EQ(save.values["AGG1_6"], std::to_string(INT_MAX));
}

TEST_F(Achievements, UnknownTagChangesNothing) {
    data->aoAchievementInit();
    // Tags 22 and 0 sit just outside the range 1 to 21.
    data->achievementCount(22, 5);
    data->achievementCount(0, 5);
    EXPECT_TRUE(save.writes.empty());
}

TEST(AchievementCmp, SortsDescending) {
    std::vector<int> v{3, 9, 1, 7};
    std::sort(v.begin(), v.end(), AchievementData::cmp);
    EXPECT_EQ(v, (std::vector<int>{9, 7, 3, 1}));
}

} // namespace
