#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"

// The roulette's prize popup: shows the segment's prize and pays it when the player collects it;
// a prize from the wheel then closes the wheel too.
class RouletteWinLayer : public PopupLayer {
public:
    static constexpr int kCollect = 0;

    static tk::RefPtr<RouletteWinLayer> create() { return tk::makeRef<RouletteWinLayer>(); }

    bool init() override;
    void initSkin(int segment, bool fromWheel);
    // Without a button it lays out the prize line; from the collect button it pays the prize.
    void initAward(tk::Ref* sender);
    void inAction() override;
    void inCallback() override;
    void outAction() override;
    void outCallback() override;

    int segment() const { return segment_; }
    tk::Menu* collectMenu() const { return collect_; }

private:
    void pay();

    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* collect_ = nullptr;
    int segment_ = 0;
    bool fromWheel_ = false;
};
