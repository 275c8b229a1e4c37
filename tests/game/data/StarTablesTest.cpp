/*
 * Checks the tables that are built from saved progress: stars per level and stage, the
 * encyclopedia, and the capsule collection. Each builder reads numbered keys from the property
 * store and returns its lists together with a total. The story stars also correct the stage
 * counter, which the caller passes in and gets back changed. The capsule lists are then expanded
 * into two weighted pools to draw from.
 */
#include "data/StarTables.h"
#include "MapPropStore.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const ContentTables& tables() {
    return ContentTables::get();
}

TEST(StarTables, FreshSaveHasNoStars) {
    MapPropStore save;
    int stageCount = 1;
    auto s = StarTables::initAllStarVec(195, 1, stageCount, save);
    EXPECT_EQ(s.starTotal, 0);
    EXPECT_EQ(stageCount, 1);
    ASSERT_EQ(s.stars.size(), 195u);
    EXPECT_EQ(s.best.size(), 195u);
    EXPECT_EQ(s.award.size(), 195u);
    for (const auto& level : s.stars) EXPECT_EQ(level, (std::array<int, 3>{0, 0, 0}));
    // Reading a new save must not write zeros back for keys that are absent.
    EXPECT_TRUE(save.writes.empty());
    EXPECT_EQ(StarTables::initAllHdStarVec(save).stars.size(), 45u);
}

TEST(StarTables, SavedStarsAreCappedAndCountedUpToTheOpenLevel) {
    MapPropStore save;
    save.values["LLL_1_1"] = "5";
    save.values["LLL_1_2"] = "2";
    save.values["LLL_2_1"] = "-4"; // damage, not stars
    save.values["LLL_3_1"] = "3";  // above levelMax: ignored
    save.values["MMM_1_1"] = "1";
    save.values["MAA_1_2"] = "7";
    int stageCount = 1;
    auto s = StarTables::initAllStarVec(195, 2, stageCount, save);
    // A saved 5 is cut to 3, the most a stage can give, and the negative value in level 2 becomes
    // 0.
    EXPECT_EQ(s.stars[0], (std::array<int, 3>{3, 2, 0}));
    EXPECT_EQ(s.stars[1], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(s.stars[2], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(s.best[0][0], 1);
    EXPECT_EQ(s.award[0][1], 7);
    // The total is 3 + 2; the 3 stars of level 3 are left out because only levels up to 2 are
    // open.
    EXPECT_EQ(s.starTotal, 5);
    // Two stages have stars, so the next one to play is the third. The counter passed in as 1 is
    // corrected and saved as well.
    EXPECT_EQ(stageCount, 3);
    EXPECT_EQ(save.values["CCC"], "3");
}

TEST(StarTables, StageCounterIsOnlyWrittenWhenItWasWrong) {
    MapPropStore save;
    save.values["LLL_1_1"] = "1";
    // One stage with stars already means that stage 2 is next, so the counter is right and the
    // save is left untouched.
    int stageCount = 2;
    StarTables::initAllStarVec(195, 1, stageCount, save);
    EXPECT_EQ(stageCount, 2);
    EXPECT_TRUE(save.writes.empty());
}

TEST(StarTables, EventStarsReadEveryLevel) {
    MapPropStore save;
    save.values["LLL_WSJ_45_3"] = "9";
    save.values["LLL_WSJ_1_1"] = "2";
    save.values["LLL_1_1"] = "3";
    auto s = StarTables::initAllHdStarVec(save);
    // The 9 counts as 3, plus the 2 of the first event level. The key without WSJ belongs to the
    // story levels and adds nothing. No open level is passed in, so even level 45 is read.
    EXPECT_EQ(s.starTotal, 5);
    EXPECT_EQ(s.stars[44][2], 3);
}

TEST(StarTables, EncyclopediaGroupsAndCollectedCount) {
    MapPropStore save;
    save.values["APP_101"] = "1";
    save.values["APP_305"] = "1";
    save.values["APP_106"] = "1"; // not available in this version: not counted
    auto bk = StarTables::initAllBkVec(save, keyText, tables());
    ASSERT_EQ(bk.groups.size(), 3u);
    EXPECT_EQ(bk.groups[0].size(), 21u);
    EXPECT_EQ(bk.groups[1].size(), 9u);
    EXPECT_EQ(bk.groups[2].size(), 9u);
    EXPECT_EQ(bk.collected, 2);
    const BkModel& e101 = bk.groups[0][0];
    EXPECT_TRUE(e101.available);
    EXPECT_TRUE(e101.collected);
    EXPECT_EQ(e101.name, "[bkfy_name_101]");
    EXPECT_EQ(e101.values, (std::array<int, 6>{3, 65, 7, 28, 999, 3}));
    // An unavailable entry stays in its group without a name, so that positions still follow the
    // numbers: index 5 is entry 106.
    const BkModel& e106 = bk.groups[0][5];
    EXPECT_EQ(e106.id, 106);
    EXPECT_FALSE(e106.available);
    EXPECT_TRUE(e106.name.empty());
    int available = 0;
    for (const auto& g : bk.groups)
        available += int(std::count_if(g.begin(), g.end(), [](const BkModel& m) { return m.available; }));
    EXPECT_EQ(available, 20);
}

TEST(StarTables, CapsulePoolsRepeatEachCapsuleByItsWeight) {
    MapPropStore save;
    save.values["AQQ_1005"] = "2";
    save.values["AQQ_3008"] = "1";
    auto nd = StarTables::initNdVec(save, keyText, tables());
    ASSERT_EQ(nd.groups.size(), 3u);
    EXPECT_EQ(nd.groups[0].size(), 20u);
    EXPECT_EQ(nd.groups[1].size(), 11u);
    EXPECT_EQ(nd.groups[2].size(), 8u);
    // This counts kinds, not pieces: two of 1005 and one of 3008 make 2.
    EXPECT_EQ(nd.ownedKinds, 2);
    EXPECT_EQ(nd.groups[0][4].image, "nd_ui_1005.png");
    EXPECT_EQ(nd.groups[0][4].name, "[nd_name_1005]");

    tk::Random random;
    auto pools = StarTables::initNdData(nd.groups, random);
    EXPECT_EQ(pools.a.size(), 218u);
    EXPECT_EQ(pools.b.size(), 190u);
    auto copies = [](const std::vector<NdModel>& pool, int id) {
        return std::count_if(pool.begin(), pool.end(), [id](const NdModel& m) { return m.id == id; });
    };
    // A capsule is repeated in the pool as often as its weight says, so a plain random pick from
    // the list is already weighted. Here 1005 is ten times as likely as 1014.
    EXPECT_EQ(copies(pools.a, 1005), 20);
    EXPECT_EQ(copies(pools.b, 1013), 2);
    EXPECT_EQ(copies(pools.a, 1014), 2);  // pool 2, grade 5
    EXPECT_EQ(copies(pools.b, 1002), 10); // pool 3, grade 5
    EXPECT_EQ(copies(pools.a, 1013), 0);
    // Entries ordered by number would mean that the pool had not been shuffled.
    EXPECT_FALSE(std::is_sorted(pools.a.begin(), pools.a.end(),
                                [](const NdModel& x, const NdModel& y) { return x.id < y.id; }));
}

} // namespace
