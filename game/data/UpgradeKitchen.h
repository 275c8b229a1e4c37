#pragma once
#include <string>

// One kitchen upgrade item: a cooking tool, a drink or snack, or a facility.
struct UpgradeKitchen {
    int id = 0;
    int level = 0;
    int maxLevel = 0;
    std::string name, description;
    int effectValue = 0; // drinks and snacks: sale value
    int state = 0;       // drinks and snacks: 0 locked, 1 can be bought, 2 bought
    int requiredLevel = 0;
    int cashPrice = 0;
    int coinPrice = 0;
    bool inUse = false;
    int family = 0; // 0 tools and facilities, 1 drinks, 2 snacks
    float currentEffect = 0;
    float nextEffect = 0;
};
