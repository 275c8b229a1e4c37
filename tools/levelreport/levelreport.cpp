// Prints every authored stage: its dishes, how many ingredients and kitchenware items they need, its goals,
// and what the shift model says a skilled shift can earn; then any rule the tables break.
//   levelreport [normal|event]
#include "data/ContentTables.h"
#include "data/LevelRules.h"
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // -1 prints both families; 0 keeps normal and 1 keeps event, the same numbers the mode loop
    // uses.
    int onlyMode = -1;
    // Anything but one of the two known words, or more than one argument, ends the run before the
    // tables are read.
    if (argc > 2 ||
        (argc == 2 && std::strcmp(argv[1], "normal") != 0 && std::strcmp(argv[1], "event") != 0)) {
        std::fprintf(stderr, "usage: levelreport [normal|event]\n");
        return 2;
    }
    if (argc == 2) onlyMode = std::strcmp(argv[1], "event") == 0 ? 1 : 0;

    const ContentTables& t = ContentTables::get();
    std::printf("%-6s %5s %-26s %5s %5s %6s %6s %5s %7s\n", "family", "stage", "dishes", "ingr", "tools",
                "coins", "hearts", "guests", "reach");
    for (int mode = 0; mode <= 1; ++mode) {
        if (onlyMode >= 0 && mode != onlyMode) continue;
        // Levels and stages count from 1, with three stages to a level.
        for (int level = 1; level <= t.levelCount(mode); ++level)
            for (int stage = 1; stage <= 3; ++stage) {
                const ContentTables::Stage* s = t.stage(mode, level, stage);
                std::string dishes;
                for (int d : s->dishes) {
                    if (!dishes.empty()) dishes += ' ';
                    dishes += std::to_string(d);
                }
                LevelRules::Counts c = LevelRules::countsOf(s->dishes, t);
                // Level 4, stage 2 is shown as 4-2.
                std::string where = std::to_string(level) + "-" + std::to_string(stage);
                // The column widths repeat those of the header line above; change both together or
                // the table no longer lines up.
                std::printf("%-6s %5s %-26s %5d %5d %6d %6d %5d %7d\n", mode == 0 ? "normal" : "event",
                            where.c_str(), dishes.c_str(), c.ingredients, c.kitchenware, s->coins, s->hearts,
                            s->served, LevelRules::reachableCoins(mode, level, stage, t));
            }
    }
    // Checks the whole tables even when one family was chosen. Broken rules are only printed: the
    // exit status stays 0.
    for (const std::string& broken : LevelRules::check(t)) std::printf("rule: %s\n", broken.c_str());
    return 0;
}
