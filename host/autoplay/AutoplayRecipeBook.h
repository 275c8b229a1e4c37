#pragma once
#include <map>
#include <vector>

// The recipe cards a player has read: for each dish id (1001..1144) its ingredient ids, ascending
// (an ingredient needed twice is listed twice), and the kitchenware id (5001..5010) that cooks it.
class AutoplayRecipeBook {
public:
    struct Recipe {
        std::vector<int> ingredients;
        int kitchenware = 0;
    };
    // From the game's content tables.
    static AutoplayRecipeBook fromContent();
    void add(int dishId, Recipe recipe) { recipes_[dishId] = std::move(recipe); }
    const Recipe* find(int dishId) const;

private:
    std::map<int, Recipe> recipes_;
};
