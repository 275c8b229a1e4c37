#pragma once
#include <string>

// One notice banner: what became available and whether the player has seen it ("ALL_%d").
struct RemindModel {
    int kind = 0; // 1200000 achievements ... 1700000 new screens
    std::string image;
    float scale = 1;
    int id = 0; // kind + item number
    bool seen = false;
    bool fromSheet = true;
};
