#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include "framework/TabbedPopup.h"
#include <array>

class EncyclopediaTableView;

// The encyclopedia over the map (tag 70009): the three groups of entries on three tabs, one grid each
// in a multiplex layer. Cards open above it on the running scene; the store reopens it by returnLayer.
class EncyclopediaLayer : public TabbedPopup {
public:
    static constexpr int kTag = ScreenTags::kEncyclopedia, kZ = 10;
    static constexpr int kClose = 0;
    static constexpr int kContentZ = 2, kCloseZ = 3;

    static tk::RefPtr<EncyclopediaLayer> create() { return tk::makeRef<EncyclopediaLayer>(); }

    bool init() override;
    void initSkin();
    void initMulitplex();
    // Tag 0: close.
    void menuCallback(tk::Ref* sender);

    EncyclopediaTableView* list(int tab) const { return lists_[size_t(tab)]; }
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    std::array<EncyclopediaTableView*, 3> lists_{};
};

// Makes the screen openable by its tag (the side menu and the store open it through the ScreenRegistry).
void registerEncyclopediaScreen();
