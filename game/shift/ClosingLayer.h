#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include <vector>

// The end screen of a shift: stars, goal marks, earnings, hearts, served and lost guests. It stores the
// result (best stars, the next stage or level opened, the sign-in play counter), counts the earnings
// into the player's coins, pays a first three-star reward, and offers the map, a replay or the next
// stage.
class ClosingLayer : public PopupLayer {
public:
    static constexpr int kNextTag = 0, kReplayTag = 1, kLevelsTag = 2;

    static tk::RefPtr<ClosingLayer> create(int stars, int hearts, int served, int lost) {
        auto layer = tk::makeRef<ClosingLayer>();
        if (layer && !layer->initSkin(stars, hearts, served, lost)) return nullptr;
        return layer;
    }
    bool initSkin(int stars, int hearts, int served, int lost);
    void onEnter() override;
    void initBackground(int stars, int served, int lost);
    void initMenu();
    // One tick of the count-up (every 0.05 s).
    void updateLabel(float dt);
    void awardSkin();
    // The reward card of a shift that pays nothing now: what three stars pay, dimmed, or a tick once paid.
    void showPendingReward();
    void menuCallback(tk::Ref* sender);

    bool success = false;
    bool passed = false;
    int coinTarget = 0, coinShown = 0, coinStepSize = 1;
    int heartTarget = 0, heartShown = 0, heartStepSize = 0;
    int starsEarned = 0;
    bool credited = false;
    bool awarded = false;
    int awardCash = 0, awardPower = 0;
    std::vector<tk::Sprite*> starPops;
    std::vector<tk::Menu*> buttons;
    tk::Label* coinCount = nullptr;
    tk::Label* heartCount = nullptr;
    tk::Layer* content = nullptr;

private:
    void popStar(size_t i);
    void storeResult();
    void startCounting();
    std::vector<bool> popped_;
    bool entered_ = false;
};
