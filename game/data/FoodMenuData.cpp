/*
 * Builds the food menu by comparing each dish's unlock value with a stage counter and with the
 * intro state in the save. Building it can also write to the save. The other functions work on the
 * finished records or supply the event counter.
 */
#include "data/FoodMenuData.h"
#include "data/SaveKeys.h"
#include "data/SaveRanges.h"
#include <algorithm>

FoodMenuData::Menu FoodMenuData::initAoFoodMenu(int stageCount, int hdStageCount, PropStore& save,
                                                const TextLookup& text, const ContentTables& t) {
    Menu out;
    for (const ContentTables::Dish& d : t.dishes) {
        FoodMenu m;
        m.id = 1000 + d.number;
        int n = int(d.ingredients.size());
        // Three ingredients give value 2 and price 30; a single one still gives value 1.
        m.value = std::max(n - 1, 1);
        m.price = 10 * n;
        m.name = text("cp_" + std::to_string(m.id));
        m.image = "finish_" + std::to_string(m.id) + "_" + std::to_string(d.kitchenware) + ".png";
        int g = d.isEvent() ? eventDishCounter(stageCount, hdStageCount) : stageCount;
        std::string key = SaveKeys::numbered(SaveKeys::kDishIntro, m.id);
        int k = SaveRanges::threeWay(save.getProp(key));
        // With unlock 5 and nothing saved, counter 4 gives 0 and counter 5 gives 1; at 6 the next
        // lines raise it to 2.
        m.state = g < d.unlock ? 0 : (k != 0 ? k : 1);
        bool known = (g > d.unlock && m.state == 1) || d.number == 1;
        if (known) {
            m.state = 2;
            // Written only when the save does not hold 2 yet, so rebuilding the menu causes no
            // needless changes.
            if (k != 2) save.setProp(key, "2");
        }
        if (g >= d.unlock) ++out.unlocked;
        out.records.push_back(std::move(m));
    }
    return out;
}

int FoodMenuData::eventDishCounter(int stageCount, int hdStageCount) {
    return stageCount > 3 ? hdStageCount : 0;
}

bool FoodMenuData::foodMenuRedPoint(const std::vector<FoodMenu>& records) {
    return std::any_of(records.begin(), records.end(), [](const FoodMenu& m) { return m.state == 1; });
}

int FoodMenuData::leadingUnlocked(const std::vector<FoodMenu>& records) {
    int n = 0;
    while (n < int(records.size()) && records[size_t(n)].state >= 1) ++n;
    return n;
}
