#include "SaveDirFixture.h"
#include "data/AchievementData.h"
#include "engine/platform/Device.h"
#include <algorithm>

namespace {

class GameDataContentTest : public SaveDirFixture {
protected:
    GameData* gd = nullptr;
    void SetUp() override {
        SaveDirFixture::SetUp();
        gd = GameData::getInstance();
        gd->loadFromSave();
        gd->initContentTables();
        gd->initUpgradeVec();
        tk::Device::getInstance().clearMessageBoxes();
    }
};

TEST_F(GameDataContentTest, FreshSaveFirstShiftThroughTheSaveFile) {
    auto dishes = gd->initNeedFood(1, 1);
    ASSERT_EQ(dishes.size(), 1u);
    EXPECT_EQ(dishes[0].dishId, 1001);
    EXPECT_EQ(dishes[0].introState, 2);
    gd->initNeedOther(1, 1);
    EXPECT_EQ(gd->needFoodVec, (std::vector<int>{0, 0, 0, 0, 0}));
    ASSERT_EQ(gd->foodBtnVec.size(), 2u);
    EXPECT_EQ(gd->foodBtnVec[1].id, 102);
    EXPECT_EQ(gd->foodBtnVec[1].slot, 2);
    EXPECT_EQ(gd->cookMenuVec, (std::vector<int>{5001}));
    EXPECT_EQ(gd->needOtherVec.size(), 155u);
    EXPECT_TRUE(tk::Device::getInstance().messageBoxes().empty());
    // the first drink and snack were bought for the new player, in the file too
    EXPECT_EQ(ConfigXml::getProp("ABCD", "OOO_2001"), 2);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "OAA_2501"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "OOO_5001"), 1);
}

TEST_F(GameDataContentTest, LaterShiftsSellWhatIsInUse) {
    gd->initNeedFood(101, 1);
    gd->initNeedOther(101, 1);
    EXPECT_EQ(gd->needFoodVec, (std::vector<int>{2001, 2501, 0, 0, 0}));
    EXPECT_EQ(std::count(gd->needOtherVec.begin(), gd->needOtherVec.end(), 99), 1);
    EXPECT_LE(gd->cookMenuVec.size(), 4u);
    EXPECT_LE(gd->foodBtnVec.size(), 14u);
}

TEST_F(GameDataContentTest, FoodStateReportsUpgradedIngredients) {
    ConfigXml::setProp("ABCD", "NNN_101", "5", false);
    gd->initUpFoodVec(59);
    gd->updataFoodState();
    EXPECT_EQ(gd->upFoodVec[0].state, 1); // unlocks with the very first stage
    EXPECT_EQ(gd->upFoodVec[2].state, 0);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_10"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_11"), 1);
}

} // namespace
