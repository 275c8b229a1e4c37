#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The constant content of the game, read once from the data files compiled into the module
// (game/data/tables): dishes, ingredient unlocks, guest tickets, stage goals and dishes, achievements,
// encyclopedia, capsules and kitchen upgrades. Plain records; the builders combine them with the save.
class ContentTables {
public:
    static constexpr int kNormalLevels = 195;
    static constexpr int kEventLevels = 30;
    static constexpr int kDishes = 144;
    static constexpr int kFirstIngredient = 101;
    static constexpr int kIngredients = 59;

    struct Dish {
        int number = 0; // 1..144; the dish id is 1000 + number
        int kitchenware = 0;
        int unlock = 0; // S, compared with the stage counter of the dish's family
        std::vector<int> ingredients;
        bool isEvent() const { return number >= 86 && number <= 102; }
    };
    struct Stage {
        int coins = 0, hearts = 0, served = 0;
        std::vector<int> dishes; // dish numbers, at most six
    };
    struct AchievementRow {
        int tag = 0;
        bool replace = false; // the count replaces the progress instead of adding to it
        std::array<int, 6> thresholds{}, cash{}, coins{};
        int icon = 0;
    };
    struct EncyclopediaRow {
        int group = 0, id = 0;
        bool available = false;
        std::array<int, 6> values{};
    };
    struct CapsuleRow {
        int group = 0, id = 0, pool = 0, grade = 0, series = 0;
    };
    struct KitchenwareRow {
        int item = 0;
        bool againstEvent = false; // requirement compared with the open event level
        std::array<int, 4> needed{}, cash{}, coins{};
    };
    struct FacilityRow {
        int item = 0, start = 0;
        std::vector<int> effects, needed, cash, coins; // effects per level 1..max; the others per step
    };
    struct SaleRow {
        int id = 0, grade = 0, value = 0, needed = 0, cash = 0, coins = 0; // grade: snacks only
    };

    // The tables of the module; a broken data file is a build fault and stops the program with its name.
    static const ContentTables& get();
    // Reads every table through files(name); false with the file, line and fault in error.
    bool load(const std::function<std::string_view(std::string_view)>& files, std::string& error);

    const Dish* dish(int number) const;
    // S of an ingredient 101..159, 0 for any other id
    int ingredientUnlock(int id) const;
    // mode 0 normal, 1 event; null outside the table
    const Stage* stage(int mode, int level, int stage) const;
    int levelCount(int mode) const { return mode == 0 ? kNormalLevels : mode == 1 ? kEventLevels : 0; }
    int guestTypesAt(int level) const;

    std::vector<Dish> dishes;
    std::vector<int> ingredientUnlocks;              // index id - 101
    std::vector<std::pair<int, int>> guestTickets;   // (type, tickets) in type order
    std::vector<std::pair<int, int>> guestTypesFrom; // (first level, number of types)
    int specialGuest = 0, specialAbove = 0;
    std::vector<std::array<Stage, 3>> normalStages, eventStages;
    std::vector<AchievementRow> achievements;
    std::vector<EncyclopediaRow> encyclopedia;
    std::vector<CapsuleRow> capsules;
    std::vector<KitchenwareRow> kitchenware;
    std::array<float, 5> cookTime{};
    std::vector<FacilityRow> facilities;
    std::vector<SaleRow> drinks, snacks;
};
