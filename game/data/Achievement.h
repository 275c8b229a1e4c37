#pragma once
#include <string>

// One achievement: progress towards the current of its six tiers.
struct Achievement {
    int id = 0;   // tag 1..21
    int tier = 0; // tiers collected, 0..6
    std::string name, description;
    int state = 0; // 0 counting, 1 reward ready, 2 all tiers collected
    int progress = 0;
    int threshold = 0; // 0 once every tier is collected
    int rewardMoney = 0;
    int rewardCash = 0;
    int icon = 0;
};
