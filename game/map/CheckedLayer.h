#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include "map/PreviewRules.h"
#include <array>
#include <vector>

// The level preview between the map and a shift: the level's stars, the three stage tabs with their
// goals and dishes, and the start that spends 3 power and replaces the scene with the shift. Reads
// `level` and `gameMode` as its opener set them.
class CheckedLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kPreview, kZ = 10;
    static constexpr int kShineTag = 1000, kGuideTag = ScreenTags::kTutorial;

    static tk::RefPtr<CheckedLayer> create() { return tk::makeRef<CheckedLayer>(); }
    // What the map calls for a level tap: sets `level` and `gameMode` and adds a new preview to the map
    // layer (the running scene's child 102, else the running scene) unless one is open there.
    static CheckedLayer* open(int level, int gameMode);
    // The map layer (or the running scene) a preview and its popups belong on.
    static tk::Node* host();

    // The power icon of the start button, bounced by each arriving power icon; null while no
    // preview is open.
    static tk::Sprite* powerLogo;

    ~CheckedLayer() override;
    bool init() override;
    void initToggle(int chosen);
    tk::RefPtr<tk::Node> initSmallLayer(int stage);
    void initSmBox(int index);
    void toggleCallback(tk::Ref* sender);
    void menuCallback(tk::Ref* sender);
    void powerCallback();
    void inAction() override;
    void inCallback() override;
    void outAction() override;
    void outCallback() override;

    int chosenStage() const { return chosen_; }
    int selectedStage() const { return selected_; }
    bool isStartAllowed() const { return startAllowed_; }
    bool isStarting() const { return starting_; }
    const PreviewRules::StageStars& stageStars() const { return stars_; }
    tk::MenuItemToggle* stageTab(int stage) const { return tabs_[size_t(stage - 1)]; }
    tk::Sprite* goalBox(int index) const { return boxes_[size_t(index)]; }
    tk::LayerMultiplex* infoLayers() const { return multiplex_; }
    tk::Node* content() const { return content_; }
    tk::Menu* startMenu() const { return startMenu_; }

private:
    void selectStage(int stage);
    void placeShine(int stage);
    void start();

    tk::RefPtr<tk::Layer> content_;
    bool starting_ = false, startAllowed_ = true;
    std::vector<tk::Sprite*> stars_b_;
    std::array<tk::Sprite*, 3> boxes_{};
    std::array<tk::MenuItemToggle*, 3> tabs_{};
    tk::Menu* tabMenu_ = nullptr;
    int chosen_ = 1, selected_ = 1;
    PreviewRules::StageStars stars_{};
    tk::LayerMultiplex* multiplex_ = nullptr;
    std::vector<tk::Menu*> menus_;
    tk::Menu* startMenu_ = nullptr;
    tk::Sprite* ownPowerLogo_ = nullptr;
};
