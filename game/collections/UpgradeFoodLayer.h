#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"

class UpgradeFoodTableView;

// The food upgrade screen over the map (tag 70003): the stars left to spend, the list of unlocked
// ingredients with their upgrades, a reset that gives the spent stars back for cash, close and OK.
class UpgradeFoodLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kFoodUpgrade, kZ = 10;
    static constexpr int kListTag = 100, kListZ = 1, kContentZ = 2;
    static constexpr int kClose = 0, kReset = 1, kOk = 2;
    static constexpr float kCountInterval = 0.5f;

    static tk::RefPtr<UpgradeFoodLayer> create() { return tk::makeRef<UpgradeFoodLayer>(); }

    bool init() override;
    void initSkin();
    // The available stars, from the player state.
    void updataCount();
    // Tag 0 close, 1 reset, 2 OK.
    void menuCallback(tk::Ref* sender);
    void inCallback() override;

    UpgradeFoodTableView* list() const { return list_; }
    tk::Label* count() const { return count_; }
    tk::Menu* resetMenu() const { return reset_; }
    tk::Menu* okMenu() const { return ok_; }
    tk::Menu* closeMenu() const { return close_; }

private:
    void reset();

    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Label* count_ = nullptr;
    tk::Menu *close_ = nullptr, *reset_ = nullptr, *ok_ = nullptr;
    UpgradeFoodTableView* list_ = nullptr;
};

// Makes the screen openable by its tag (the side menu and the store open it through the ScreenRegistry).
void registerFoodUpgradeScreen();
