#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

class TableViewGashapo;

// The capsule book over the map (tag 70008): the three capsule groups on three tabs, one list each
// in a multiplex layer. The store reopens it by returnLayer.
class GashapoCollectLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kCapsuleBook;
    static constexpr int kCloseZ = 3, kMultiplexZ = 9, kTabZ = 10, kParticleZ = 11;

    static tk::RefPtr<GashapoCollectLayer> create() { return tk::makeRef<GashapoCollectLayer>(); }

    bool init() override;
    // The book opened on `tab` (0-2); slides in.
    void initSkin(int tab);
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
    TableViewGashapo* list(int tab) const { return lists_[size_t(tab)]; }
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::array<tk::MenuItemToggle*, 3> tabs_{};
    std::array<TableViewGashapo*, 3> lists_{};
    int current_ = 0;
};
