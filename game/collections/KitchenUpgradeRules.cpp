/*
 * Decides what the upgrade screen may show and allow, from plain values and tables: affordability,
 * the text of an effect, how many drinks or snacks may be on sale together, and the state of an
 * item's upgrade step.
 */
#include "collections/KitchenUpgradeRules.h"

#include "data/UpgradeTables.h"

#include <cstdio>

namespace KitchenUpgradeRules {

bool canAfford(uint32_t money, uint32_t cash, int coinPrice, int cashPrice) {
    // Widening to 64 bits keeps an unsigned balance above the int range from turning negative in
    // the comparison.
    return int64_t(money) >= int64_t(coinPrice) && int64_t(cash) >= int64_t(cashPrice);
}

std::string effectText(float value, bool current, bool seconds) {
    char text[32];
    const bool whole = value >= 1 || (current && value == 0);
    std::snprintf(text, sizeof text, whole ? "%.f" : "%.01f", double(value));
    return seconds ? std::string(text) + "s" : std::string(text);
}

int familyOf(int id) {
    if (id >= kFirstDrink && id < kFirstDrink + kDrinkCount) return 1;
    if (id >= kFirstSnack && id < kFirstSnack + kSnackCount) return 2;
    return 0;
}

bool maySwitchOn(const std::vector<UpgradeKitchen>& group, int id) {
    const int family = familyOf(id);
    if (family == 0) return true;
    int inUse = 0;
    // The item itself is skipped, so with 2001 and 2002 in use a third drink is refused while 2001
    // still passes.
    for (const UpgradeKitchen& u : group)
        if (u.id != id && u.inUse && familyOf(u.id) == family) ++inUse;
    return inUse < kMaxInUse;
}

StepView stepView(const UpgradeKitchen& u, int levelMax, int hdLevelMax, const ContentTables& t) {
    if (u.level >= u.maxLevel) return StepView::Max;
    if (UpgradeTables::requirementMet(u, levelMax, hdLevelMax, t)) return StepView::Upgrade;
    // With no row for the item, the lock counts as a level lock.
    bool event = false;
    for (const ContentTables::KitchenwareRow& row : t.kitchenware)
        if (row.item == u.id) event = row.againstEvent;
    return event ? StepView::LockedByEvent : StepView::LockedByLevel;
}

} // namespace KitchenUpgradeRules
