#pragma once
#include "data/BkModel.h"
#include "data/ContentTables.h"
#include "data/NdModel.h"
#include "data/PropStore.h"
#include "data/TextLookup.h"
#include "engine/platform/Random.h"
#include <array>
#include <vector>

// Stars per level stage, the encyclopedia and the capsule collection with its two draw pools, built from
// the saved keys and the tables.
class StarTables {
public:
    static constexpr int kEventStarLevels = 45;

    struct Stars {
        std::vector<std::array<int, 3>> stars, best, award; // per level, stage 1 first
        int starTotal = 0;                                  // saved stars, at most 3 a stage
        int starredStages = 0;
    };
    // Normal levels 1..levels; levels above levelMax count as unplayed without reading their keys. When
    // 1 + the starred stages differs from stageCount, stageCount is repaired and "CCC" saved.
    static Stars initAllStarVec(int levels, int levelMax, int& stageCount, PropStore& save);
    // Event levels 1..45 ("_WSJ" keys), all read whatever the progress.
    static Stars initAllHdStarVec(PropStore& save);

    struct Encyclopedia {
        std::vector<std::vector<BkModel>> groups;
        int collected = 0;
    };
    static Encyclopedia initAllBkVec(PropStore& save, const TextLookup& text, const ContentTables& t);

    struct Capsules {
        std::vector<std::vector<NdModel>> groups;
        int ownedKinds = 0;
    };
    static Capsules initNdVec(PropStore& save, const TextLookup& text, const ContentTables& t);

    // Copies of each capsule by weight: 5 for pools 1 and 3, 1 for pools 2 and 4, times 2 for grade 5
    // and 4 otherwise; pools 1-2 go to the first pool, 3-4 to the second; both shuffled.
    static int capsuleCopies(int pool, int grade);
    struct Pools {
        std::vector<NdModel> a, b;
    };
    static Pools initNdData(const std::vector<std::vector<NdModel>>& groups, tk::Random& random);
};
