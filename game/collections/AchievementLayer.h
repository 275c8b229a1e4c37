#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"

class AchievementTableView;

// The achievements screen over the map (tag 70005): the 21 achievements with their tiers, progress
// and rewards, claimed one tier per tap.
class AchievementLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kAchievements, kZ = 10;
    static constexpr int kListTag = 100, kListZ = 1, kContentZ = 2;
    static constexpr int kClose = 0;

    static tk::RefPtr<AchievementLayer> create() { return tk::makeRef<AchievementLayer>(); }

    bool init() override;
    void initSkin();
    // Tag 0: close.
    void menuCallback(tk::Ref* sender);

    AchievementTableView* list() const { return list_; }
    tk::Menu* closeMenu() const { return close_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    AchievementTableView* list_ = nullptr;
};

// Makes the screen openable by its tag (the side menu and the store open it through the ScreenRegistry).
void registerAchievementScreen();
