#pragma once
#include "engine/scene/Layer.h"

// The folding side menu over the map's bottom-left corner: a column of upgrade and food-menu buttons
// that slides up from below and a row of achievement, encyclopedia and capsule buttons that slides in
// from the left. Each button opens its screen on the map (z 10, the screen's tag).
class LevelAddButton : public tk::Layer {
public:
    enum Tag {
        kFoodUpgrade = 1,
        kKitchenUpgrade = 2,
        kFoodMenu = 3,
        kAchievements = 4,
        kEncyclopedia = 5,
        kCapsules = 6,
    };
    static constexpr int kScreenZ = 10;

    static tk::RefPtr<LevelAddButton> create() { return tk::makeRef<LevelAddButton>(); }
    bool init() override;

    // The screen tag a button opens.
    static int screenTag(int button);
    // Whether the button is offered at this levelMax.
    static bool shown(int button, int levelMax);

    void menuCallback(tk::Ref* sender);
    // Slides both parts away, then removes the panel.
    void outAction();

    tk::Layer* column() const { return column_; }
    tk::Layer* row() const { return row_; }

private:
    tk::Layer* column_ = nullptr;
    tk::Layer* row_ = nullptr;
    bool leaving_ = false;
};
