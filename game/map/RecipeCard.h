#pragma once
#include "data/FoodMenu.h"
#include "engine/scene/Layer.h"

// The recipe of a dish: its picture, its ingredients and its kitchenware. Two forms: the small card
// under the preview's dish list, and the modal card of the food menu that a tap anywhere closes.
// (Stands in for the cooking line's own cards until those exist.)
class RecipeCard : public tk::Layer {
public:
    static tk::RefPtr<RecipeCard> createChart(int dishId);
    static tk::RefPtr<RecipeCard> createMenuCard(const FoodMenu& record);
    bool init() override { return Layer::init(); }
    int dishId() const { return dishId_; }

private:
    bool buildChart(int dishId);
    bool buildMenuCard(const FoodMenu& record);
    int dishId_ = 0;
};
