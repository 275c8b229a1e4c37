#pragma once
#include "data/BkModel.h"
#include "data/FinishModel.h"
#include "data/Food.h"
#include "data/FoodMenu.h"
#include "data/NdModel.h"
#include "data/UpgradeKitchen.h"
#include "framework/ScreenTags.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What saveData writes: 0 all four currencies, 1 cash, 2 coins, 3 power, 4 nothing, 5 the open normal
// level, 6 the open event level.
enum GAME_DATA : int {
    GAME_DATA_ALL = 0,
    GAME_DATA_CASH = 1,
    GAME_DATA_MONEY = 2,
    GAME_DATA_POWER = 3,
    GAME_DATA_NONE = 4,
    GAME_DATA_LEVEL = 5,
    GAME_DATA_HD_LEVEL = 6,
};

// The player: currencies, progress, power and its timers, the numbers of the shift being played and
// the content tables. One instance for the process; screens change it and write it key by key
// through ConfigXml.
class GameData {
public:
    static GameData* getInstance();
    // Start over: every field back to the value of a new object (tests, scenarios).
    static void reset();

    uint32_t money = 0;
    uint32_t cash = 0;
    int32_t infiniteLeft = 0;
    uint32_t powerTimer = 0;
    uint32_t rouletteCount = 0;
    uint32_t phoneMax = 1;
    uint32_t phoneUsed = 0;
    int32_t level = 1;
    int32_t levelMax = 1;
    int32_t stageCount = 1;
    int32_t hdLevelMax = 1;
    int32_t hdStageCount = 1;
    int32_t mapLimit = 0;
    int32_t stage = 1;
    int32_t shiftMoney = 0;
    int32_t targetMoney = 0;
    int32_t targetHearts = 0;
    int32_t targetServed = 0;
    int32_t power = 0;
    int32_t powerMax = 0;
    int32_t starTotal = 0;
    int32_t starsSpent = 0;
    int32_t achievementStars = 0;
    int32_t powerTimerMin = 4, powerTimerSec = 60;
    int32_t infiniteMin = 0, infiniteSec = 0;
    int32_t phoneLevel = 0;
    int32_t rouletteMissStreak = 0;
    float guestInterval = 5.0f;
    float guestWait = 4.0f;
    float topInset = 0;
    bool infinitePower = false;
    bool shiftMoneyDirty = false;
    bool guideClip = false, guideCook = false;
    bool dataLoaded = false;
    bool videoRewardPending = false;
    int32_t language = 0;
    int32_t pendingTip = 0;
    bool signInDot = false;
    int32_t returnLayer = ScreenTags::kMap;
    int32_t gameMode = 0;

    // Content tables built at load (see the builders in ShiftContent and StarTables).
    // The wares of the previewed stage (GameDataContent.cpp), the upgrade records and the food menu.
    std::vector<int> needFoodVec, needOtherVec, cookMenuVec;
    std::vector<Food> foodBtnVec;
    std::vector<FinishModel> levelFoodVec;
    std::vector<std::vector<UpgradeKitchen>> upgradeVec;
    std::vector<FoodMenu> foodMenuVec;
    std::vector<std::vector<int>> finishVec;
    std::vector<Food> upFoodVec;
    std::vector<std::array<int, 3>> starVec, starBestVec, starAwardVec;
    std::vector<std::array<int, 3>> hdStarVec, hdStarBestVec, hdStarAwardVec;
    std::vector<std::vector<BkModel>> bkVec;
    std::vector<std::vector<NdModel>> ndGroupVec;
    std::vector<NdModel> ndPoolA, ndPoolB;

    // Persistence
    void saveData(int kind);
    // The balances (coins, cash, power, its cap, stars spent) into the save, unchanged keys left
    // alone; run at the end of every frame before the commit, so a spend always reaches the file
    // together with what it bought. Nothing before the save is loaded.
    void saveBalances();
    void savePowerData();
    void readPowerData();
    // Load at start, step 1: the fields kept in the save. True when the defaults marker is there.
    bool readSavedFields();
    // The load sequence up to the power clock: fields, the marker (repaired when absent), dataLoaded
    // and the absence credit. False only when the save could not be made whole; the fields are
    // loaded even then, so the title still works.
    [[nodiscard]] bool loadFromSave();

    // The content tables of the load sequence, from the saved progress. initAllStarVec sets starTotal
    // and initAllHdStarVec adds the event stars to it; the encyclopedia and capsule builders report
    // their counts (achievement tags 16 and 17).
    void initFinishVec();
    void initAllStarVec(int levels);
    void initAllHdStarVec();
    void initUpFoodVec(int count);
    void initAllBkVec();
    void initNdVec();
    void initNdData();
    // The previewed stage: its dishes (returned as a copy), then its drinks and snacks, cooking line,
    // kitchenware and shuffled guest tickets; ingredient states; the kitchen upgrade records.
    std::vector<FinishModel> initNeedFood(int level, int stage);
    void initNeedOther(int level, int stage);
    void updataFoodState();
    void initUpgradeVec();
    // Load at start, step 4: every table above and the achievements, in order.
    void initContentTables();

    // A shift about to start: spawn timing and goals of (level, stage).
    void gameScore(int level, int stage);
    // One second of the power clock (CalculateTimes).
    void tickPower();
    bool upgradeRedPoint() const { return false; }

private:
    GameData() = default;
};

// Seconds between guest-spawn attempts at a level: 5.0 less 0.01 per level, never under 2.0.
float guestIntervalFor(int level);
