/*
 * Checks the game's number tables, both as built in and as they react to damaged input. The first
 * two tests read the shared instance from ContentTables::get() and pin row counts, single rows and
 * the edges of lookups. The other two call load() on a local ContentTables, passing a Files object
 * that serves one replaced CSV text and takes the rest from the embedded files. Such a load must
 * return false and fill its error string with the file name and, where a single row is wrong, its
 * line.
 */
#include "data/ContentTables.h"
#include "engine/base/Embedded.h"
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(ContentTables, CompiledTablesHoldTheGivenRows) {
    const ContentTables& t = ContentTables::get();
    ASSERT_EQ(t.dishes.size(), 144u);
    const ContentTables::Dish* d123 = t.dish(123);
    ASSERT_NE(d123, nullptr);
    EXPECT_EQ(d123->kitchenware, 7);
    EXPECT_EQ(d123->unlock, 442);
    // Ingredient 153 stands twice: the list keeps repeats, because a repeated ingredient counts
    // again in the dish's price.
    EXPECT_EQ(d123->ingredients, (std::vector<int>{144, 150, 151, 152, 153, 153}));
    EXPECT_EQ(t.dish(86)->unlock, 1);
    EXPECT_TRUE(t.dish(86)->isEvent());
    EXPECT_FALSE(t.dish(103)->isEvent());
    // Dish numbers run from 1 to 144, so 0 and 145 are the nearest misses on either side. Both
    // give null, not a neighbouring row.
    EXPECT_EQ(t.dish(0), nullptr);
    EXPECT_EQ(t.dish(145), nullptr);

    EXPECT_EQ(t.ingredientUnlock(101), 1);
    EXPECT_EQ(t.ingredientUnlock(141), 61);
    EXPECT_EQ(t.ingredientUnlock(159), 526);
    EXPECT_EQ(t.ingredientUnlock(160), 0);

    EXPECT_EQ(t.guestTickets.size(), 9u);
    // The levels sit on both sides of a step: 15 still has 4 guest types and 16 has 5, 75 has 8
    // and 76 has 9.
    struct {
        int level, types;
    } typesByLevel[] = {{1, 4}, {15, 4}, {16, 5}, {45, 6}, {60, 7}, {75, 8}, {76, 9}, {195, 9}};
    for (auto c : typesByLevel) EXPECT_EQ(t.guestTypesAt(c.level), c.types) << "level " << c.level;

    EXPECT_EQ(t.achievements.size(), 21u);
    EXPECT_EQ(t.encyclopedia.size(), 21u + 9u + 9u);
    EXPECT_EQ(t.capsules.size(), 39u);
    EXPECT_EQ(t.kitchenware.size(), 10u);
    EXPECT_EQ(t.drinks.size(), 17u);
    EXPECT_EQ(t.snacks.size(), 11u);
    // The price rises by 3 with each id: 2001 gives 5 and 2003 gives 5 + 3 * 2 = 11.
    for (const auto& drink : t.drinks) EXPECT_EQ(drink.value, 5 + 3 * (drink.id - 2001)) << drink.id;
}

TEST(ContentTables, StageLookupStaysInsideTheTables) {
    const ContentTables& t = ContentTables::get();
    EXPECT_NE(t.stage(0, 195, 3), nullptr);
    EXPECT_NE(t.stage(1, 30, 3), nullptr);
    struct {
        // Each row breaks one limit: mode 0 has levels 1 to 195, mode 1 has 1 to 30, stages run
        // from 1 to 3, and there is no mode 2.
        int mode, level, stage;
    } outside[] = {{0, 0, 1}, {0, 196, 1}, {1, 31, 1}, {0, 1, 0}, {0, 1, 4}, {2, 1, 1}};
    for (auto c : outside)
        EXPECT_EQ(t.stage(c.mode, c.level, c.stage), nullptr) << c.mode << " " << c.level << "-" << c.stage;
}

// A copy of the compiled files with one of them replaced.
struct Files {
    std::map<std::string, std::string> replaced;
    // An empty replacement is still found in the map, so it reaches the loader as an empty file.
    // The view points into the map's string, so this object must outlive the load.
    std::string_view operator()(std::string_view name) const {
        auto it = replaced.find(std::string(name));
        return it != replaced.end() ? std::string_view(it->second) : tk::embeddedFile(name);
    }
};

TEST(ContentTables, BrokenFilesAreNamedWithTheirLine) {
    struct Case {
        const char* file;
        std::string text;
        const char* error;
    } cases[] = {
        {"guests.csv", "", "guests.csv: missing or empty"},
        {"guests.csv", "[tickets]\ntype,tickets\n1,50\n", "guests.csv: no section [types]"},
        {"ingredients.csv", "ingredient,unlock\n101,1,7\n",
         "ingredients.csv:2: 3 fields, the header names 2"},
        {"ingredients.csv", "# note\ningredient,unlock\n101,x\n",
         "ingredients.csv:3: column unlock: not a whole number: 'x'"},
        {"dishes.csv", "dish,kitchenware,unlock,ingredients\n1,11,1,101\n",
         "dishes.csv:2: column kitchenware: outside 1..10"},
        {"dishes.csv", "dish,kitchenware,unlock,ingredients\n2,1,1,101\n",
         "dishes.csv:2: column dish: dishes must be listed 1, 2, 3, ... in order"},
        {"achievements.csv", "tag,mode,thresholds,cash,coins,icon\n1,add,1 2 3,1 2 3 4 5 6,1 2 3 4 5 6,1\n",
         "achievements.csv:2: column thresholds: needs 6 values, has 3"},
        {"achievements.csv",
         "tag,mode,thresholds,cash,coins,icon\n1,sum,1 2 3 4 5 6,1 2 3 4 5 6,1 2 3 4 5 6,1\n",
         "achievements.csv:2: column mode: neither add nor replace: 'sum'"},
        {"upgrades.csv", "[kitchenware]\nitem,against\n", "upgrades.csv: no section [cooktime]"},
        {"guests.csv", "[tickets\ntype,tickets\n", "guests.csv:1: bad section line"},
        {"guests.csv", "[tickets]\ntype,tickets\n[tickets]\n", "guests.csv:3: section [tickets] given twice"},
    };
    for (const Case& c : cases) {
        Files files;
        files.replaced[c.file] = c.text;
        // A new object for each case keeps the shared tables untouched and leaves nothing over
        // from the load before.
        ContentTables t;
        std::string error;
        EXPECT_FALSE(t.load(files, error)) << c.file;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ContentTables, LevelFileMustCoverEveryStageOnce) {
    std::string levels(tk::embeddedFile("levels.csv"));
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {levels.substr(0, levels.rfind("event,30,3")), "levels.csv: event level 30 stage 3 is missing"},
        {levels + "normal,1,1,5,0,0,1\n", "levels.csv:680: column stage: given twice"},
        {levels + "normal,196,1,5,0,0,1\n", "levels.csv:680: column level: level or stage outside the table"},
        {levels + "bonus,1,1,5,0,0,1\n", "levels.csv:680: column family: neither normal nor event: 'bonus'"},
    };
    for (const Case& c : cases) {
        Files files;
        files.replaced["levels.csv"] = c.text;
        ContentTables t;
        std::string error;
        EXPECT_FALSE(t.load(files, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
