#pragma once
#include "data/ContentTables.h"
#include "data/UpgradeKitchen.h"
#include <cstdint>
#include <string>
#include <vector>

// The arithmetic of the kitchen upgrade screen, kept apart from its lists so tests can call it directly.
namespace KitchenUpgradeRules {

inline constexpr int kTabCount = 3;
// Drinks are 2001.. and snacks 2501.. up to the size of their family; at most two of each are on sale.
inline constexpr int kFirstDrink = 2001, kDrinkCount = 17, kFirstSnack = 2501, kSnackCount = 11;
inline constexpr int kMaxInUse = 2;

// Both balances cover both prices.
bool canAfford(uint32_t money, uint32_t cash, int coinPrice, int cashPrice);

// An effect as a cell shows it: whole numbers for values of 1 and more (and a current value of
// exactly 0), one decimal below 1; kitchenware times carry "s".
std::string effectText(float value, bool current, bool seconds);

// 1 drinks, 2 snacks, 0 anything else.
int familyOf(int id);

// Whether item `id` may be switched on: fewer than two others of its family are in use.
bool maySwitchOn(const std::vector<UpgradeKitchen>& group, int id);

// What the action area of a kitchenware or facility cell shows.
enum class StepView { Max, LockedByLevel, LockedByEvent, Upgrade };
StepView stepView(const UpgradeKitchen& u, int levelMax, int hdLevelMax, const ContentTables& t);

} // namespace KitchenUpgradeRules
