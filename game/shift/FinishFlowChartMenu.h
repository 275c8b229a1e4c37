#pragma once
#include "data/FoodMenu.h"
#include "engine/scene/Layer.h"
#include "framework/PopupLayer.h"

// The food menu's recipe card: a modal layer over the list, with the dish's number, name, picture,
// price and recipe. A tap anywhere closes it.
class FinishFlowChartMenu : public PopupLayer {
public:
    static constexpr int kCloseTag = 0;

    static tk::RefPtr<FinishFlowChartMenu> create(const FoodMenu& record);
    bool initSkin(const FoodMenu& record);
    void menuCallback(tk::Ref* sender);

    int dishId = 0;
};
