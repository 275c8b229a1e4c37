#pragma once

// One dish a stage orders, with how far the player knows it.
struct FinishModel {
    int dishId = 0;      // 1000 + dish number
    int kitchenware = 0; // 1..10
    bool available = false;
    bool isNew = false; // the dish unlocks with this very stage
    int introState = 0; // 0 not yet due, 1 due but not yet shown, 2 known
};
