#pragma once
#include "data/ContentTables.h"
#include "data/FoodMenu.h"
#include "data/PropStore.h"
#include "data/TextLookup.h"
#include <vector>

// The food-menu records of the 144 dishes: locked, freshly unlocked and not yet shown, or known.
class FoodMenuData {
public:
    struct Menu {
        std::vector<FoodMenu> records;
        int unlocked = 0; // dishes whose unlock value the counter has reached (achievement tag 4)
    };
    // Dishes unlocked before the current counter value and dish 1001 are saved as known ("ACC_%d" = 2).
    static Menu initAoFoodMenu(int stageCount, int hdStageCount, PropStore& save, const TextLookup& text,
                               const ContentTables& t);
    // The event dishes' counter: the event's own stage count once the map offers the event (more than
    // three stages with stars), before that 0, so a new player meets no event dish as a gift box.
    static int eventDishCounter(int stageCount, int hdStageCount);
    static bool foodMenuRedPoint(const std::vector<FoodMenu>& records);
    // The leading records, in dish order, that are unlocked (the menu's progress text).
    static int leadingUnlocked(const std::vector<FoodMenu>& records);
};
