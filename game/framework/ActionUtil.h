#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include <functional>

// The game's recurring motions, built from the engine's timed actions and run on the node given;
// every call returns at once. "s" is the node's scale when the call is made (or the scale passed
// in). Durations are in seconds. Motions that end with a removal leave no node behind; the others
// leave the node at its final scale.
//
// Layout choices of this module (the callers' art decides nothing finer):
//  - foodTroughAction lands kTroughSettle above the point, then settles onto it in 0.04 s;
//  - seatUpDownAction bobs up kSeatBob[0] in 0.3 s, down kSeatBob[1] in 0.1 s, down kSeatBob[2]
//    in 0.3 s, ending where it started;
//  - moveUpAction rises kMoveUpRise while fading out;
//  - smogAnimation plays "smog_1.png" .. "smog_<kSmogFrames>.png" from the frame cache.
//  - Flags: buttonAction's flag keeps the button pulsing after its pop (false: it settles to 1.0
//    in 0.03 s); jumpInAction's flag removes the sprite on arrival (false: it stays there);
//    heartAction's flag brings the heart back after its fade-out (false: it ends faded out).
class ActionUtil {
public:
    using Callback = std::function<void()>;

    static constexpr float kTroughSettle = 6;
    static constexpr float kSeatBob[3] = {8, 2, 6};
    static constexpr float kMoveUpRise = 60;
    static constexpr int kSmogFrames = 5;
    static constexpr float kInOutOffset = 50;

    static ActionUtil* getInstance();

    // Shared durations; the last is the slide of layerAction.
    float shortTime = 0.2f, longTime = 0.4f, layerTime = 0.1f;

    // Popups and bars: wait, slide to the target easing in, call back.
    void layerAction(tk::Node* node, tk::Vec2 target, Callback callback = nullptr, float delay = 0);
    // Fade in (in) or out while moving between the target and a point 50 off it (direction 1 above,
    // 2 right, 3 below, 4 left).
    void inOrOutAction(tk::Node* node, float duration, tk::Vec2 target, int direction, bool in,
                       Callback callback = nullptr, float delay = 0);
    // Flies along a curve to the point, shrinking and fading out; plays the give sound.
    void giveAction(tk::Vec2 point, tk::Node* node);

    // Pops and pulses.
    void foodAction(tk::Node* node);
    void buttonAction(tk::Node* node, bool flag = true);
    void repeatButtonFunc(tk::Node* node);
    void goalPopAction(float delay, tk::Node* node);
    void bubbleAction(tk::Node* node, float delay = 0, uint8_t opacity = 0);
    void bubbleActionQuick(tk::Node* sprite);
    void bubbleActionBig(tk::Node* node);
    void bubbleForeverAction(tk::Node* node);
    void starAction(tk::Node* node, float delay = 0);

    // Shift pieces: ingredients, boxes, guests, ticks, rewards rising, seats, smoke, the cat.
    void foodTroughAction(tk::Node* node, tk::Vec2 point, int index, float delay,
                          Callback callback = nullptr);
    void upFoodAct(tk::Node* node, float scale, float delay, Callback callback = nullptr);
    void touchFoodAct(tk::Node* node, float scale);
    void boxInAct(tk::Node* node);
    void boxOutAct(tk::Node* node, Callback callback = nullptr);
    void syjAct(tk::Node* node, Callback callback = nullptr);
    void guestInAct(tk::Node* node);
    void guestOutAct(tk::Node* node, Callback callback = nullptr);
    void startLogoAct(tk::Node* node);
    void jumpInAction(tk::Node* sprite, tk::Vec2 point, bool flag, float scale);
    void jumpForGuestAction(tk::Node* sprite, tk::Vec2 point);
    void removeBox(tk::Node* sprite);
    void heartAction(tk::Node* sprite, bool flag = true);
    void tickAction(tk::Node* node, Callback callback = nullptr);
    void moveUpAction(tk::Node* node, Callback callback = nullptr, float delay = 0);
    void seatUpDownAction(tk::Node* node);
    void smogAnimation(tk::Sprite* sprite);
    void catAction(tk::Node* node);

private:
    ActionUtil() = default;
};
