#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include "framework/TabbedPopup.h"
#include <array>

class TableViewUpCook;
class UpgradeKitchenTableView;

// The kitchen upgrade popup over the map (tag 70001): kitchenware, drinks and snacks, and facilities
// on three tabs, each a list in one multiplex layer. The store reopens it by returnLayer.
class UpgradeKitchenLayer : public TabbedPopup {
public:
    static constexpr int kTag = ScreenTags::kKitchenUpgrade, kZ = 10;

    static tk::RefPtr<UpgradeKitchenLayer> create() { return tk::makeRef<UpgradeKitchenLayer>(); }

    bool init() override;
    void initSkin();
    void mulitplexSkin();
    // The close button.
    void menuCallback(tk::Ref* sender);

    TableViewUpCook* toolList() const { return tools_; }
    UpgradeKitchenTableView* saleList() const { return sales_; }
    TableViewUpCook* facilityList() const { return facilities_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    TableViewUpCook* tools_ = nullptr;
    UpgradeKitchenTableView* sales_ = nullptr;
    TableViewUpCook* facilities_ = nullptr;
};

// Puts the screen's maker under its tag for the side menu and the store.
void registerKitchenUpgradeScreen();
