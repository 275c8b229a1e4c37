#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include "framework/TabbedPopup.h"
#include <array>

class TableViewGashapo;

// The capsule book over the map (tag 70008): the three capsule groups on three tabs, one list each
// in a multiplex layer. The store reopens it by returnLayer.
class GashapoCollectLayer : public TabbedPopup {
public:
    static constexpr int kTag = ScreenTags::kCapsuleBook;
    static constexpr int kCloseZ = 3;

    static tk::RefPtr<GashapoCollectLayer> create() { return tk::makeRef<GashapoCollectLayer>(); }

    bool init() override;
    // The book opened on `tab` (0-2); slides in.
    void initSkin(int tab);
    void mulitplexSkin();
    // The close button.
    void menuCallback(tk::Ref* sender);

    TableViewGashapo* list(int tab) const { return lists_[size_t(tab)]; }
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    std::array<TableViewGashapo*, 3> lists_{};
};
