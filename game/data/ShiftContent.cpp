/*
 * Builds the data of a shift from content tables, saved properties and progress counters, keeping
 * no state between calls. Recipes and ingredient records come first, the counters then set the
 * ingredient states, and a stage's dish list is combined with both to give stations, kitchenware
 * and goods on sale. Ids carry the kind: dish ids start at 1001, kitchenware at 5001, and lower
 * recipe ids are ingredients. initNeedFood also writes to the save.
 */
#include "data/ShiftContent.h"
#include "data/SaveKeys.h"
#include "data/SaveRanges.h"
#include "data/TextTemplate.h"
#include "engine/platform/Device.h"
#include <algorithm>

namespace {
constexpr int kFirstKitchenware = 5001;
constexpr int kMaxIngredients = 14;
constexpr int kMaxKitchenware = 4;
constexpr int kNeedFoodMin = 5;

std::string key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// Decides which counter unlocks an ingredient: ids 135 to 143 follow the event series, the others
// the normal one.
bool isEventIngredient(int id) {
    return id >= 135 && id <= 143;
}
} // namespace

std::vector<std::vector<int>> ShiftContent::initFinishVec(const ContentTables& t) {
    std::vector<std::vector<int>> out;
    out.reserve(t.dishes.size());
    for (const ContentTables::Dish& d : t.dishes) {
        std::vector<int> recipe = d.ingredients;
        // The offset puts kitchenware in its own id range, which lets initNeedOther split a recipe
        // again by comparing with kFirstKitchenware.
        recipe.push_back(5000 + d.kitchenware);
        std::sort(recipe.begin(), recipe.end());
        out.push_back(std::move(recipe));
    }
    return out;
}

std::vector<Food> ShiftContent::initUpFoodVec(int count, PropStore& save, const TextLookup& text) {
    std::vector<Food> out;
    for (int i = 0; i < count; ++i) {
        Food f;
        f.id = ContentTables::kFirstIngredient + i;
        f.level = SaveRanges::ingredientLevel(save.getProp(key(SaveKeys::kIngredientLevel, f.id)));
        // Level 3 gives a price of 11.5, and the description below is filled with 15.
        f.price = 10.0f + 0.5f * float(f.level);
        f.image = "food_" + std::to_string(f.id) + ".png";
        f.name = text(key("scsj_sc_", f.id));
        f.description = fillTemplate(text("scsj_tysm"), {static_cast<long long>(f.level) * 5});
        out.push_back(std::move(f));
    }
    return out;
}

ShiftContent::UpgradeCounts ShiftContent::updataFoodState(std::vector<Food>& upFoodVec, int stageCount,
                                                          int hdStageCount, const ContentTables& t) {
    UpgradeCounts counts;
    for (Food& f : upFoodVec) {
        int s = t.ingredientUnlock(f.id);
        int g = isEventIngredient(f.id) ? hdStageCount : stageCount;
        // State 1 marks the exact count at which the ingredient unlocks and 2 any later count.
        // Before that the state is left as it came in.
        if (s == g)
            f.state = 1;
        else if (s < g)
            f.state = 2;
        // The two counts overlap: an ingredient at level 5 adds to both.
        if (f.level > 2) ++counts.aboveTwo;
        if (f.level > 4) ++counts.aboveFour;
    }
    return counts;
}

std::vector<FinishModel> ShiftContent::initNeedFood(int gameMode, int level, int stage, int stageCount,
                                                    int hdStageCount, PropStore& save,
                                                    const ContentTables& t) {
    std::vector<FinishModel> out;
    const ContentTables::Stage* row = t.stage(gameMode, level, stage);
    if (!row) return out;
    int g = gameMode == 1 ? hdStageCount : stageCount;
    for (int n : row->dishes) {
        // A zero ends the dish list, so numbers after it are not looked at, while a number without
        // a table row is merely skipped.
        if (n == 0) break;
        const ContentTables::Dish* d = t.dish(n);
        if (!d) continue;
        FinishModel m;
        m.dishId = 1000 + n;
        m.kitchenware = d->kitchenware;
        // A dish is available one count before it is new: with unlock 10, a counter of 9 sets
        // available and 10 sets isNew as well.
        m.available = g >= d->unlock - 1;
        m.isNew = g == d->unlock;
        std::string accKey = key(SaveKeys::kDishIntro, m.dishId);
        if (g == d->unlock) {
            // At the unlock count a dish stays at 1 until its saved introduction is non-zero; dish
            // 1 counts as known from the start.
            m.introState = (n == 1 || save.getProp(accKey) != 0) ? 2 : 1;
        } else if (d->unlock < g) {
            m.introState = 2;
            // The comparison avoids setting the property again each time the same stage is
            // previewed.
            if (save.getProp(accKey) != 2) save.setProp(accKey, "2");
        }
        out.push_back(m);
    }
    return out;
}

ShiftContent::NeedOther
ShiftContent::initNeedOther(const std::vector<FinishModel>& levelFoodVec, bool tutorialShift,
                            const std::vector<std::vector<int>>& finishVec,
                            const std::vector<std::vector<UpgradeKitchen>>& upgradeVec,
                            const std::vector<Food>& upFoodVec) {
    NeedOther out;
    std::vector<int> ingredients;
    for (const FinishModel& m : levelFoodVec) {
        // Dish id 1001 maps to recipe 0. A smaller id would wrap to a huge index, and the next
        // line drops it along with ids past the last recipe.
        size_t index = size_t(m.dishId - 1001);
        if (m.dishId < 1001 || index >= finishVec.size()) continue;
        for (int id : finishVec[index])
            (id >= kFirstKitchenware ? out.cookMenuVec : ingredients).push_back(id);
    }
    // Goods on sale are read from the second upgrade group, so at least two groups must exist. A
    // tutorial shift skips this and gets only the zero padding.
    if (!tutorialShift && upgradeVec.size() > 1)
        for (const UpgradeKitchen& u : upgradeVec[1])
            if (u.inUse) out.needFoodVec.push_back(u.id);
    while (out.needFoodVec.size() < size_t(kNeedFoodMin)) out.needFoodVec.push_back(0);

    auto unique = [](std::vector<int>& v) {
        // std::unique removes only neighbouring duplicates, so the sort must come first: 103, 101,
        // 103 becomes 101, 103.
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(ingredients);
    unique(out.cookMenuVec);
    if (out.cookMenuVec.size() > size_t(kMaxKitchenware))
        tk::Device::getInstance().messageBox("kitchenTool to much !", std::to_string(out.cookMenuVec.size()));
    if (ingredients.size() > size_t(kMaxIngredients))
        tk::Device::getInstance().messageBox("food to much !", std::to_string(ingredients.size()));

    // Slots number the stations from 1 in ascending ingredient id, following the sorted list.
    int slot = 1;
    for (int id : ingredients) {
        auto it =
            std::find_if(upFoodVec.begin(), upFoodVec.end(), [id](const Food& f) { return f.id == id; });
        Food f;
        if (it != upFoodVec.end()) {
            // The record is copied, so setting the slot below leaves upFoodVec unchanged.
            f = *it;
        } else { // not upgraded yet: the plain ingredient
            f.id = id;
            f.image = "food_" + std::to_string(id) + ".png";
        }
        f.slot = slot++;
        out.foodBtnVec.push_back(std::move(f));
    }
    return out;
}

std::vector<int> ShiftContent::guestTickets(int level, tk::Random& random, const ContentTables& t) {
    std::vector<int> out;
    int types = t.guestTypesAt(level);
    // A type goes in once per ticket, which makes its ticket count its weight: type 2 with 3
    // tickets adds 2, 2, 2. Types above the level's limit are left out.
    for (auto [type, tickets] : t.guestTickets)
        if (type <= types) out.insert(out.end(), size_t(tickets), type);
    if (level > t.specialAbove) out.push_back(t.specialGuest);
    random.shuffle(out);
    return out;
}
