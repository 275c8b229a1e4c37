/*
 * Builds the kitchen upgrade records by joining the content tables with the saved levels and the
 * localized texts. Tools and facilities take their level from savedLevel and their next price from
 * setStep, while drinks and snacks share saleItem and have a state instead of price steps. Loading
 * can also write to the save, when a level is out of range or a starting item is not yet owned.
 * requirementMet later compares such a record with the player's progress.
 */
#include "data/UpgradeTables.h"
#include "data/SaveKeys.h"
#include "data/TextTemplate.h"

namespace {
using SaveKeys::kItemInUse;
using SaveKeys::kItemLevel;
std::string key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// Saved level of a tool or facility, repaired into [lowest, highest] and written back when it was outside.
int savedLevel(int id, int lowest, int highest, PropStore& save) {
    // With a range of 1 to 5, a saved 9 becomes 5 and "5" is written back; a saved 3 causes no
    // write.
    int level = save.getProp(key(kItemLevel, id));
    int fixed = level < lowest ? lowest : level > highest ? highest : level;
    if (fixed != level) save.setProp(key(kItemLevel, id), std::to_string(fixed));
    return fixed;
}

// Fills in what the next upgrade needs. A record at its highest level, or a step past the end of
// the table, gets the filler values instead. The three lists are read at the same step, but only
// the length of needed is checked, so cash and coins must be at least as long.
void setStep(UpgradeKitchen& u, size_t step, const std::vector<int>& needed, const std::vector<int>& cash,
             const std::vector<int>& coins) {
    if (u.level >= u.maxLevel || step >= needed.size()) {
        u.requiredLevel = UpgradeTables::kFillerLevel;
        u.cashPrice = UpgradeTables::kFillerCash;
        u.coinPrice = UpgradeTables::kFillerCoins;
        return;
    }
    u.requiredLevel = needed[step];
    u.cashPrice = cash[step];
    u.coinPrice = coins[step];
}

UpgradeKitchen saleItem(const ContentTables::SaleRow& row, int family, int maxLevel, int levelMax,
                        PropStore& save) {
    UpgradeKitchen u;
    u.id = row.id;
    u.family = family;
    u.maxLevel = maxLevel;
    u.effectValue = row.value;
    u.currentEffect = u.nextEffect = float(row.value);
    u.requiredLevel = row.needed;
    u.cashPrice = row.cash;
    u.coinPrice = row.coins;
    // The lock depends on progress alone and is worked out anew at each load; a saved level of 2
    // marks a bought item.
    if (levelMax < row.needed)
        u.state = 0;
    else
        u.state = save.getProp(key(kItemLevel, u.id)) == 2 ? 2 : 1;
    u.inUse = save.getProp(key(kItemInUse, u.id)) != 0;
    return u;
}
} // namespace

std::vector<std::vector<UpgradeKitchen>>
UpgradeTables::initUpgradeVec(int levelMax, PropStore& save, const TextLookup& text, const ContentTables& t) {
    std::vector<std::vector<UpgradeKitchen>> groups(3);
    constexpr int kToolLevels = 5;
    for (const ContentTables::KitchenwareRow& row : t.kitchenware) {
        UpgradeKitchen u;
        u.id = row.item;
        u.maxLevel = kToolLevels;
        u.level = savedLevel(u.id, 1, kToolLevels, save);
        u.name = text(key("cfsj_cj_", u.id));
        u.description = text("cfsj_ms");
        u.currentEffect = t.cookTime[size_t(u.level - 1)];
        // Levels start at 1 and the table at 0, so level 3 reads entry 2 now and entry 3 as the
        // next effect; level 5 has no next entry and shows 1.
        u.nextEffect = u.level < kToolLevels ? t.cookTime[size_t(u.level)] : 1.0f;
        std::vector<int> needed(row.needed.begin(), row.needed.end()), cash(row.cash.begin(), row.cash.end()),
            coins(row.coins.begin(), row.coins.end());
        setStep(u, size_t(u.level - 1), needed, cash, coins);
        groups[0].push_back(std::move(u));
    }

    for (const ContentTables::SaleRow& row : t.drinks) {
        UpgradeKitchen u = saleItem(row, 1, int(t.drinks.size()), levelMax, save);
        u.level = 1;
        u.name = text(key("cfsj_yp_", u.id));
        u.description = fillTemplate(text("cfsj_ms_2000"), {u.effectValue});
        groups[1].push_back(std::move(u));
    }
    for (const ContentTables::SaleRow& row : t.snacks) {
        UpgradeKitchen u = saleItem(row, 2, int(t.snacks.size()), levelMax, save);
        u.level = row.grade;
        u.name = text(key("cfsj_yp_", u.id));
        u.description = fillTemplate(text("cfsj_ms_2500"), {u.effectValue, u.level});
        groups[1].push_back(std::move(u));
    }
    // the first drink and snack are owned and on sale from the start
    for (UpgradeKitchen& u : groups[1])
        if ((u.id == 2001 || u.id == 2501) && u.state == 1) {
            // Both keys are saved so that the next load finds the item in state 2 and skips this
            // step, which leaves a later change of its in-use flag alone.
            save.setProp(key(kItemLevel, u.id), "2");
            save.setProp(key(kItemInUse, u.id), "1");
            u.state = 2;
            u.inUse = true;
        }

    for (const ContentTables::FacilityRow& row : t.facilities) {
        UpgradeKitchen u;
        u.id = row.item;
        u.maxLevel = int(row.effects.size());
        u.level = savedLevel(u.id, row.start, u.maxLevel, save);
        u.name = text(key("cfsj_qt_", u.id));
        u.description = text(key("cfsj_ms_", u.id));
        u.currentEffect = u.level >= 1 ? float(row.effects[size_t(u.level - 1)]) : 0.0f;
        u.nextEffect = u.level < u.maxLevel ? float(row.effects[size_t(u.level)]) : 1.0f;
        // Price steps count from the row's starting level: with start 1, level 1 reads step 0 and
        // level 3 reads step 2.
        setStep(u, size_t(u.level - row.start), row.needed, row.cash, row.coins);
        groups[2].push_back(std::move(u));
    }
    return groups;
}

// Kitchenware rows marked againstEvent are measured against the event progress; other records,
// drinks and facilities included, use the normal level.
bool UpgradeTables::requirementMet(const UpgradeKitchen& u, int levelMax, int hdLevelMax,
                                   const ContentTables& t) {
    for (const ContentTables::KitchenwareRow& row : t.kitchenware)
        if (row.item == u.id && row.againstEvent) return hdLevelMax >= u.requiredLevel;
    return levelMax >= u.requiredLevel;
}
