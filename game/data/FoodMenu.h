#pragma once
#include <string>

// One dish of the food menu.
struct FoodMenu {
    int id = 0; // 1001..1144
    std::string name;
    int value = 0; // max(ingredients - 1, 1)
    int price = 0; // 10 per ingredient
    int state = 0; // 0 locked, 1 unlocked and not yet shown, 2 known
    std::string image;
};
