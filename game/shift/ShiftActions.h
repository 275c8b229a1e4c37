#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include <functional>
#include <string>
#include <vector>

// The shared motions the shift's screens use (pops, guest and box entrances, the heart break, the tick,
// popup slides), built from engine actions with the durations the game's animations have everywhere.
// Kept in one place so they move to the framework's ActionUtil in one step once it is there.
class ShiftActions {
public:
    // Wait, fade in 0.05 s and pop: scale 0.4, 1.15, 0.85, 1.0.
    static void goalPop(tk::Node* node, float delay);
    // Set the opacity, wait, fade in over 0.07 s while popping as goalPop.
    static void bubble(tk::Node* node, float delay, uint8_t opacity = 0);
    // A quick pop without a fade.
    static void bubbleQuick(tk::Node* node);
    static void guestIn(tk::Node* node);
    static void guestOut(tk::Node* node, std::function<void()> done);
    static void boxIn(tk::Node* node);
    static void boxOut(tk::Node* node, std::function<void()> done);
    // full: the full heart breaks and fades out; otherwise the empty one fades in.
    static void heart(tk::Node* node, bool full);
    static void tick(tk::Node* node);
    // Wait, slide to the point in 0.1 s easing in, then the call-back.
    static void layerSlide(tk::Node* node, tk::Vec2 target, std::function<void()> done = nullptr,
                           float delay = 0);
    // Frames by name, `delay` each, `loops` times; names that do not resolve are skipped.
    static void frames(tk::Node* sprite, const std::vector<std::string>& names, float delay, unsigned loops,
                       std::function<void()> done = nullptr);
};
