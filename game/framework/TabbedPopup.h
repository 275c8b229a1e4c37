#pragma once
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/PopupLayer.h"
#include "framework/PopupMotion.h"
#include <array>
#include <vector>

// A map panel of three pages on three tabs (the encyclopedia, the capsule book, the kitchen
// upgrades): the pages in one multiplex layer, the tab strip over them, and the switch a tab makes
// (its page, the click, a sparkle under the tab).
class TabbedPopup : public PopupLayer {
public:
    static constexpr int kMultiplexZ = 9, kTabZ = 10, kParticleZ = 11;

    // A tab button (tagged 0, 1, 2).
    void toggleCallback(tk::Ref* sender);

    int currentTab() const { return current_; }
    tk::LayerMultiplex* multiplex() const { return multiplex_; }
    tk::MenuItemToggle* tabButton(int tab) const { return tabs_[size_t(tab)]; }

protected:
    // The tab the pages open on (before addPages).
    void setCurrentTab(int tab) { current_ = tab; }
    // The three pages in a multiplex inside `content`, showing the current tab, and the strip of tabs;
    // a tab's sparkle shows at design height `sparkleY`.
    void addPages(tk::Node* content, std::vector<tk::RefPtr<tk::Node>> pages,
                  const PopupMotion::TabStrip& strip, float sparkleY);
    const std::array<tk::MenuItemToggle*, 3>& tabs() const { return tabs_; }

private:
    tk::Node* content_ = nullptr;
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::array<tk::MenuItemToggle*, 3> tabs_{};
    int current_ = 0;
    float sparkleY_ = 0;
};
