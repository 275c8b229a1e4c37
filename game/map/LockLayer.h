#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

// The cover over the unopened block of levels: drifting clouds, the lock button (tag = lock level),
// the banner with the "locked" text and the range label (child tag 1). Placed by the map at the lock
// level's height; its origin is that level's row.
class LockLayer : public tk::Layer {
public:
    static constexpr int kRangeTag = 1;
    static constexpr int kClouds = 23;
    static constexpr int kPopupZ = 20;

    static tk::RefPtr<LockLayer> create() { return tk::makeRef<LockLayer>(); }
    bool init() override;

    void initLock(int level);
    // The next block: lock level + 15, the button's tag and the range label follow.
    void nextLockLevel();
    // Lock tap: the error sound before the lock level is reached, else the popup.
    void menuCllbakc(tk::Ref* sender);
    void createPopup(int level);

    // The top edge of the lock button in the overlay's space (its highest part).
    float partsTop() const;

    int lockLevel() const { return level_; }
    tk::MenuItemSprite* lockButton() const { return lockButton_; }
    tk::Label* rangeLabel() const { return range_; }

private:
    void setRange();

    int level_ = 0;
    tk::MenuItemSprite* lockButton_ = nullptr;
    tk::Menu* lockMenu_ = nullptr;
    tk::Sprite* text_ = nullptr;
    tk::Label* range_ = nullptr;
};
