#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

class TableViewUpCook;
class UpgradeKitchenTableView;

// The kitchen upgrade popup over the map (tag 70001): kitchenware, drinks and snacks, and facilities
// on three tabs, each a list in one multiplex layer. The store reopens it by returnLayer.
class UpgradeKitchenLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kKitchenUpgrade, kZ = 10;
    static constexpr int kMultiplexZ = 9, kTabZ = 10, kParticleZ = 11;

    static tk::RefPtr<UpgradeKitchenLayer> create() { return tk::makeRef<UpgradeKitchenLayer>(); }

    bool init() override;
    void initSkin();
    void mulitplexSkin();
    // A tab button (tagged 0, 1, 2).
    void toggleCallback(tk::Ref* sender);
    // The close button.
    void menuCallback(tk::Ref* sender);
    void inAction();
    void inCallback();
    void outAction();
    void outCallback();

    int currentTab() const { return current_; }
    tk::LayerMultiplex* multiplex() const { return multiplex_; }
    tk::MenuItemToggle* tabButton(int tab) const { return tabs_[size_t(tab)]; }
    TableViewUpCook* toolList() const { return tools_; }
    UpgradeKitchenTableView* saleList() const { return sales_; }
    TableViewUpCook* facilityList() const { return facilities_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::array<tk::MenuItemToggle*, 3> tabs_{};
    TableViewUpCook* tools_ = nullptr;
    UpgradeKitchenTableView* sales_ = nullptr;
    TableViewUpCook* facilities_ = nullptr;
    int current_ = 0;
};

// Puts the screen's maker under its tag for the side menu and the store.
void registerKitchenUpgradeScreen();
