#pragma once
#include <string>

// One ingredient: its upgrade level and price, and on a shift's cooking line its slot.
struct Food {
    int id = 0;    // ingredient 101..159
    int slot = 0;  // 1-based place on the cooking line; 0 in the upgrade list
    int state = 0; // 0 locked, 1 unlocks exactly now, 2 unlocked
    int level = 0; // upgrade level
    float price = 10;
    int restock = 30;
    std::string image, name, description;
};
