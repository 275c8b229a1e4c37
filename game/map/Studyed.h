#pragma once
#include "data/FoodMenu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include <array>
#include <utility>

class FoodMenuTableView;

// The new-dish reveal: a flash, the dish dropping in 27 frame steps with smoke, then on a tap the
// banner and the confirm button. Confirming saves the dish as shown ("ACC_%d" = 2) and refreshes the
// food menu or reopens the level preview.
class Studyed : public PopupLayer {
public:
    static constexpr int kSteps = 27, kSmokeAfter = 9;
    static constexpr float kStep = 1.0f / 60;
    // Height of step i as a fraction of the screen (above 0.044) and its scale.
    static constexpr std::array<float, kSteps> kDropY{
        0.79f,   0.7526f, 0.6611f, 0.5863f, 0.5317f, 0.4894f, 0.4657f, 0.4586f, 0.39f,
        0.4278f, 0.4639f, 0.5079f, 0.5528f, 0.5968f, 0.6426f, 0.6136f, 0.5819f, 0.5502f,
        0.5229f, 0.4938f, 0.4058f, 0.4331f, 0.4595f, 0.4322f, 0.4331f, 0.4349f, 0.4331f};
    static constexpr std::array<std::pair<float, float>, kSteps> kDropScale{
        {{1.22f, 2.67f}, {1.18f, 2.5f},  {1.17f, 2.42f}, {1.15f, 2.34f}, {1.14f, 2.26f}, {1.12f, 2.18f},
         {1.11f, 2.1f},  {1.09f, 2.02f}, {1.86f, 0.96f}, {1.57f, 1.38f}, {1.28f, 1.81f}, {1.25f, 2.0f},
         {1.22f, 2.19f}, {1.19f, 2.38f}, {1.16f, 2.57f}, {1.15f, 2.57f}, {1.14f, 2.58f}, {1.13f, 2.58f},
         {1.12f, 2.59f}, {1.11f, 2.59f}, {1.78f, 1.12f}, {1.5f, 1.39f},  {1.23f, 1.67f}, {1.38f, 1.39f},
         {1.38f, 1.39f}, {1.39f, 1.4f},  {1.4f, 1.4f}}};
    static constexpr int kBannerButtonTag = 1, kConfirmTag = 2, kDishTag = 10;

    static tk::RefPtr<Studyed> create() { return tk::makeRef<Studyed>(); }
    bool init() override;
    void initSkin(const FoodMenu& record, FoodMenuTableView* list);
    // The banner and the confirm button (the tap after the drop).
    void showBanner();
    void confirm();

    const FoodMenu& record() const { return record_; }
    tk::Sprite* dish() const { return dish_; }
    bool bannerShown() const { return bannerShown_; }
    // The confirm button once the banner is up; null before.
    tk::Node* confirmButton() const { return confirm_; }

private:
    void drop();
    void smoke();
    tk::RefPtr<tk::Layer> content_;
    tk::RefPtr<FoodMenuTableView> list_;
    FoodMenu record_;
    tk::Sprite* dish_ = nullptr;
    tk::Node* confirm_ = nullptr;
    bool bannerShown_ = false, confirmed_ = false;
};
