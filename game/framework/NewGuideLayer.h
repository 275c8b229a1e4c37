#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include <vector>

// The lesson steps. 0 blocks every touch and shows nothing.
enum GUIDE_STATE : int {
    GUIDE_BLOCK = 0,
    GUIDE_MAP_LEVEL = 5101,
    GUIDE_PREVIEW_START = 5102,
    GUIDE_FINISH_ORDER = 5201,
    GUIDE_FINISH_FOOD1 = 5202,
    GUIDE_FINISH_FOOD2 = 5203,
    GUIDE_FINISH_COOK = 5204,
    GUIDE_FINISH_COOKING = 5205,
    GUIDE_FINISH_DONE = 5206,
    GUIDE_FINISH_SERVE = 5207,
    GUIDE_FINISH_COINS = 5208,
    GUIDE_PHONE_BUTTON = 5301,
    GUIDE_PHONE_PICK = 5302,
    GUIDE_PHONE_CALL = 5303,
    GUIDE_PHONE_WAIT = 5304,
    GUIDE_RUBBISH_BIN = 5401,
    GUIDE_RUBBISH_DONE = 5402,
    GUIDE_DRINK_WAIT = 5501,
    GUIDE_DRINK_PICK = 5502,
    GUIDE_DRINK_ORDER = 5503,
};

// One tutorial overlay: the step's text in its box, an arrow at the thing to press, and masks that
// swallow every touch except over the target, where touches reach the screen below. The overlay has
// no logic of its own; the screens that hold the lessons create the next one. The creator adds it at
// z 99 with tag 2007.
class NewGuideLayer : public tk::Layer {
public:
    static constexpr int kTag = ScreenTags::kTutorial, kZOrder = 99;
    // Each mask covers this much of the design space around its centre, whatever the art's size.
    static constexpr float kMaskWidth = 640, kMaskHeight = 1136;

    // Sets `state` and builds the overlay (not yet added); null for a number that is no step.
    static tk::RefPtr<NewGuideLayer> create(int guideState);
    bool initWithState(int guideState);
    // The masks' taps do nothing (they only swallow); state 5402's mask closes the overlay.
    void menuCallback(tk::Ref* sender);
    void outCallback(tk::Ref* sender);

    // Whether a mask of this overlay lies over a point of the screen (world space).
    bool covers(tk::Vec2 world) const;
    // Whether a player can press the target through this overlay: it is shown, and some point of it
    // lies on the visible screen outside every mask.
    bool canPress(const tk::Node* target) const;

    // The step of the overlay created last; it stays after the overlay is gone.
    static int state;

    tk::Layer* contentLayer = nullptr;
    tk::Sprite* arrow = nullptr;
    tk::Sprite* textBox = nullptr;
    std::vector<tk::Node*> masks;

    // What a step shows, in design coordinates.
    struct Point {
        float x = 0, y = 0;
        bool relative = false;
    };
    struct Step {
        int state = 0;
        bool bigBox = false;
        Point box;
        bool hasArrow = false;
        Point arrow;
        std::vector<Point> masks;
    };
    // The table of steps; null for an unknown one.
    static const Step* stepFor(int guideState);
    static tk::Vec2 toScreen(const Point& p);

private:
    void appear(tk::Node* node);
    // The veil is half dark, so two masks over the same place would show darker there: a mask under a
    // band across the screen (isBand, by mask) stops at the band's edge.
    void evenVeil(const std::vector<bool>& isBand);
};
