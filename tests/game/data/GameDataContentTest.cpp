/*
 * Runs the content loaders of GameData against a real save directory and checks the vectors,
 * records and saved keys they produce. The order is the same throughout: values are put into the
 * save, then loadFromSave, initContentTables and initUpgradeVec run, and only then are results
 * read. The first fixture covers what a shift needs, the second a start with a language file and
 * some progress, and the last test feeds damaged numbers through the same path. GameData,
 * ConfigXml, AchievementData and SignInLayer hold state shared between calls, so tests that load
 * more than once reset what they must not carry over.
 */
#include "SaveDirFixture.h"
#include "collections/SignInLayer.h"
#include "data/AchievementData.h"
#include "data/FoodMenuData.h"
#include "data/SavePropStore.h"
#include "data/SaveRanges.h"
#include "engine/platform/Device.h"
#include "framework/ReadJson.h"
#include <algorithm>
#include <climits>
#include <functional>

namespace {

class GameDataContentTest : public SaveDirFixture {
protected:
    GameData* gd = nullptr;
    void SetUp() override {
        SaveDirFixture::SetUp();
        gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        gd->initContentTables();
        gd->initUpgradeVec();
        // Drops message boxes raised during loading, so a test that expects none sees just those
        // from its own calls.
        tk::Device::getInstance().clearMessageBoxes();
    }
};

TEST_F(GameDataContentTest, FreshSaveFirstShiftThroughTheSaveFile) {
    auto dishes = gd->initNeedFood(1, 1);
    ASSERT_EQ(dishes.size(), 1u);
    EXPECT_EQ(dishes[0].dishId, 1001);
    EXPECT_EQ(dishes[0].introState, 2);
    gd->initNeedOther(1, 1);
    // In the very first shift the drink and snack slots stay 0, although both items have just been
    // bought. The later shift below has 2001 and 2501 in the same places.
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
    // The fixture has already built the ingredient list, so the new level counts only after
    // initUpFoodVec builds it again. Level 5 is the top of the range for these keys.
    ConfigXml::setProp("ABCD", "NNN_101", "5", false);
    gd->initUpFoodVec(59);
    gd->updataFoodState();
    EXPECT_EQ(gd->upFoodVec[0].state, 1); // unlocks with the very first stage
    EXPECT_EQ(gd->upFoodVec[2].state, 0);
    // The AGG1_ keys hold achievement progress by tag. The one ingredient at level 5 adds 1 to tag
    // 10 and 1 to tag 11.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_10"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_11"), 1);
}

// The load sequence at start over a save with some progress, with a language file on the search path.
class LoadSequenceTest : public SaveDirFixture {
protected:
    void SetUp() override {
        SaveDirFixture::SetUp();
        std::filesystem::create_directories(dir / "assets");
        // One text for each kind of record whose name is checked, with both languages differing,
        // so a name taken from the wrong column would show.
        spit((dir / "assets" / "language_.json").string(), R"([
 {"id": "scsj_sc_101", "en": "Rice", "zh-rCN": "米饭"},
 {"id": "bkfy_name_101", "en": "Cat", "zh-rCN": "猫"},
 {"id": "nd_name_1001", "en": "Cap", "zh-rCN": "扭蛋"},
 {"id": "cj_cj_3", "en": "Levels", "zh-rCN": "关卡"},
 {"id": "cj_cj_tj_3", "en": "Pass %d levels", "zh-rCN": "通过%d关"},
 {"id": "cfsj_cj_5001", "en": "Pan", "zh-rCN": "锅"}
])");
        tk::FileUtils::getInstance().setSearchPaths({(dir / "assets").string() + "/"});
        // Makes the next lookup read the file from the new search path, not texts kept from an
        // earlier test. TearDown does the same, so these few texts do not reach later tests.
        ReadJson::reset();
    }
    void TearDown() override {
        tk::FileUtils::getInstance().setSearchPaths({});
        ReadJson::reset();
        SaveDirFixture::TearDown();
    }
    static void put(const char* key, const char* value) { ConfigXml::setProp("ABCD", key, value, false); }
    // Finds a record by its tag, because tags such as 16 need not match a position in the list.
    static const Achievement& record(int tag) {
        const auto& all = AchievementData::getInstance()->records();
        auto it = std::find_if(all.begin(), all.end(), [tag](const Achievement& a) { return a.id == tag; });
        EXPECT_NE(it, all.end()) << tag;
        return *it;
    }
    // Values must be put into the save before this call, since the loaders take progress and
    // language from it.
    GameData* load() {
        GameData* gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        gd->initContentTables();
        gd->initUpgradeVec();
        return gd;
    }
};

TEST_F(LoadSequenceTest, RecordNamesComeFromTheLanguageFileInThePlayersLanguage) {
    GameData* gd = load(); // a fresh save starts in language 1
    ASSERT_EQ(gd->language, 1);
    EXPECT_EQ(gd->upFoodVec.at(0).name, "米饭");
    EXPECT_EQ(gd->bkVec.at(0).at(0).name, "猫");
    EXPECT_EQ(gd->ndGroupVec.at(0).at(0).name, "扭蛋");
    EXPECT_EQ(record(3).name, "关卡");
    // The %d of "通过%d关" has been filled in with 15, so the description is a finished text and not
    // the pattern from the file.
    EXPECT_EQ(record(3).description, "通过15关");
    auto pan = std::find_if(gd->upgradeVec.at(0).begin(), gd->upgradeVec.at(0).end(),
                            [](const UpgradeKitchen& u) { return u.id == 5001; });
    ASSERT_NE(pan, gd->upgradeVec.at(0).end());
    EXPECT_EQ(pan->name, "锅");
}

TEST_F(LoadSequenceTest, EventStarsAndCollectionsCountOnceEachLoad) {
    openSave();
    put("AAA", "2");
    put("LLL_1_1", "3");
    put("LLL_1_2", "1");
    put("LLL_WSJ_2_3", "2");
    // Stars are capped at 3 for a stage, so this 7 adds 3 to the total. The sum is 3 + 1 from
    // normal stages and 2 + 3 from event stages, which makes 9.
    put("LLL_WSJ_45_1", "7"); // counts as 3
    // Both collections come to 2. Of the APP_ keys, 101 and 305 count and 106 does not. Of the
    // AQQ_ keys, 1001 counts once although two are owned, 3008 counts once, and 2001 with 0 owned
    // does not count.
    put("APP_101", "1");
    put("APP_305", "1");
    put("APP_106", "1"); // not available in this version: not a collected entry
    put("AQQ_1001", "2");
    put("AQQ_3008", "1");
    put("AQQ_2001", "0");
    // The second run starts with the counters the first one saved. They must be worked out afresh
    // at each load: adding to the saved value would give 4 instead of 2.
    for (int run = 0; run < 2; ++run) {
        GameData* gd = load();
        EXPECT_EQ(gd->starTotal, 3 + 1 + 2 + 3) << "run " << run;
        // One past the two normal stages that have stars.
        EXPECT_EQ(gd->stageCount, 3) << "event stars do not open normal stages";
        EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_16"), 2) << "run " << run;
        EXPECT_EQ(ConfigXml::getProp("ABCD", "AGG1_17"), 2) << "run " << run;
        EXPECT_EQ(record(16).progress, 2);
        EXPECT_EQ(record(17).progress, 2);
        GameData::reset();
    }
}

// Every number the content tables read from the save, damaged each way a file can be damaged, goes
// through the real loaders (the sanitizers watch the arithmetic that follows) and comes out in its
// range: the lowest value for the very negative texts, the highest for the very large, and what 0
// means for text that is no number at all.
using SaveKeyRangesTest = SaveDirFixture;

TEST_F(SaveKeyRangesTest, EveryNumberTheTablesReadIsBroughtIntoItsRange) {
    const auto& t = ContentTables::get();
    // Ids are taken from the tables themselves, so the key built from an id and the record read
    // back belong together even when the content changes.
    const int capsule = t.capsules.front().id;
    const int achievement = t.achievements.front().tag;
    // A dish that is being introduced at stage counter `unlock`: its state follows the saved key.
    const auto dish = std::find_if(t.dishes.begin(), t.dishes.end(),
                                   [](const ContentTables::Dish& d) { return d.number > 1 && !d.isEvent(); });
    ASSERT_NE(dish, t.dishes.end());
    // Returns a copy of the list, so each reader below sees the records as they are after the load
    // just made.
    auto records = [] { return AchievementData::getInstance()->records(); };
    auto first = [](const std::vector<std::vector<NdModel>>& groups, int id) {
        for (const auto& g : groups)
            for (const NdModel& m : g)
                if (m.id == id) return int64_t(m.owned);
        ADD_FAILURE() << "no capsule " << id;
        // Lies below the lowest allowed count of 0, so a missing capsule cannot pass as a valid
        // result.
        return int64_t(-1);
    };
    // One saved key, a way to read what the loaders made of it, and the range it must end in.
    // Values are int64_t so that signed and unsigned fields compare alike.
    struct Kind {
        std::string key;
        std::function<int64_t(const GameData&)> read;
        int64_t lo, hi;
    };
    // Keys count from 1 and vectors from 0, so LLL_WSJ_2_3 is read at hdStarVec[1][2]. The lowest
    // value is not 0 for each key: OOO_5001 starts at 1.
    const Kind kinds[] = {
        {"LLL_1_1", [](const GameData& g) { return g.starVec[0][0]; }, 0, 3},
        {"LLL_WSJ_2_3", [](const GameData& g) { return g.hdStarVec[1][2]; }, 0, 3},
        {"MMM_1_2", [](const GameData& g) { return g.starBestVec[0][1]; }, 0, SaveRanges::kMaxCount},
        {"MAA_1_3", [](const GameData& g) { return g.starAwardVec[0][2]; }, 0, SaveRanges::kMaxCount},
        {"MAA_WSJ_1_1", [](const GameData& g) { return g.hdStarAwardVec[0][0]; }, 0, SaveRanges::kMaxCount},
        {"AQQ_" + std::to_string(capsule), [&](const GameData& g) { return first(g.ndGroupVec, capsule); }, 0,
         SaveRanges::kMaxCount},
        {"NNN_101", [](const GameData& g) { return g.upFoodVec[0].level; }, 0, 5},
        {"NNN_159", [](const GameData& g) { return g.upFoodVec.back().level; }, 0, 5},
        {"OOO_5001", [](const GameData& g) { return g.upgradeVec[0][0].level; }, 1, 5},
        {"AGG1_" + std::to_string(achievement), [&](const GameData&) { return records()[0].progress; }, 0,
         INT_MAX},
        {"ABB1_" + std::to_string(achievement), [&](const GameData&) { return records()[0].state; }, 0, 2},
        {"ZZZ1_" + std::to_string(achievement), [&](const GameData&) { return records()[0].tier; }, 0, 6},
        // Unknown and shown read alike (1); above that, known (2).
        {"ACC_" + std::to_string(1000 + dish->number),
         [&](const GameData&) {
             // Passing the dish's own unlock value as the counter is what makes the saved key
             // matter. Below it the dish would be locked, and above it known, whatever the key
             // says.
             auto menu = FoodMenuData::initAoFoodMenu(
                 dish->unlock, 1, SavePropStore::getInstance(), [](const std::string& k) { return k; },
                 ContentTables::get());
             return int64_t(menu.records[size_t(dish - ContentTables::get().dishes.begin())].state);
         },
         1, 2},
        {"UAA",
         [](const GameData&) {
             // The play count is static, so the old value is dropped first and siginRedPoint then
             // has to take it from the save.
             SignInLayer::resetState();
             SignInLayer::siginRedPoint();
             return int64_t(SignInLayer::playCount);
         },
         0, SaveRanges::kMaxCount},
    };
    struct Damage {
        const char* text;
        enum { Low, High, Zero } reads;
    };
    // "4294967295" is -1 in 32 bits (4294967295 - 4294967296), so it must come out at the low end.
    // The 20-digit text does not fit 64 bits either and must come out at the high end.
    const Damage damages[] = {
        {"-2147483648", Damage::Low},  {"2147483647", Damage::High}, {"-7", Damage::Low},
        {"abc", Damage::Zero},         {"", Damage::Zero},           {"99999999999999999999", Damage::High},
        {"-99999999999", Damage::Low}, {"4294967295", Damage::Low}, // a "%u" -1
    };
    for (const Kind& k : kinds)
        for (const Damage& d : damages) {
            SCOPED_TRACE(k.key + "=\"" + d.text + "\"");
            // Each of the 14 keys meets each of the 8 texts on an empty directory with the
            // singletons reset, so no value from one pair can reach the next.
            ConfigXml::reset();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            ConfigXml::setDurable(false);
            GameData::reset();
            ConfigXml::getProp("ABCD", "AAA");
            // the sign-in's day is today, so the play count is only read, not spent on a new day
            ConfigXml::setProp("ABCD", "UUU", "1261220", false);
            // The text goes in as it is, because a number could not carry "abc" or an empty value.
            // It has to be in place before loadFromSave.
            ConfigXml::setProp("ABCD", k.key.c_str(), d.text, false);
            auto* gd = GameData::getInstance();
            ASSERT_TRUE(gd->loadFromSave());
            gd->initContentTables();
            gd->initUpgradeVec();
            // Text that is no number reads as 0 and is then clamped: for the range 1 to 5 that
            // gives 1, for 0 to 3 it stays 0.
            int64_t expected = d.reads == Damage::Low    ? k.lo
                               : d.reads == Damage::High ? k.hi
                                                         : std::clamp<int64_t>(0, k.lo, k.hi);
            EXPECT_EQ(k.read(*gd), expected);
        }
    // The last pair leaves its damaged values in the singletons, which outlive this test.
    GameData::reset();
    SignInLayer::resetState();
}

} // namespace
