#pragma once
#include "data/FinishModel.h"
#include "engine/base/Types.h"
#include <vector>

// The arithmetic of the cooking line, serving and coin piles, apart from the screens.

// The failed dish: a recipe that matches nothing, or a dish the stage cannot sell.
inline constexpr int kFailedDish = 10000;
inline constexpr int kFirstIngredient = 101, kLastIngredient = 160;
inline constexpr int kFirstWare = 5001;
inline constexpr int kTraySlots = 8;
inline constexpr int kStationStock = 9;
inline constexpr int kFailedBinPenalty = 15;

// An ingredient station's id and upgrade level, as the price needs them.
struct StationLevel {
    int id = 0;
    int level = 0;
};

// The recipe of a tray: its ingredient ids and the kitchenware id, sorted ascending, so the tap order
// never matters.
std::vector<int> makeRecipe(std::vector<int> trayIds, int wareId);

// The price of a dish: 10 + half the upgrade level for every recipe id that is an ingredient station
// (each occurrence counts), 2 per ten shift levels, and a bonus by the recipe's length.
int recipeSizeBonus(size_t recipeLength);
float finishFoodPrice(const std::vector<int>& recipe, const std::vector<StationLevel>& stations, int level);

// What a finished recipe becomes: the dish whose recipe it equals, priced when the stage sells it,
// failed when the stage lists it as unavailable or nothing matches.
struct DishMatch {
    int dishId = kFailedDish;
    bool priced = false; // the price is to be computed (an available order record)
};
DishMatch contrastDish(const std::vector<int>& recipe, const std::vector<std::vector<int>>& finishVec,
                       const std::vector<FinishModel>& levelFoodVec);

// The bin: 15 for a failed dish, 15 % of a dish's price (rounded down), 2 per tray ingredient; never more
// than the shift has earned.
int binDishPenalty(int dishId, float price);
int binTrayPenalty(int occupiedSlots);
int capPenalty(int penalty, int shiftMoney);

// A guest's payment: ceil(basePay + bill / 10 * (hearts + 5)), rounded up only for a real fraction.
int guestPayment(float basePay, float bill, int hearts);
// 8 for five hearts, 4 for four, else 0.
int guestTip(int hearts);
// Coins a collected pile adds when its first coin lands.
inline int pileTotal(int coins, int catBonus, int tip) {
    return coins + catBonus + tip;
}
// Seconds after a collection before the seat opens: guestWait, one less while levelMax is below 3.
float seatReopenDelay(float guestWait, int levelMax);

// Seconds to cook by kitchenware level and to restock by telephone level: 4, 3, 2, 1, 0.5 for levels
// 1 to 5 (levels outside are held to that range).
float cookingTime(int wareLevel);
float restockTime(int phoneLevel);
// Percent a bar grows in `dt` seconds when it fills in `total` seconds.
float barStep(float dt, float total);

// The coin-pile animation by the guest's hearts: 1 for 1 or 2, 3 for 3 or 4, 5 for 5.
int pileArmatureNumber(int hearts);

// Tutorial triggers. The phone lesson: the stock has just run out and the restock is affordable; in
// level 1 once a shift, above it while the lesson was never finished.
bool phoneLessonDue(int stock, int shiftMoney, int restockPrice, int level, int lessonsGiven, bool guideClip);
// The failed-dish lesson: in level 1 once a shift, above it while never finished.
bool rubbishLessonDue(int level, int lessonsGiven, bool guideCook);

// Layout of the line. The foot of station `slot` (1..18) and its z-order; tray slot i (0..7).
tk::Vec2 stationPoint(int slot);
int stationZOrder(int slot, int kind);
tk::Vec2 trayPoint(int index);
// The kitchenware button i (0..3).
tk::Vec2 wareButtonPoint(int index);
// Offsets of the level stars under a kitchenware button from its centre, for `count` stars of width w.
std::vector<tk::Vec2> wareStarOffsets(int count, float starWidth);
