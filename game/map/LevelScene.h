#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "framework/ScreenTags.h"
#include "map/LevelButton.h"
#include "map/LockLayer.h"
#include <vector>

// The level map (scene tag 1000, this layer tag 102): a tall scrolling picture with the 196 level
// buttons, the lock over the unopened block and the milestone marker, and fixed on the screen the
// currency bar, the star counter, the power countdowns, the menu buttons and the side-menu toggle.
// Screens opened from it are made by the makers in the ScreenRegistry under their tags.
class LevelScene : public tk::Layer, public tk::ScrollViewDelegate {
public:
    static constexpr int kSceneTag = 1000;
    static constexpr int kLayerTag = ScreenTags::kMapLayer;
    // Popups over the map and the running scene.
    static constexpr int kKitchenUpgradeTag = ScreenTags::kKitchenUpgrade, kPreviewTag = ScreenTags::kPreview,
                         kSignInTag = ScreenTags::kSignIn, kCapsuleMachineTag = ScreenTags::kCapsuleMachine,
                         kEventTag = ScreenTags::kEvent, kHintTag = ScreenTags::kHint,
                         kRouletteTag = ScreenTags::kRoulette, kTutorialTag = ScreenTags::kTutorial,
                         kSideMenuTag = 9;
    // The toggle item carries 9 as its tag; its menu has its own, so the side menu is the map's only 9.
    static constexpr int kToggleMenuTag = 10;
    // The settings panel is added without a tag; its maker is registered under this number.
    static constexpr int kSettingsKey = ScreenTags::kSettings;
    static constexpr int kTutorialState = 5101;
    enum MenuTag {
        kSignInBtn = 1,
        kSettingBtn = 2,
        kFreeSpinBtn = 3,
        kMoreGameBtn = 4,
        kCapsuleBtn = 6,
        kEventBtn = 7
    };
    static constexpr float kPreviewGuard = 0.25f;
    static constexpr float kPollInterval = 0.5f;

    static tk::RefPtr<tk::Scene> createScene();
    static tk::RefPtr<LevelScene> create() { return tk::makeRef<LevelScene>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Level tap: the preview of a reached level, unless one opened less than 0.25 s ago.
    void levelCallback(tk::Ref* sender);
    // The level preview for `level` at z 10, tag 70002, with the 0.25 s guard.
    void openPreview(int level);
    void isCanChecked() { previewGuard_ = false; }
    void menuCallback(tk::Ref* sender);
    void toggleCallback(tk::Ref* sender);
    // After a successful unlock: the lock level's button becomes playable and the lock moves on.
    void updataLock();
    // The 0.5 s poll: the currency bar and a finished rewarded video.
    void updataData(float dt);
    // The power countdown labels, built once, then every second.
    void countDown();
    void updataCount(float dt);
    // One frame of the entering sequence (notices, reward label, then the tutorial or the preview).
    void tipStep(float dt);

    void scrollViewDidScroll(tk::ScrollView* view) override;

    // For the screens around it and for tests.
    tk::ScrollView* scrollView() const { return scroll_; }
    tk::Layer* mapLayer() const { return mapLayer_; }
    LevelButton* levelButton(int level) const;
    LockLayer* lockLayer() const { return lock_; }
    tk::Label* powerLabel() const { return powerLabel_; }
    tk::Label* infiniteLabel() const { return infiniteLabel_; }
    tk::Sprite* marker() const { return marker_; }
    float fullHeight() const { return fullHeight_; }
    float lockMoveY() const { return lockMoveY_; }
    bool previewGuard() const { return previewGuard_; }
    bool tipRunning() const { return tipRunning_; }

private:
    void initBackground();
    void initLevels();
    void initFixed();
    void initMenus();
    void cutContent();
    void makeRoomForLock();
    // Background tile i, stacked from the bottom and stretched across the screen.
    void addTile(int i);
    void particleAt(tk::Node* button);
    tk::Vec2 buttonWorld(int tag) const;

    tk::ScrollView* scroll_ = nullptr;
    tk::Layer* mapLayer_ = nullptr;
    std::vector<tk::RefPtr<LevelButton>> buttons_;
    tk::RefPtr<LockLayer> lock_;
    tk::Sprite* marker_ = nullptr;
    float lockMoveY_ = 0;
    float fullHeight_ = 0;
    float tileHeight_ = 0;
    bool extraTile_ = false;
    tk::Label* powerLabel_ = nullptr;
    tk::Label* infiniteLabel_ = nullptr;
    tk::MenuItemToggle* toggle_ = nullptr;
    tk::RefPtr<tk::Node> notices_, reward_;
    bool previewGuard_ = false;
    bool waitReward_ = false, rewardShown_ = false;
    bool tipRunning_ = false, entered_ = false;
    bool clamping_ = false;
};
