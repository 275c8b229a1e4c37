// GameData's operations on the shift's wares and the upgrade records: thin wrappers that hand the
// player state and the save to the content builders.
#include "data/AchievementData.h"
#include "data/ContentTables.h"
#include "data/GameData.h"
#include "data/SavePropStore.h"
#include "data/ShiftContent.h"
#include "data/UpgradeTables.h"
#include "framework/ReadJson.h"

namespace {
std::string localText(const std::string& key) {
    return ReadJson::getInstance()->getStringByKey(key);
}
} // namespace

std::vector<FinishModel> GameData::initNeedFood(int lvl, int stg) {
    // The mode comes from gameMode, not from a parameter, so it has to be set before the call. The
    // list also stays in levelFoodVec, which initNeedOther reads.
    levelFoodVec = ShiftContent::initNeedFood(gameMode, lvl, stg, stageCount, hdStageCount,
                                              SavePropStore::getInstance(), ContentTables::get());
    return levelFoodVec;
}

void GameData::initNeedOther(int lvl, int stg) {
    // Lets a preview work before initContentTables or gameScore has filled finishVec.
    if (finishVec.empty()) initFinishVec();
    auto other =
        ShiftContent::initNeedOther(levelFoodVec, lvl == 1 && stg == 1, finishVec, upgradeVec, upFoodVec);
    needFoodVec = std::move(other.needFoodVec);
    foodBtnVec = std::move(other.foodBtnVec);
    cookMenuVec = std::move(other.cookMenuVec);
    // The tickets depend on the level, not on the stage, and are requested anew on each call.
    needOtherVec = ShiftContent::guestTickets(lvl, tk::Random::getInstance(), ContentTables::get());
}

void GameData::updataFoodState() {
    // Works on upFoodVec, so initUpFoodVec has to run first. The two counts go to achievement tags
    // 10 and 11.
    auto counts = ShiftContent::updataFoodState(upFoodVec, stageCount, hdStageCount, ContentTables::get());
    AchievementData::getInstance()->achievementCount(10, counts.aboveTwo);
    AchievementData::getInstance()->achievementCount(11, counts.aboveFour);
}

void GameData::initUpgradeVec() {
    // Built for the current levelMax and read by initNeedOther, so it belongs before that call.
    upgradeVec = UpgradeTables::initUpgradeVec(levelMax, SavePropStore::getInstance(), localText,
                                               ContentTables::get());
}
