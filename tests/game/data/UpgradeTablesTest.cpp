/*
 * Checks how the shop's upgrade records are built from the content tables and the save: level,
 * price, effect, state and texts. Each test fills a property store, calls initUpgradeVec with the
 * open level, and looks up single records by number. Building the list can also write to the
 * store, both to give a new game its first items and to repair levels that are out of range.
 * requirementMet then judges a finished record against the player's story and event levels.
 */
#include "data/UpgradeTables.h"
#include "MapPropStore.h"
#include <gtest/gtest.h>

namespace {

const ContentTables& tables() {
    return ContentTables::get();
}

// Searches all groups, so a test need not know where an item is placed. An unknown number throws
// and fails the test at once. The result refers into v, so v has to outlive it.
const UpgradeKitchen& item(const std::vector<std::vector<UpgradeKitchen>>& v, int id) {
    for (const auto& g : v)
        for (const auto& u : g)
            if (u.id == id) return u;
    throw std::runtime_error("no item " + std::to_string(id));
}

TEST(UpgradeTables, NewGameOwnsTheFirstDrinkAndSnack) {
    MapPropStore save;
    auto v = UpgradeTables::initUpgradeVec(1, save, keyText, tables());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].size(), 10u);
    EXPECT_EQ(v[1].size(), 28u);
    EXPECT_EQ(v[2].size(), 2u);
    // A new game is given one drink and one snack. Both ownership and use are saved straight away,
    // so the next load finds them.
    for (int id : {2001, 2501}) {
        EXPECT_EQ(item(v, id).state, 2) << id;
        EXPECT_TRUE(item(v, id).inUse) << id;
        EXPECT_EQ(save.values["OOO_" + std::to_string(id)], "2");
        EXPECT_EQ(save.values["OAA_" + std::to_string(id)], "1");
    }
    EXPECT_EQ(item(v, 2002).state, 0);
    EXPECT_FALSE(item(v, 2002).inUse);
    const UpgradeKitchen& tool = item(v, 5001);
    EXPECT_EQ(tool.level, 1);
    EXPECT_EQ(tool.requiredLevel, 10);
    EXPECT_EQ(tool.cashPrice, 20);
    EXPECT_EQ(tool.coinPrice, 20000);
    // For this tool a better level means a smaller number: the effect goes from 4 down to 3.
    EXPECT_FLOAT_EQ(tool.currentEffect, 4.0f);
    EXPECT_FLOAT_EQ(tool.nextEffect, 3.0f);
    EXPECT_EQ(tool.name, "[cfsj_cj_5001]");
    EXPECT_EQ(tool.description, "[cfsj_ms]");
}

TEST(UpgradeTables, SavedLevelsOutsideTheirRangeAreRepairedAndSaved) {
    struct Case {
        int id;
        const char* saved; // nullptr: nothing saved
        int level;
        // The rows show three ranges: 1 to 5 for tools, 1 to 4 for 3100 and 0 to 7 for 3200. A
        // value outside is moved to the nearest end and saved, so "9" becomes 5 and "-3" becomes
        // 1. An absent key is saved as 1 where the range starts at 1, but for 3200 an absent key
        // already means 0 and nothing is written.
        const char* written; // nullptr: nothing written
    } cases[] = {
        {5001, nullptr, 1, "1"}, {5002, "0", 1, "1"},     {5003, "-3", 1, "1"}, {5004, "9", 5, "5"},
        {5005, "3", 3, nullptr}, {3100, nullptr, 1, "1"}, {3100, "6", 4, "4"},  {3200, nullptr, 0, nullptr},
        {3200, "8", 7, "7"},     {3200, "-1", 0, "0"},
    };
    for (const Case& c : cases) {
        MapPropStore save;
        std::string key = "OOO_" + std::to_string(c.id);
        if (c.saved) save.values[key] = c.saved;
        save.writes.clear();
        auto v = UpgradeTables::initUpgradeVec(1, save, keyText, tables());
        EXPECT_EQ(item(v, c.id).level, c.level) << c.id << " saved " << (c.saved ? c.saved : "none");
        std::vector<std::string> writes;
        for (const std::string& w : save.writes)
            if (w.rfind(key + "=", 0) == 0) writes.push_back(w);
        std::vector<std::string> expected;
        if (c.written) expected.push_back(key + "=" + c.written);
        // Comparing whole lists also catches a repair that is written twice.
        EXPECT_EQ(writes, expected) << c.id << " saved " << (c.saved ? c.saved : "none");
    }
}

TEST(UpgradeTables, StepPricesAndFillerAtTheTop) {
    MapPropStore save;
    save.values["OOO_5010"] = "4";
    save.values["OOO_5009"] = "5";
    save.values["OOO_3100"] = "2";
    save.values["OOO_3200"] = "7";
    auto v = UpgradeTables::initUpgradeVec(1, save, keyText, tables());
    // At level 4 one step is left, so this record still has a real requirement, price and next
    // effect.
    EXPECT_EQ(item(v, 5010).requiredLevel, 206);
    EXPECT_EQ(item(v, 5010).coinPrice, 1800000);
    EXPECT_FLOAT_EQ(item(v, 5010).nextEffect, 0.5f);
    const UpgradeKitchen& top = item(v, 5009);
    // At level 5 there is no next step. The requirement, prices and next effect are then fixed
    // fillers, so nextEffect must not be read as an improvement over 0.5.
    EXPECT_EQ(top.requiredLevel, 100000);
    EXPECT_EQ(top.cashPrice, 100000);
    EXPECT_EQ(top.coinPrice, 9000000);
    EXPECT_FLOAT_EQ(top.currentEffect, 0.5f);
    EXPECT_FLOAT_EQ(top.nextEffect, 1.0f);
    EXPECT_EQ(item(v, 3100).requiredLevel, 32);
    EXPECT_EQ(item(v, 3100).cashPrice, 60);
    EXPECT_FLOAT_EQ(item(v, 3100).currentEffect, 2.0f);
    EXPECT_EQ(item(v, 3200).coinPrice, 9000000);
    EXPECT_FLOAT_EQ(item(v, 3200).currentEffect, 35.0f);
}

TEST(UpgradeTables, UnboughtLuckyCat) {
    MapPropStore save;
    auto v = UpgradeTables::initUpgradeVec(1, save, keyText, tables());
    const UpgradeKitchen& cat = item(v, 3200);
    // Level 0 is valid here and means not bought: there is no effect yet, and the next values
    // describe the first purchase.
    EXPECT_EQ(cat.level, 0);
    EXPECT_EQ(cat.maxLevel, 7);
    EXPECT_FLOAT_EQ(cat.currentEffect, 0.0f);
    EXPECT_FLOAT_EQ(cat.nextEffect, 5.0f);
    EXPECT_EQ(cat.requiredLevel, 15);
    EXPECT_EQ(cat.coinPrice, 10000);
    EXPECT_EQ(cat.description, "[cfsj_ms_3200]");
}

TEST(UpgradeTables, DrinkAndSnackStates) {
    MapPropStore save;
    // State 0 means the open level is too low, 1 that the item can be bought, and 2 that it is
    // owned. The level is checked first, so this item ends at 0 although 2 is saved for it.
    save.values["OOO_2005"] = "2"; // bought, but the open level is below its requirement of 47
    save.values["OAA_2005"] = "1";
    save.values["OOO_2003"] = "2";
    save.values["OAA_2503"] = "1";
    auto v = UpgradeTables::initUpgradeVec(
        30, save,
        [](const std::string& k) {
            return k == "cfsj_ms_2000"   ? std::string("sells for %d")
                   : k == "cfsj_ms_2500" ? std::string("%d, grade %d")
                                         : k;
        },
        tables());
    EXPECT_EQ(item(v, 2005).state, 0);
    EXPECT_EQ(item(v, 2003).state, 2);
    EXPECT_EQ(item(v, 2002).state, 1);
    EXPECT_EQ(item(v, 2503).state, 1);
    // Use is read from its own key and does not depend on ownership, so an item in state 1 can
    // still be marked as in use.
    EXPECT_TRUE(item(v, 2503).inUse);
    EXPECT_EQ(item(v, 2003).description, "sells for 11");
    EXPECT_EQ(item(v, 2503).description, "10, grade 2");
    EXPECT_EQ(item(v, 2503).level, 2);
    EXPECT_EQ(item(v, 2503).family, 2);
    EXPECT_EQ(item(v, 2003).family, 1);
    EXPECT_EQ(item(v, 2003).maxLevel, 17);
    EXPECT_EQ(item(v, 2503).maxLevel, 11);
}

TEST(UpgradeTables, EventToolIsMeasuredAgainstTheEventLevels) {
    MapPropStore save;
    auto v = UpgradeTables::initUpgradeVec(1, save, keyText, tables());
    // Tool 5006 needs event level 7 and ignores the story level: 1 with event level 7 passes,
    // while 195 with event level 6 does not. Tool 5001 is the reverse, and reaching its required
    // level 10 exactly is enough.
    EXPECT_TRUE(UpgradeTables::requirementMet(item(v, 5006), 1, 7, tables()));
    EXPECT_FALSE(UpgradeTables::requirementMet(item(v, 5006), 195, 6, tables()));
    EXPECT_TRUE(UpgradeTables::requirementMet(item(v, 5001), 10, 1, tables()));
    EXPECT_FALSE(UpgradeTables::requirementMet(item(v, 5001), 9, 30, tables()));
}

} // namespace
