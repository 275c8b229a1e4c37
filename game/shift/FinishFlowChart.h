#pragma once
#include "engine/scene/Sprite.h"
#include <vector>

// The recipe card of a dish: the dish, its ingredients in order, an arrow and the kitchenware. The
// shift shows it high on the screen for a tapped order, the level preview low.
class FinishFlowChart : public tk::Node {
public:
    static tk::RefPtr<FinishFlowChart> create(bool upper, int dish);
    bool initSkin(bool upper, int dish);

    int dishId = 0;
    tk::Sprite* box = nullptr;
    // The recipe shown: ingredient ids, then the kitchenware id.
    std::vector<int> recipe;

    // The sheet holding the kitchenware pictures the cards show.
    static constexpr int kWareSheet = 32;
    // Recipe of a dish from GameData's table; empty for an unknown dish.
    static std::vector<int> recipeOf(int dish);
};
