/*
 * Pure functions that turn recipes, hearts, levels and slots into dish ids, money, seconds and
 * screen points; nothing here keeps state between calls. A sorted id list links the cooking steps:
 * makeRecipe produces it, contrastDish compares it and finishFoodPrice sums over it. contrastDish
 * only reports whether a price is due, so computing it is a separate step for the caller. The bin
 * penalties are raw amounts that capPenalty then limits. The table lookups clamp their argument,
 * so an out-of-range slot or level yields the nearest entry.
 */
#include "shift/CookingRules.h"
#include <algorithm>
#include <array>
#include <cmath>

// Takes the tray by value, so the caller's list keeps its order. Ware ids start above the
// ingredient ids, so the ware sorts last: {105, 101} with ware 5002 gives {101, 105, 5002}.
std::vector<int> makeRecipe(std::vector<int> trayIds, int wareId) {
    trayIds.push_back(wareId);
    std::sort(trayIds.begin(), trayIds.end());
    return trayIds;
}

// The length includes the kitchenware id, so three ingredients and a ware make length 4 and earn
// 4.
int recipeSizeBonus(size_t recipeLength) {
    if (recipeLength == 4 || recipeLength == 5) return 4;
    if (recipeLength == 6 || recipeLength == 7) return 6;
    return 2;
}

// Ids without a station, such as the ware's, add nothing to the sum. With station 101 at level 2
// and shift level 25, {101, 101, 5001} costs 11 + 11 + 4 + 2 = 28.
float finishFoodPrice(const std::vector<int>& recipe, const std::vector<StationLevel>& stations, int level) {
    float price = 0;
    for (int id : recipe) {
        auto it = std::find_if(stations.begin(), stations.end(),
                               [id](const StationLevel& s) { return s.id == id; });
        if (it != stations.end()) price += 10 + 0.5f * float(it->level);
    }
    // The integer division is intended to step: level 19 adds 2, level 20 adds 4.
    return price + float(2 * (level / 10)) + float(recipeSizeBonus(recipe.size()));
}

DishMatch contrastDish(const std::vector<int>& recipe, const std::vector<std::vector<int>>& finishVec,
                       const std::vector<FinishModel>& levelFoodVec) {
    DishMatch out;
    for (size_t i = 0; i < finishVec.size(); ++i) {
        // This is an element-by-element comparison, so the table rows must be sorted the way
        // makeRecipe sorts.
        if (finishVec[i] != recipe) continue;
        // The id comes from the row's position (row 0 is dish 1001), so reordering finishVec
        // renumbers the dishes.
        int dish = 1001 + int(i);
        bool failed = false;
        for (const FinishModel& m : levelFoodVec) {
            if (m.dishId != dish) continue;
            if (m.available)
                out.priced = true;
            else
                failed = true;
        }
        // One unavailable record outweighs any available one. A dish with no record at all keeps
        // its id but stays unpriced.
        if (failed) return {};
        out.dishId = dish;
        return out;
    }
    return out;
}

int binDishPenalty(int dishId, float price) {
    if (dishId == kFailedDish) return kFailedBinPenalty;
    // The epsilon stops a product a hair below a whole number from losing a coin. A price of 28
    // gives 4.2, so 4.
    return int(std::floor(price * 0.15 + 1e-9));
}

int binTrayPenalty(int occupiedSlots) {
    return 2 * std::max(occupiedSlots, 0);
}

int capPenalty(int penalty, int shiftMoney) {
    // std::clamp needs its upper bound no lower than its lower one, hence the inner max for
    // negative money. A penalty of 15 against 8 earned becomes 8.
    return std::clamp(penalty, 0, std::max(shiftMoney, 0));
}

int guestPayment(float basePay, float bill, int hearts) {
    // Bills are sums of halves, so bill * (hearts + 5) is exact and only the last division rounds.
    double raw = double(basePay) + double(bill) * double(hearts + 5) / 10.0;
    // Five hearts pay the whole bill. A bill of 28.5 at four hearts is 25.65 and pays 26; a bill
    // of 25 at three hearts is exactly 20 and stays 20.
    return int(std::ceil(raw - 1e-9));
}

int guestTip(int hearts) {
    if (hearts == 5) return 8;
    if (hearts == 4) return 4;
    return 0;
}

float seatReopenDelay(float guestWait, int levelMax) {
    return levelMax < 3 ? guestWait - 1 : guestWait;
}

namespace {
constexpr std::array<float, 5> kLevelSeconds{4, 3, 2, 1, 0.5f};
float secondsForLevel(int level) {
    // The clamp has to come before the cast, because level 0 would otherwise wrap to a huge index.
    return kLevelSeconds[size_t(std::clamp(level, 1, 5) - 1)];
}
} // namespace

float cookingTime(int wareLevel) {
    return secondsForLevel(wareLevel);
}

float restockTime(int phoneLevel) {
    return secondsForLevel(phoneLevel);
}

float barStep(float dt, float total) {
    // A total of zero or less fills the bar in one step instead of dividing by zero.
    return total > 0 ? 100 * dt / total : 100;
}

int pileArmatureNumber(int hearts) {
    if (hearts >= 5) return 5;
    if (hearts >= 3) return 3;
    return 1;
}

bool phoneLessonDue(int stock, int shiftMoney, int restockPrice, int level, int lessonsGiven,
                    bool guideClip) {
    // Money equal to the restock price is enough. Outside level 1 lessonsGiven plays no part and
    // guideClip alone decides.
    if (stock != 0 || shiftMoney < restockPrice) return false;
    return level == 1 ? lessonsGiven == 0 : guideClip;
}

bool rubbishLessonDue(int level, int lessonsGiven, bool guideCook) {
    return level == 1 ? lessonsGiven == 0 : guideCook;
}

namespace {
constexpr std::array<tk::Vec2, 18> kStationPoints{{{69, 614},
                                                   {170, 618},
                                                   {67, 536},
                                                   {165, 538},
                                                   {65, 459},
                                                   {162, 458},
                                                   {273, 539},
                                                   {368, 539},
                                                   {271, 464},
                                                   {370, 463},
                                                   {284, 632},
                                                   {388, 632},
                                                   {476, 537},
                                                   {479, 458},
                                                   {486, 615},
                                                   {577, 615},
                                                   {578, 531},
                                                   {582, 449}}};
constexpr std::array<tk::Vec2, kTraySlots> kTrayPoints{
    {{44, 393}, {112, 393}, {180, 393}, {248, 393}, {44, 322}, {112, 322}, {180, 322}, {248, 322}}};
constexpr std::array<tk::Vec2, 4> kWarePoints{{{341, 388}, {439, 388}, {341, 305}, {439, 305}}};
} // namespace

tk::Vec2 stationPoint(int slot) {
    return kStationPoints[size_t(std::clamp(slot, 1, 18) - 1)];
}

int stationZOrder(int slot, int kind) {
    if (kind != 0) return 2;
    // Among the first six slots, rows with a smaller y get a higher z, so the front row overlaps
    // the ones behind it.
    if (slot == 5 || slot == 6) return 6;
    if (slot == 3 || slot == 4) return 4;
    return 2;
}

tk::Vec2 trayPoint(int index) {
    return kTrayPoints[size_t(std::clamp(index, 0, kTraySlots - 1))];
}

tk::Vec2 wareButtonPoint(int index) {
    return kWarePoints[size_t(std::clamp(index, 0, 3))];
}

std::vector<tk::Vec2> wareStarOffsets(int count, float starWidth) {
    std::vector<tk::Vec2> out;
    float step = 0.95f * starWidth;
    // Centres the row on x = 0: three stars of width 20 have step 19 and stand at -19, 0 and 19.
    float first = -step * float(count - 1) / 2;
    for (int i = 0; i < count; ++i) out.push_back({first + step * float(i), -30});
    // Five stars bend into an arc, with the ends moved inwards and up and the middle one lowered.
    if (count == 5) {
        out[0] += tk::Vec2(5, 10);
        out[2] += tk::Vec2(0, -5);
        out[4] += tk::Vec2(-5, 10);
    }
    return out;
}
