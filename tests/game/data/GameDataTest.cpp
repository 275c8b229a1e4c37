/*
 * Checks the saved scalar fields of GameData: how they are read, clamped, written back and kept
 * through a reload, and how power grows with time away. Time comes from tk::Clock, which the tests
 * move by hand in microseconds, while power stamps are in seconds. savePowerData stores a stamp,
 * readPowerData adds the time since then to powerTimer, and tickPower turns that timer into
 * points. These power calls do nothing until loadFromSave has set dataLoaded. ConfigXml and
 * GameData are shared singletons, so tests that need a new start reset both.
 */
#include "SaveDirFixture.h"

#include "data/PowerClock.h"

#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

using GameDataTest = SaveDirFixture;

ino_t inodeOf(const std::string& path) {
    // Zeroed first, so a failed stat records a test failure and gives inode 0 rather than a random
    // number.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
}

// The value the save should hold in III if it was stamped at this moment. It is compared as
// uint32_t because getProp returns a signed number.
uint32_t stampNow() {
    return powerStamp(tk::Clock::getInstance().nowSeconds());
}

TEST_F(GameDataTest, AFreshSaveLoadsAsTheNewPlayer) {
    auto* gd = GameData::getInstance();
    EXPECT_FALSE(gd->dataLoaded);
    EXPECT_TRUE(gd->loadFromSave());
    EXPECT_TRUE(gd->dataLoaded);
    EXPECT_EQ(gd->money, 0u);
    EXPECT_EQ(gd->cash, 0u);
    EXPECT_EQ(gd->power, 15);
    EXPECT_EQ(gd->powerMax, 15);
    EXPECT_EQ(gd->levelMax, 1);
    EXPECT_EQ(gd->stageCount, 1);
    EXPECT_EQ(gd->hdLevelMax, 1);
    EXPECT_EQ(gd->hdStageCount, 1);
    EXPECT_EQ(gd->language, 1);
    EXPECT_TRUE(gd->guideClip);
    EXPECT_TRUE(gd->guideCook);
    EXPECT_FALSE(gd->infinitePower);
    // The fresh file's full epoch time lies "after" any power stamp: nothing is credited.
    EXPECT_EQ(gd->powerTimer, 0u);
    // Loading itself takes a stamp, so the next absence is measured from this start.
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), stampNow());
}

TEST_F(GameDataTest, SavedFieldsAreReadBack) {
    openSave();
    const std::pair<const char*, const char*> saved[] = {
        {"PPP", "1"},     {"EEE", "12"},    {"DDD", "3400"}, {"GGG", "20"}, {"FFF", "7"},
        {"AII", "1"},     {"JJJ", "42"},    {"HHH", "9"},    {"AAA", "17"}, {"CCC", "50"},
        {"AAA_WSJ", "0"}, {"CCC_WSJ", "4"}, {"ADD", "21"},
    };
    for (auto [k, v] : saved) ConfigXml::setProp("ABCD", k, v, false);
    auto* gd = GameData::getInstance();
    // Only the fields are read here. loadFromSave would also deal with time away and could change
    // the 42 seconds in JJJ.
    EXPECT_TRUE(gd->readSavedFields());
    // The flag is stored the other way round: PPP = 1 means this guide is over. The key of
    // guideCook was not set, so that guide is still due.
    EXPECT_FALSE(gd->guideClip);
    EXPECT_TRUE(gd->guideCook);
    EXPECT_EQ(gd->cash, 12u);
    EXPECT_EQ(gd->money, 3400u);
    EXPECT_EQ(gd->powerMax, 20);
    EXPECT_EQ(gd->power, 7);
    EXPECT_TRUE(gd->infinitePower);
    EXPECT_EQ(gd->powerTimer, 42u);
    EXPECT_EQ(gd->starsSpent, 9);
    EXPECT_EQ(gd->levelMax, 17);
    EXPECT_EQ(gd->stageCount, 50);
    EXPECT_EQ(gd->hdLevelMax, 1); // 0 on an old save reads as 1
    EXPECT_EQ(gd->hdStageCount, 4);
    EXPECT_EQ(gd->language, 21);
}

TEST_F(GameDataTest, UnknownLanguageIndexReadsAsEnglishAndStaysInTheSave) {
    openSave();
    for (const char* saved : {"5", "2", "-1", "100"}) {
        ConfigXml::setProp("ABCD", "ADD", saved, false);
        auto* gd = GameData::getInstance();
        gd->readSavedFields();
        // Only the field falls back to 0. The key keeps its number, so 5 is still 5 in the save
        // after the read. Index 21, used in the test above, is accepted as it stands.
        EXPECT_EQ(gd->language, 0) << saved;
        EXPECT_EQ(ConfigXml::getProp("ABCD", "ADD"), std::atoi(saved));
    }
}

TEST_F(GameDataTest, SaveDataWritesExactlyItsKeys) {
    // Kind 0 writes both balances and both power values but neither level; the other kinds listed
    // write one key each. Kind 4 is missing here because it is tested separately.
    struct Case {
        int kind;
        std::vector<std::pair<std::string, int32_t>> written;
    };
    const Case cases[] = {
        {0, {{"EEE", 11}, {"DDD", 22}, {"FFF", 33}, {"GGG", 44}}},
        {1, {{"EEE", 11}}},
        {2, {{"DDD", 22}}},
        {3, {{"FFF", 33}}},
        {5, {{"AAA", 55}}},
        {6, {{"AAA_WSJ", 66}}},
    };
    const char* watched[] = {"EEE", "DDD", "FFF", "GGG", "AAA", "AAA_WSJ"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ConfigXml::reset();
        std::filesystem::remove(savePath());
        openSave();
        auto* gd = GameData::getInstance();
        // Six different numbers, so a value written under the wrong key cannot go unnoticed.
        gd->cash = 11;
        gd->money = 22;
        gd->power = 33;
        gd->powerMax = 44;
        gd->levelMax = 55;
        gd->hdLevelMax = 66;
        std::map<std::string, int32_t> before;
        for (const char* k : watched) before[k] = ConfigXml::getProp("ABCD", k);
        gd->saveData(c.kind);
        // Starts from what the fresh save held and replaces only the keys this kind may write. A
        // key outside the list must therefore still have its earlier value.
        auto expected = before;
        for (const auto& [k, v] : c.written) expected[k] = v;
        for (const char* k : watched) EXPECT_EQ(ConfigXml::getProp("ABCD", k), expected[k]) << k;
    }
}

TEST_F(GameDataTest, SaveDataFourWritesNothing) {
    openSave();
    std::string before = slurp(savePath());
    ino_t inode = inodeOf(savePath());
    // Differs from the saved value, so a write made by mistake would change the file.
    GameData::getInstance()->money = 999;
    GameData::getInstance()->saveData(GAME_DATA_NONE);
    // Pushes out pending changes. Without it a change held only in memory would leave the file
    // alone and the checks below would pass for the wrong reason.
    ConfigXml::commit();
    EXPECT_EQ(inodeOf(savePath()), inode); // every write replaces the file, so the same inode means none
    EXPECT_EQ(slurp(savePath()), before);
}

TEST_F(GameDataTest, PowerLogicDoesNothingBeforeTheSaveIsLoaded) {
    openSave();
    ino_t inode = inodeOf(savePath());
    // loadFromSave is left out on purpose, so dataLoaded is still false and the three calls below
    // must leave both the timer and the file alone.
    auto* gd = GameData::getInstance();
    gd->power = 3;
    gd->powerTimer = 100;
    gd->savePowerData();
    // 500 seconds, enough to show up in powerTimer if time were credited.
    tk::Clock::getInstance().advance(500'000'000);
    gd->readPowerData();
    gd->saveBalances();
    ConfigXml::commit();
    EXPECT_EQ(gd->powerTimer, 100u);
    EXPECT_EQ(inodeOf(savePath()), inode);
}

TEST_F(GameDataTest, ThousandSecondsAwayAtFourteenOfFifteen) {
    auto* gd = GameData::getInstance();
    ASSERT_TRUE(gd->loadFromSave());
    gd->power = 14;
    // With the timer at 0, what it holds after the absence is the credited time and nothing else.
    gd->powerTimer = 0;
    gd->savePowerData();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 14);
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), stampNow());

    tk::Clock::getInstance().advance(1000'000'000);
    gd->readPowerData();
    // Reading only adds the 1000 seconds and takes a new stamp. The point itself comes from
    // tickPower.
    EXPECT_EQ(gd->powerTimer, 1000u);
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), stampNow());

    // A point takes 300 seconds. The timer gives up three blocks, 1000 - 3 * 300 = 100, but only
    // one point fits under the maximum of 15. The 100 is what gets saved; the timer in memory then
    // goes to 0 because power is full.
    gd->tickPower();
    EXPECT_EQ(gd->power, 15);
    EXPECT_EQ(gd->powerTimer, 0u);
    // A full 300 seconds is shown as 4 minutes and 60 seconds, not as 5 and 0.
    EXPECT_EQ(gd->powerTimerMin, 4);
    EXPECT_EQ(gd->powerTimerSec, 60);
    // The point was saved at once, with the timer as the blocks left it (100 s beyond the cap).
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "JJJ"), 100);
}

TEST_F(GameDataTest, AClockThatMovesBackwardsCreditsNothingAndNothingTwice) {
    auto* gd = GameData::getInstance();
    ASSERT_TRUE(gd->loadFromSave());
    // Not 0, so the checks can tell a timer that was kept from one that was cleared.
    gd->powerTimer = 20;
    gd->savePowerData();
    tk::Clock::getInstance().advance(-3600'000'000LL);
    gd->readPowerData();
    EXPECT_EQ(gd->powerTimer, 20u);
    // The stamp is taken anew at the earlier time...
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), stampNow());
    gd->savePowerData();
    // ...and the hour the clock went back is not credited again when it comes forward.
    tk::Clock::getInstance().advance(3600'000'000LL);
    gd->readPowerData();
    EXPECT_EQ(gd->powerTimer, 20u);
    // Time beyond the latest moment ever stamped is credited as always.
    tk::Clock::getInstance().advance(30'000'000);
    gd->readPowerData();
    EXPECT_EQ(gd->powerTimer, 50u);
}

TEST_F(GameDataTest, AnAbsenceAcrossTheWrapOfTheStampsIsCredited) {
    // 1 799 999 000 + 2 000 s = 1 800 001 000: the wrapped stamp goes from 9 999 000 to 1 000.
    tk::Clock::getInstance().useFakeEpoch(1'799'999'000LL * 1'000'000);
    auto* gd = GameData::getInstance();
    ASSERT_TRUE(gd->loadFromSave());
    gd->powerTimer = 0;
    gd->savePowerData();
    // The stamp is the time in seconds modulo 10 000 000: 1 799 999 000 leaves 9 999 000.
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), 9'999'000u);
    // Both singletons are reset so the next load takes its stamps from the save, as after a
    // restart.
    ConfigXml::reset();
    GameData::reset();
    tk::Clock::getInstance().advance(2000'000'000LL);
    ASSERT_TRUE(gd->loadFromSave());
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")), 1'000u);
    // The wrapped stamps alone would give 1 000 - 9 999 000, a negative span. The credit of 2000
    // comes from the full-width time kept beside them.
    EXPECT_EQ(gd->powerTimer, 2000u);

    // A save from before the full-width stamp credits as it always did: nothing across a wrap.
    ConfigXml::setProp("ABCD", "IIF", "0", false);
    ConfigXml::setProp("ABCD", "III", "9999000", false);
    gd->powerTimer = 0;
    gd->readPowerData();
    EXPECT_EQ(gd->powerTimer, 0u);
}

TEST_F(GameDataTest, LoadedValuesAreClampedToTheirRanges) {
    struct Case {
        const char* key;
        const char* text;
        // Returns int64_t so that signed and unsigned fields can share one table and a wrapped
        // unsigned value would show as a large number.
        std::function<int64_t(const GameData&)> field;
        int64_t expected;
    };
    // The path ends one step past the content: 195 + 1 = 196 levels, 195 * 3 + 1 = 586 stages and
    // 30 + 1 = 31 event levels. A powerMax of 0 or less becomes the starting 15, not the nearest
    // allowed number, and power may exceed powerMax. DDD takes 4294967291 as -5 and gives 0, but
    // JJJ takes 4000000000 as a large positive time and stops at its upper limit.
    const Case cases[] = {
        {"AAA", "-2147483648", [](const GameData& g) { return g.levelMax; }, 1},
        {"AAA", "0", [](const GameData& g) { return g.levelMax; }, 1},
        {"AAA", "abc", [](const GameData& g) { return g.levelMax; }, 1},
        {"AAA", "196", [](const GameData& g) { return g.levelMax; }, 196}, // all done: the path's end
        {"AAA", "5000", [](const GameData& g) { return g.levelMax; }, 196},
        {"CCC", "-4", [](const GameData& g) { return g.stageCount; }, 1},
        {"CCC", "99999", [](const GameData& g) { return g.stageCount; }, 586},
        {"AAA_WSJ", "77", [](const GameData& g) { return g.hdLevelMax; }, 31},
        {"CCC_WSJ", "-1", [](const GameData& g) { return g.hdStageCount; }, 1},
        {"DDD", "-5", [](const GameData& g) { return g.money; }, 0},
        {"DDD", "4294967291", [](const GameData& g) { return g.money; }, 0},
        {"DDD", "2147483647", [](const GameData& g) { return g.money; }, 999'999'999},
        {"EEE", "-1", [](const GameData& g) { return g.cash; }, 0},
        {"EEE", "250", [](const GameData& g) { return g.cash; }, 250},
        {"FFF", "-30", [](const GameData& g) { return g.power; }, 0},
        {"FFF", "2000000000", [](const GameData& g) { return g.power; }, 9'999},
        {"GGG", "0", [](const GameData& g) { return g.powerMax; }, 15},
        {"GGG", "-7", [](const GameData& g) { return g.powerMax; }, 15},
        {"GGG", "40", [](const GameData& g) { return g.powerMax; }, 40},
        {"GGG", "123456", [](const GameData& g) { return g.powerMax; }, 999},
        {"JJJ", "4000000000", [](const GameData& g) { return g.powerTimer; }, 10'000'000},
        {"HHH", "-9", [](const GameData& g) { return g.starsSpent; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Both singletons and the directory are cleared for each case, so a value set for one key
        // cannot affect the check of another.
        ConfigXml::reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameData::reset();
        openSave();
        ConfigXml::setProp("ABCD", c.key, c.text, false);
        auto* gd = GameData::getInstance();
        // Reads the fields without the power credit that a full load would add to the timer.
        gd->readSavedFields();
        EXPECT_EQ(c.field(*gd), c.expected);
    }
}

// The title reads the save again after the map: a spend made in memory is not undone by it, and
// what the spend bought stays bought.
TEST_F(GameDataTest, ATitleRoundTripNeverRefundsASpend) {
    auto* gd = GameData::getInstance();
    ConfigXml::setProp("ABCD", "DDD", "2500", false);
    ASSERT_TRUE(gd->loadFromSave());
    ASSERT_EQ(gd->money, 2500u);
    // Changed in memory only; the save still says 2500. The second loadFromSave finds the data
    // already loaded and must keep 2000.
    gd->money -= 500;                                // a capsule draw...
    ConfigXml::setProp("ABCD", "AQQ_7", "1", false); // ...and the capsule it gave
    ASSERT_TRUE(gd->loadFromSave());
    EXPECT_EQ(gd->money, 2000u);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AQQ_7"), 1);
    // And both reach the file in the frame's one commit.
    gd->money -= 500;
    ConfigXml::setProp("ABCD", "AQQ_7", "2", false);
    // Puts the balance into the store next to the capsule, so the single commit below writes both.
    // Saved apart, one could reach the file without the other.
    gd->saveBalances();
    ASSERT_TRUE(ConfigXml::commit());
    // After this nothing is left in memory, so the values checked below can only come from the
    // file.
    ConfigXml::reset();
    GameData::reset();
    ASSERT_TRUE(gd->loadFromSave());
    EXPECT_EQ(gd->money, 1500u);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AQQ_7"), 2);
}

TEST_F(GameDataTest, InfinitePowerIsRestoredOrEnded) {
    struct Case {
        uint32_t startedAgo;
        bool stillOn;
        int32_t left;
    };
    // Infinite power lasts 3600 seconds: 100 seconds after the start 3500 are left, after 3599 one
    // is left, and at exactly 3600 it is over.
    const Case cases[] = {{100, true, 3500}, {3599, true, 1}, {3600, false, 0}, {90000, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startedAgo);
        ConfigXml::reset();
        GameData::reset();
        std::filesystem::remove(savePath());
        openSave();
        ConfigXml::setProp("ABCD", "AII", "1", false);
        // AJJ holds the stamp of the start, so setting it back by startedAgo seconds acts like an
        // absence without moving the clock.
        ConfigXml::setProp("ABCD", "AJJ", std::to_string(stampNow() - c.startedAgo), false);
        auto* gd = GameData::getInstance();
        ASSERT_TRUE(gd->loadFromSave());
        EXPECT_EQ(gd->infinitePower, c.stillOn);
        // An ended period is also cleared in the save, so the next load does not meet it again.
        EXPECT_EQ(ConfigXml::getProp("ABCD", "AII"), c.stillOn ? 1 : 0);
        if (c.stillOn) {
            EXPECT_EQ(gd->infiniteLeft, c.left);
        }
    }
}

TEST_F(GameDataTest, GuestIntervalShrinksWithTheLevelButNotToTheFloor) {
    auto* gd = GameData::getInstance();
    gd->gameScore(1, 1);
    // The interval is 5 - 0.01 * level: 4.99 at level 1 and 5 - 1.95 = 3.05 at level 195.
    EXPECT_FLOAT_EQ(gd->guestInterval, 4.99f);
    // The wait starts at the full interval of the level just set.
    EXPECT_FLOAT_EQ(gd->guestWait, 4.99f);
    EXPECT_EQ(gd->level, 1);
    gd->gameScore(195, 3);
    EXPECT_FLOAT_EQ(gd->guestInterval, 3.05f);
    EXPECT_EQ(gd->level, 195);
    for (int level = 1; level <= 195; ++level) EXPECT_GT(guestIntervalFor(level), 2.0f) << level;
    // Level 300 is where 5 - 0.01 * level reaches the floor of 2.0. Beyond it the interval stays
    // there, where the plain formula would give -95 for level 10000.
    EXPECT_FLOAT_EQ(guestIntervalFor(300), 2.0f);
    EXPECT_FLOAT_EQ(guestIntervalFor(10000), 2.0f);
}

TEST_F(GameDataTest, ResetGivesTheInitialValues) {
    auto* gd = GameData::getInstance();
    gd->money = 5;
    gd->dataLoaded = true;
    gd->returnLayer = 70002;
    gd->guestWait = 1;
    GameData::reset();
    // Reset refills the same object, so a pointer taken before it, as in the tests above, can
    // still be used afterwards.
    EXPECT_EQ(GameData::getInstance(), gd);
    EXPECT_EQ(gd->money, 0u);
    EXPECT_FALSE(gd->dataLoaded);
    EXPECT_EQ(gd->returnLayer, 70000);
    // The initial wait is 4, not the 4.99 of level 1, which is set only when gameScore runs.
    EXPECT_FLOAT_EQ(gd->guestWait, 4.0f);
    EXPECT_EQ(gd->phoneMax, 1u);
    EXPECT_EQ(gd->powerTimerSec, 60);
}

} // namespace
