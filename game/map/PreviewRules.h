#pragma once
#include "data/Achievement.h"
#include "data/ContentTables.h"
#include "data/FoodMenu.h"
#include "data/PropStore.h"
#include "data/UpgradeKitchen.h"
#include "map/RemindModel.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The arithmetic of the level preview, the hints, the notices and the food menu, kept apart from the
// screens so tests can call it directly.
namespace PreviewRules {

using StageStars = std::array<int, 3>;

// The stage the preview opens on: the first without a star, or 3 when all have one.
int chosenStage(const StageStars& stars);
// Filled big stars: a third of the level's stars, rounded down.
int bigStarCount(const StageStars& stars);
// Later stages cannot be chosen before the earlier ones have stars; earlier ones can be replayed.
inline bool stageTabEnabled(int stage, int chosen) {
    return stage <= chosen;
}
// The coin number of a goal box: the fewest coins that pass the shift (44 % of the goal, rounded up),
// so a player who reaches the number shown never fails on the coins.
int shownCoinGoal(int coinGoal);

// Event dishes are unlocked by the event counter, all others by the normal one.
bool isEventDish(int dishId);
int dishCounter(int dishId, int stageCount, int hdStageCount);

enum class DishCell { Empty, Plain, NewBadge, MysteryBox };
// How the preview's list shows a dish: `unlock` is its S, `counter` the family's stage counter.
DishCell dishCell(int dishId, int counter, int unlock, int introState);

// What a tap on start does.
enum class StartStep { Ignore, PowerHint, Introduce, Start };
StartStep startStep(bool starting, int power, bool infinitePower, bool introductionPending);
// The first food-menu record of the family (0 normal, 1 event) still waiting for its introduction
// (state 1), as an index; -1 when none.
int pendingIntroduction(const std::vector<FoodMenu>& records, int gameMode);
int powerAfterStart(int power, bool infinitePower);
// The 1-in-50 rating hint on opening, from levelMax 5: r = int(random / 2^31 x 50) must be 0.
bool ratingHintDrawn(int levelMax, int32_t random);

// New screens announced by notices of kind 1700000: {id, level, image}.
struct NewScreen {
    int id, level;
    const char* image;
};
inline constexpr std::array<NewScreen, 5> kNewScreens{{{201, 3, "level_mf.png"},
                                                       {202, 5, "level_scsj.png"},
                                                       {203, 9, "level_bk.png"},
                                                       {204, 14, "level_nd.png"},
                                                       {205, 15, "level_ndj.png"}}};

struct NoticeInputs {
    const std::vector<Achievement>* achievements = nullptr;
    const std::vector<std::vector<UpgradeKitchen>>* upgrades =
        nullptr; // tools, drinks and snacks, facilities
    int stageCount = 1, levelMax = 1, level = 1, hdLevelMax = 0;
};
// The notices not yet seen, in kind order then source order; seen ones ("ALL_%d" nonzero) are left out.
// Kitchenware and facilities carry no state, so their upgrade is announced when the open level meets
// the next step's requirement (the event level for 5006, as its requirement counts event levels).
std::vector<RemindModel> buildNotices(const NoticeInputs& in, PropStore& save, const ContentTables& t);

} // namespace PreviewRules
