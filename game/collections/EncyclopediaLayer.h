#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

class EncyclopediaTableView;

// The encyclopedia over the map (tag 70009): the three groups of entries on three tabs, one grid each
// in a multiplex layer. Cards open above it on the running scene; the store reopens it by returnLayer.
class EncyclopediaLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kEncyclopedia, kZ = 10;
    static constexpr int kClose = 0;
    static constexpr int kContentZ = 2, kCloseZ = 3, kMultiplexZ = 9, kTabZ = 10, kParticleZ = 11;

    static tk::RefPtr<EncyclopediaLayer> create() { return tk::makeRef<EncyclopediaLayer>(); }

    bool init() override;
    void initSkin();
    void initMulitplex();
    // A tab button (tagged 0, 1, 2).
    void toggleCallback(tk::Ref* sender);
    // Tag 0: close.
    void menuCallback(tk::Ref* sender);
    void inAction();
    void inCallback();
    void outAction();
    void outCallback();

    int currentTab() const { return current_; }
    tk::LayerMultiplex* multiplex() const { return multiplex_; }
    tk::MenuItemToggle* tabButton(int tab) const { return tabs_[size_t(tab)]; }
    EncyclopediaTableView* list(int tab) const { return lists_[size_t(tab)]; }
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::array<tk::MenuItemToggle*, 3> tabs_{};
    std::array<EncyclopediaTableView*, 3> lists_{};
    int current_ = 0;
};

// Makes the screen openable by its tag (the side menu and the store open it through the ScreenRegistry).
void registerEncyclopediaScreen();
