/*
 * Checks the queue of notices that banners on the map work through, from filling it to marking
 * each notice as seen. initRemindVec() fills the static remindVec from GameData, showIfAny() adds
 * a layer to the map when something is queued, and that layer goes away after its last banner. A
 * notice that was shown leaves a 1 in the save under "ALL_" plus its id. GameData has to be set
 * before initRemindVec(), because the list is built from it.
 */
#include "map/RemindInformation.h"
#include "PreviewTestFixture.h"

namespace {

class RemindInformationTest : public PreviewTestFixture {
protected:
    // remindVec is static and outlives the fixture, so notices left by a test that stopped early
    // would otherwise reach the next one.
    void TearDown() override {
        RemindInformation::remindVec.clear();
        PreviewTestFixture::TearDown();
    }
    RemindInformation* layer() {
        for (auto& c : mapLayer->getChildren())
            if (auto* r = dynamic_cast<RemindInformation*>(c.get())) return r;
        return nullptr;
    }
    // The id is kind plus item: notice(1200000, 5) gets id 1200005, and its mark is saved as
    // "ALL_1200005".
    static RemindModel notice(int kind, int item) {
        return RemindModel{kind, "tsxx_cj_logo.png", 1.0f, kind + item, false, true};
    }
};

TEST_F(RemindInformationTest, LevelFourAnnouncesTheFreeSpinOnce) {
    GameData* gd = GameData::getInstance();
    gd->levelMax = 4;
    gd->stageCount = 10; // counters no ingredient unlocks at are not needed: notices of other kinds may join
    RemindInformation::initRemindVec();
    auto has = [](int id) {
        for (auto& r : RemindInformation::remindVec)
            if (r.id == id) return true;
        return false;
    };
    ASSERT_TRUE(has(1700201));
    ASSERT_TRUE(RemindInformation::showIfAny(mapLayer));
    run(60);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_TRUE(RemindInformation::remindVec.empty());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ALL_1700201"), 1);
    // Level 4 still qualifies, but the saved mark now keeps the notice out of the new list.
    RemindInformation::initRemindVec();
    EXPECT_FALSE(has(1700201));
}

TEST_F(RemindInformationTest, KitchenUpgradesAreAnnouncedFromTheirRealRecords) {
    // The records of kitchenware and facilities have no state of their own; the notice must still
    // come when the open level meets the next step.
    const std::pair<int, int> cases[] = {{10, 1300000 + 5001 + 2}, {12, 1300000 + 3100 + 2}};
    GameData* gd = GameData::getInstance();
    for (auto [levelMax, id] : cases) {
        SCOPED_TRACE(levelMax);
        gd->levelMax = levelMax;
        // Both lists are rebuilt after each change of levelMax, so every case is judged by its own
        // level.
        gd->initUpgradeVec();
        RemindInformation::initRemindVec();
        bool found = false;
        for (auto& r : RemindInformation::remindVec) found = found || r.id == id;
        EXPECT_TRUE(found);
    }
    gd->levelMax = 11;
    gd->initUpgradeVec();
    RemindInformation::initRemindVec();
    for (auto& r : RemindInformation::remindVec) EXPECT_NE(r.kind, 1300000) << r.id;
}

TEST_F(RemindInformationTest, BannersComeOneAfterTheOtherAndATapSkips) {
    RemindInformation::remindVec = {notice(1200000, 5), notice(1700000, 202)};
    ASSERT_TRUE(RemindInformation::showIfAny(mapLayer));
    RemindInformation* r = layer();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->current(), 0);
    EXPECT_FALSE(r->tapsAllowed());
    run(0.6);
    EXPECT_TRUE(r->tapsAllowed());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ALL_1200005"), 1);
    // Marks are written banner by banner: the second notice stays at 0 while it waits its turn.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ALL_1700202"), 0);
    EXPECT_NEAR(r->banner()->getPositionY(), 0, 0.01);
    run(3.4); // 4.0 s: the first is still on its way up
    EXPECT_EQ(r->current(), 0);
    run(0.2); // 4.2 s: the second has started
    EXPECT_EQ(r->current(), 1);
    EXPECT_FALSE(r->tapsAllowed());
    run(0.6);
    ASSERT_TRUE(r->tapsAllowed());
    tapAt({320, 700});
    EXPECT_FALSE(r->tapsAllowed());
    run(0.6);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_TRUE(RemindInformation::remindVec.empty());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ALL_1700202"), 1);
}

TEST_F(RemindInformationTest, NothingToShowAddsNothing) {
    RemindInformation::remindVec.clear();
    EXPECT_FALSE(RemindInformation::showIfAny(mapLayer));
    EXPECT_EQ(layer(), nullptr);
}

} // namespace
