#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include "framework/StorePage.h"
#include <array>

// The store over the map or the shift (tag 2006): the coin and power exchange pages behind two tabs.
// It leaves returnLayer alone while open, so that closing it can give the map back the popup the
// currency bar or a hint removed to make room for it.
class StoreLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kStore, kZ = 10;
    static constexpr int kClose = 0;
    static constexpr int kContentZ = 2, kPagesZ = 1, kTabZ = 3, kParticleZ = 4;

    static tk::RefPtr<StoreLayer> create() { return tk::makeRef<StoreLayer>(); }
    // Turns the map's store to `page`, or opens one there on it; false when there is no map.
    static bool openOnMap(int page);

    bool init() override;
    // Builds the pages and tabs and shows `page` (1 coins, 2 power; other numbers the coin page).
    void initMulitplex(int page);
    // Lights the page's tab, shows the page when another is shown, and sparkles at the tab.
    void changeMulitplex(int page);
    // Tab taps (the tab's tag is its page).
    void toggleCallback(tk::Ref* sender);
    // The close button.
    void menuCallback(tk::Ref* sender);
    void outAction() override;
    // Reopens the covered popup on the map, then leaves.
    void outCallback() override;

    int currentPage() const { return page_; }
    StorePage* page(int page) const;
    tk::MenuItemToggle* tab(int page) const;
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::array<tk::RefPtr<StorePage>, 2> pages_;
    std::array<tk::MenuItemToggle*, 2> tabs_{};
    int page_ = 0;
};

// Makes the store openable by its tag (the currency bar) and lets the bar turn an open one's page.
void registerStoreScreen();
