#pragma once
#include "data/FoodMenu.h"
#include "engine/scene/Layer.h"

namespace tk {
class EventListenerTouchOneByOne;
}

// The food menu's recipe card: a modal layer over the list, with the dish's number, name, picture,
// price and recipe. A tap anywhere closes it.
class FinishFlowChartMenu : public tk::Layer {
public:
    static constexpr int kCloseTag = 0;

    static tk::RefPtr<FinishFlowChartMenu> create(const FoodMenu& record);
    bool initSkin(const FoodMenu& record);
    void menuCallback(tk::Ref* sender);

    int dishId = 0;

private:
    tk::RefPtr<tk::EventListenerTouchOneByOne> swallow_;
};
