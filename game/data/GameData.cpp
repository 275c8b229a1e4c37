#include "data/GameData.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/ContentTables.h"
#include "data/PowerClock.h"
#include "data/SavePropStore.h"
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
    ConfigXml::setProp("ABCD", key, text, false);
}
int32_t get(const char* key) {
    return ConfigXml::getProp("ABCD", key);
}

uint32_t nowStamp() {
    return powerStamp(tk::Clock::getInstance().nowSeconds());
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

void GameData::reset() {
    *getInstance() = GameData();
}

float guestIntervalFor(int level) {
    return static_cast<float>(std::max(5.0 - 0.01 * level, 2.0));
}

void GameData::saveData(int kind) {
    switch (kind) {
    case GAME_DATA_ALL:
        put("EEE", asSigned(cash));
        put("DDD", asSigned(money));
        put("FFF", asSigned(power));
        put("GGG", asSigned(powerMax));
        break;
    case GAME_DATA_CASH:
        put("EEE", asSigned(cash));
        break;
    case GAME_DATA_MONEY:
        put("DDD", asSigned(money));
        break;
    case GAME_DATA_POWER:
        put("FFF", asSigned(power));
        break;
    case GAME_DATA_LEVEL:
        put("AAA", asSigned(levelMax));
        break;
    case GAME_DATA_HD_LEVEL:
        put("AAA_WSJ", asSigned(hdLevelMax));
        break;
    default:
        break; // GAME_DATA_NONE and anything unknown write nothing
    }
}

void GameData::savePowerData() {
    if (!dataLoaded) return;
    put("III", asUnsigned(nowStamp()));
    put("FFF", asSigned(power));
    put("JJJ", asUnsigned(powerTimer));
    saveData(GAME_DATA_ALL);
}

void GameData::readPowerData() {
    if (!dataLoaded) return;
    uint32_t last = static_cast<uint32_t>(get("III"));
    uint32_t now = nowStamp();
    powerTimer = creditAbsence(powerTimer, last, now);
    put("III", asUnsigned(now));
    if (infinitePower) {
        int32_t left = infiniteRemaining(static_cast<uint32_t>(get("AJJ")), now);
        if (left > 0) {
            infiniteLeft = left;
        } else {
            infinitePower = false;
            put("AII", "0");
        }
    }
}

bool GameData::readSavedFields() {
    guideClip = get("PPP") == 0;
    guideCook = get("QQQ") == 0;
    cash = static_cast<uint32_t>(get("EEE"));
    money = static_cast<uint32_t>(get("DDD"));
    powerMax = get("GGG");
    power = get("FFF");
    infinitePower = get("AII") != 0;
    powerTimer = static_cast<uint32_t>(get("JJJ"));
    starsSpent = get("HHH");
    levelMax = get("AAA");
    stageCount = get("CCC");
    hdLevelMax = std::max(get("AAA_WSJ"), 1);
    hdStageCount = std::max(get("CCC_WSJ"), 1);
    language = get("ADD");
    return ConfigXml::getProp("BCDE", "FFFF") == 1;
}

bool GameData::loadFromSave() {
    bool whole = true;
    if (!readSavedFields()) {
        // A save cut short before its defaults were written: complete it rather than stop here.
        whole = ConfigXml::repairDefaults();
        readSavedFields();
    }
    dataLoaded = true;
    readPowerData();
    return whole;
}

void GameData::gameScore(int lvl, int stg) {
    level = lvl;
    guestInterval = guestWait = guestIntervalFor(lvl);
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
        copyBack();
        savePowerData();
    });
    copyBack();
}
