#pragma once
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// One level on the map: child tag 1 is a one-item menu holding the button (tag = level), tag 2 the
// level number. The current level also has a pulsing highlight beneath the button.
class LevelButton : public tk::Node {
public:
    static constexpr int kMenuTag = 1, kNumberTag = 2;
    static constexpr uint8_t kHighlightOpacity = 170;

    static tk::RefPtr<LevelButton> create() { return tk::makeRef<LevelButton>(); }

    // Builds the button for `level` at `position` (the map layer's space) from the player state.
    void createBtn(tk::ccMenuCallback callback, int level, tk::Vec2 position);
    float getPosY() const { return posY_; }
    void setBtnEnabled(bool enabled);
    bool isBtnEnabled() const;

    tk::MenuItemSprite* button() const { return button_; }
    tk::Sprite* highlight() const { return highlight_; }

private:
    void setImages(const std::string& frame);

    float posY_ = 0;
    tk::Menu* menu_ = nullptr;
    tk::MenuItemSprite* button_ = nullptr;
    tk::Sprite* highlight_ = nullptr;
};
