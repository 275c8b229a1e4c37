/*
 * Moves the player's state between one process-wide object and the save, and has the content
 * tables built from it. Loading starts with loadFromSave, which fills the fields, sets dataLoaded
 * and credits the time away; initContentTables can then build from the progress just read. Until
 * dataLoaded is set, saveBalances, savePowerData and readPowerData do nothing, so initial values
 * cannot replace stored ones. tickPower lends the power fields to the free function of the same
 * name and saves when that reports finished blocks.
 */
#include "data/GameData.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/ContentTables.h"
#include "data/PowerClock.h"
#include "data/SaveKeys.h"
#include "data/SavePropStore.h"
#include "data/SaveRanges.h"
#include "data/ShiftContent.h"
#include "data/StarTables.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "framework/ReadJson.h"

#include <algorithm>
#include <cstdio>

namespace {

GameData* gInstance = nullptr;

std::string asSigned(int64_t v) {
    return std::to_string(static_cast<int32_t>(v));
}
std::string asUnsigned(uint32_t v) {
    return std::to_string(v);
}

void put(const char* key, const std::string& text) {
    ConfigXml::setProp(SaveKeys::kPlayer, key, text, false);
}
int32_t get(const char* key) {
    return ConfigXml::getProp(SaveKeys::kPlayer, key);
}

uint32_t nowFull() {
    return static_cast<uint32_t>(tk::Clock::getInstance().nowSeconds());
}

// The power save's stamps: "III" wraps every 10 000 000 s as it always has; "IIF" is the same moment
// at full width and "IIH" the latest moment ever stamped, so that no time is credited twice.
void putStamps(uint32_t now) {
    put(SaveKeys::kPowerStamp, asUnsigned(powerStamp(now)));
    put(SaveKeys::kPowerStampFull, asUnsigned(now));
    // The latest stamp only rises. With a latest of 2000 and the clock set back to 1500, the first
    // two stamps become 1500 and this one stays 2000, so absenceSeconds credits nothing until the
    // clock has passed 2000 again.
    put(SaveKeys::kPowerStampLatest,
        asUnsigned(std::max(static_cast<uint32_t>(get(SaveKeys::kPowerStampLatest)), now)));
}

// Names of the records come from the language file, in the player's language.
std::string localText(const std::string& key) {
    return ReadJson::getInstance()->getStringByKey(key);
}

} // namespace

GameData* GameData::getInstance() {
    if (!gInstance) gInstance = new GameData();
    return gInstance;
}

// Assigns over the existing object, so pointers from getInstance stay valid. dataLoaded becomes
// false again, which holds the guarded saves back until the next load.
void GameData::reset() {
    *getInstance() = GameData();
}

float guestIntervalFor(int level) {
    // Level 100 gives 4.0 s; from level 300 on the result stays at 2.0 s.
    return static_cast<float>(std::max(5.0 - 0.01 * level, 2.0));
}

// Has no dataLoaded guard of its own, so it is to be called after the load. GAME_DATA_ALL leaves
// out levelMax and hdLevelMax, which have their own kinds.
void GameData::saveData(int kind) {
    switch (kind) {
    case GAME_DATA_ALL:
        put(SaveKeys::kCash, asSigned(cash));
        put(SaveKeys::kCoins, asSigned(money));
        put(SaveKeys::kPower, asSigned(power));
        put(SaveKeys::kPowerMax, asSigned(powerMax));
        break;
    case GAME_DATA_CASH:
        put(SaveKeys::kCash, asSigned(cash));
        break;
    case GAME_DATA_MONEY:
        put(SaveKeys::kCoins, asSigned(money));
        break;
    case GAME_DATA_POWER:
        put(SaveKeys::kPower, asSigned(power));
        break;
    case GAME_DATA_LEVEL:
        put(SaveKeys::kLevelMax, asSigned(levelMax));
        break;
    case GAME_DATA_HD_LEVEL:
        put(SaveKeys::kEventLevelMax, asSigned(hdLevelMax));
        break;
    default:
        break; // GAME_DATA_NONE and anything unknown write nothing
    }
}

void GameData::saveBalances() {
    if (!dataLoaded) return;
    saveData(GAME_DATA_ALL);
    // saveData has no kind for the spent stars, so they are written here.
    if (get(SaveKeys::kStarsSpent) != starsSpent) put(SaveKeys::kStarsSpent, asSigned(starsSpent));
}

void GameData::savePowerData() {
    if (!dataLoaded) return;
    AchievementData::getInstance()->writeProgress();
    // Stamps and timer belong together: the next load adds the time since the stamp to the saved
    // timer, so a newer timer beside an older stamp would count the same seconds twice.
    putStamps(nowFull());
    put(SaveKeys::kPower, asSigned(power));
    put(SaveKeys::kPowerTimer, asUnsigned(powerTimer));
    saveData(GAME_DATA_ALL);
}

void GameData::readPowerData() {
    if (!dataLoaded) return;
    uint32_t full = nowFull();
    uint32_t now = powerStamp(full);
    // The stored stamps have to be read before putStamps replaces them below. After that, a second
    // call credits only time past this moment.
    uint32_t away = absenceSeconds(static_cast<uint32_t>(get(SaveKeys::kPowerStampFull)),
                                   static_cast<uint32_t>(get(SaveKeys::kPowerStampLatest)),
                                   static_cast<uint32_t>(get(SaveKeys::kPowerStamp)), full);
    // Only the timer grows here; tickPower turns it into power. A timer of 100 plus 950 s away
    // gives 1050, which the next tick trades for 3 points, cap permitting, with 150 s left over.
    powerTimer = addAbsence(powerTimer, away);
    putStamps(full);
    if (infinitePower) {
        int32_t left = infiniteRemaining(static_cast<uint32_t>(get(SaveKeys::kInfiniteStart)), now);
        if (left > 0) {
            infiniteLeft = left;
        } else {
            // tickPower counts infiniteLeft down but leaves the flag set, so the end of the period
            // is recorded here, in memory and in the save.
            infinitePower = false;
            put(SaveKeys::kInfinitePower, "0");
        }
    }
}

bool GameData::readSavedFields() {
    guideClip = get(SaveKeys::kClipGuideShown) == 0;
    guideCook = get(SaveKeys::kCookGuideShown) == 0;
    cash = SaveRanges::currency(get(SaveKeys::kCash));
    money = SaveRanges::currency(get(SaveKeys::kCoins));
    powerMax = SaveRanges::powerMax(get(SaveKeys::kPowerMax));
    power = SaveRanges::power(get(SaveKeys::kPower));
    infinitePower = get(SaveKeys::kInfinitePower) != 0;
    powerTimer = SaveRanges::powerTimer(static_cast<uint32_t>(get(SaveKeys::kPowerTimer)));
    starsSpent = SaveRanges::starsSpent(get(SaveKeys::kStarsSpent));
    levelMax = SaveRanges::levelMax(get(SaveKeys::kLevelMax));
    stageCount = SaveRanges::stageCount(get(SaveKeys::kStageCount));
    hdLevelMax = SaveRanges::hdLevelMax(get(SaveKeys::kEventLevelMax));
    hdStageCount = SaveRanges::hdStageCount(get(SaveKeys::kEventStageCount));
    // A damaged or edited index reads as English for pictures and texts alike; the save keeps it.
    language = ReadJson::knownLanguage(get(SaveKeys::kLanguage));
    // The fields above are filled whatever this returns; the result only tells loadFromSave
    // whether the defaults need repair.
    return ConfigXml::getProp(SaveKeys::kMarker, SaveKeys::kDefaultsWritten) == 1;
}

bool GameData::loadFromSave() {
    // Loading again over a running game (the title after the map): what memory holds is the truth,
    // so a balance spent this frame is not read back from before the spend.
    saveBalances();
    bool whole = true;
    if (!readSavedFields()) {
        // A save cut short before its defaults were written: complete it rather than stop here.
        whole = ConfigXml::repairDefaults();
        // Read again to pick up what the repair wrote. The marker is ignored this time, since
        // repairDefaults has already given the result.
        readSavedFields();
    }
    // Has to come before readPowerData, which returns at once while dataLoaded is false.
    dataLoaded = true;
    readPowerData();
    return whole;
}

void GameData::gameScore(int lvl, int stg) {
    level = lvl;
    guestInterval = guestWait = guestIntervalFor(lvl);
    // In other modes, or when the stage has no row, the goals keep their earlier values.
    if (gameMode == 0 || gameMode == 1) {
        if (const auto* goals = ContentTables::get().stage(gameMode, lvl, stg)) {
            targetMoney = goals->coins;
            targetHearts = goals->hearts;
            targetServed = goals->served;
        }
    }
    initFinishVec();
}

void GameData::initFinishVec() {
    finishVec = ShiftContent::initFinishVec(ContentTables::get());
}

void GameData::initAllStarVec(int levels) {
    auto s = StarTables::initAllStarVec(levels, levelMax, stageCount, SavePropStore::getInstance());
    starVec = std::move(s.stars);
    starBestVec = std::move(s.best);
    starAwardVec = std::move(s.award);
    starTotal = s.starTotal;
}

void GameData::initAllHdStarVec() {
    auto s = StarTables::initAllHdStarVec(SavePropStore::getInstance());
    hdStarVec = std::move(s.stars);
    hdStarBestVec = std::move(s.best);
    hdStarAwardVec = std::move(s.award);
    // Adds to the total that initAllStarVec sets, so a rebuild has to run both; repeating this one
    // alone would count the event stars twice.
    starTotal += s.starTotal;
}

void GameData::initUpFoodVec(int count) {
    upFoodVec = ShiftContent::initUpFoodVec(count, SavePropStore::getInstance(), localText);
}

void GameData::initAllBkVec() {
    auto bk = StarTables::initAllBkVec(SavePropStore::getInstance(), localText, ContentTables::get());
    bkVec = std::move(bk.groups);
    AchievementData::getInstance()->achievementCount(16, bk.collected);
}

void GameData::initNdVec() {
    auto nd = StarTables::initNdVec(SavePropStore::getInstance(), localText, ContentTables::get());
    ndGroupVec = std::move(nd.groups);
    AchievementData::getInstance()->achievementCount(17, nd.ownedKinds);
}

void GameData::initNdData() {
    auto pools = StarTables::initNdData(ndGroupVec, tk::Random::getInstance());
    ndPoolA = std::move(pools.a);
    ndPoolB = std::move(pools.b);
}

// The order matters twice: the normal stars come before the event stars, and initNdVec comes
// before initNdData, which reads its groups. upgradeVec is not built here but by initUpgradeVec.
void GameData::initContentTables() {
    initFinishVec();
    initAllStarVec(ContentTables::kNormalLevels);
    initAllHdStarVec();
    AchievementData::getInstance()->aoAchievementInit();
    initUpFoodVec(ContentTables::kIngredients);
    initAllBkVec();
    initNdVec();
    initNdData();
}

void GameData::tickPower() {
    // Filled by position, so the order has to follow the fields of PowerState; two swapped
    // integers would still compile.
    PowerState s{power,         powerMax,      powerTimer,  infinitePower, infiniteLeft,
                 powerTimerMin, powerTimerSec, infiniteMin, infiniteSec};
    auto copyBack = [&] {
        power = s.power;
        powerMax = s.powerMax;
        powerTimer = s.powerTimer;
        infinitePower = s.infinitePower;
        infiniteLeft = s.infiniteLeft;
        powerTimerMin = s.powerTimerMin;
        powerTimerSec = s.powerTimerSec;
        infiniteMin = s.infiniteMin;
        infiniteSec = s.infiniteSec;
    };
    ::tickPower(s, [&] {
        // savePowerData reads the members, not s, so they are brought up to date first. Otherwise
        // the save would hold the power and timer from before the blocks.
        copyBack();
        savePowerData();
    });
    // Needed even after the callback has copied, since the clock counts on after it; on a tick
    // without a finished block this is the only copy.
    copyBack();
}
