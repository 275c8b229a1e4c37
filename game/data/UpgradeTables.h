#pragma once
#include "data/ContentTables.h"
#include "data/PropStore.h"
#include "data/TextLookup.h"
#include "data/UpgradeKitchen.h"
#include <vector>

// The kitchen upgrade records in three groups: cooking tools, drinks and snacks, facilities. Saved levels
// outside their range are repaired and written back; the first drink and snack are owned from the start.
class UpgradeTables {
public:
    static constexpr int kFillerLevel = 100000, kFillerCash = 100000, kFillerCoins = 9000000;

    static std::vector<std::vector<UpgradeKitchen>>
    initUpgradeVec(int levelMax, PropStore& save, const TextLookup& text, const ContentTables& t);
    // Whether the open level reaches the record's requirement: the event levels for item 5006.
    static bool requirementMet(const UpgradeKitchen& u, int levelMax, int hdLevelMax, const ContentTables& t);
};
