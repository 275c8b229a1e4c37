/*
 * Trades cash for power when canBuyPower agrees; the item's amount is added whole, without a cut
 * at powerMax, and a refusal changes nothing.
 */
#include "framework/EnergyLayer.h"

#include "data/AchievementData.h"
#include "data/GameData.h"
#include "framework/TopInformation.h"

bool EnergyLayer::buy(int price, const StoreItem& item) {
    GameData* gd = GameData::getInstance();
    if (!canBuyPower(price, gd->cash, gd->power, gd->powerMax)) return false;
    gd->cash -= uint32_t(price);
    AchievementData::getInstance()->achievementCount(7, price);
    gd->saveData(GAME_DATA_CASH);
    gd->power += item.amount;
    gd->saveData(GAME_DATA_POWER);
    TopInformation::getInstance()->updataTopData();
    return true;
}
