#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <vector>

// Pointer animations: the kick at the start of a spin, its flutter while the wheel runs, and its
// last swing as the wheel settles.
enum XYZP_SJX : int { XYZP_SJX_START = 0, XYZP_SJX_LOOP = 1, XYZP_SJX_END = 2 };

// The lucky roulette over the running scene (tag 2003, z 100): one paid spin of a ten-segment wheel
// whose result is drawn from a weighted list before it stops. There is no close button; the prize
// popup closes the wheel once its prize is collected.
class RouletteLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kRoulette, kZ = 100;
    static constexpr int kSpin = 1;
    static constexpr int kWinTag = ScreenTags::kRouletteWin, kWinZ = 2;
    static constexpr float kBlurInterval = 0.1f, kWinDelay = 0.5f;

    static tk::RefPtr<RouletteLayer> create() { return tk::makeRef<RouletteLayer>(); }

    bool init() override;
    void initSkin();
    // Tag 1 spins, once per opening.
    void menuCallback(tk::Ref* sender);
    // Per frame: the wind-up, then the deceleration to the drawn segment.
    void updateAngle(float dt);
    void updateAction();
    void updateAngleEnd(float dt);
    void delayInitWin();
    void updateSjxAction(int kind);
    void inAction() override;
    void inCallback() override;
    // Both halves slide away, then the wheel (with its prize popup) is removed.
    void outAction() override;
    void onExit() override;

    int angle() const { return angle_; }
    int windUpTarget() const { return windUpTarget_; }
    int target() const { return target_; }
    int result() const { return result_; }
    // The shuffled segment numbers the draw picks from (400 entries).
    std::vector<int>& drawList() { return drawList_; }
    tk::Sprite* wheel() const { return wheel_; }
    tk::Sprite* pointer() const { return pointer_; }
    tk::Menu* spinMenu() const { return spin_; }
    // How often the pointer's last swing has started in this opening.
    int pointerEnds() const { return pointerEnds_; }

private:
    void setAngle(int degrees);
    void stopWheelSound();

    tk::RefPtr<tk::Layer> upper_, lower_;
    tk::Sprite *wheel_ = nullptr, *pointer_ = nullptr;
    tk::Menu* spin_ = nullptr;
    int angle_ = 0, windUpTarget_ = 0, target_ = 0, result_ = -1;
    int pointerEnds_ = 0;
    bool blurFrame_ = false;
    unsigned wheelSound_ = 0;
    std::vector<int> drawList_;
};

// Makes the wheel openable by its tag (the map's poll after a video) and by the hint's coin spin.
void registerRouletteScreen();
