/*
 * Trades cash for coins, counting and saving each side of the trade before refreshing the top bar.
 */
#include "framework/CoinLayr.h"

#include "data/AchievementData.h"
#include "data/GameData.h"
#include "framework/TopInformation.h"

bool CoinLayr::buy(int price, const StoreItem& item) {
    GameData* gd = GameData::getInstance();
    // A refused purchase returns before any balance, achievement count or save is touched.
    if (!canBuyCoins(price, gd->cash, gd->money, item.amount)) return false;
    AchievementData* a = AchievementData::getInstance();
    gd->cash -= uint32_t(price);
    a->achievementCount(7, price);
    gd->saveData(GAME_DATA_CASH);
    gd->money += uint32_t(item.amount);
    a->achievementCount(6, item.amount);
    gd->saveData(GAME_DATA_MONEY);
    TopInformation::getInstance()->updataTopData();
    return true;
}
