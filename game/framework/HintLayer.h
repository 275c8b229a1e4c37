#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <functional>
#include <vector>

enum HINT_TYPE : int {
    HINT_FREE_SPIN = 1,
    HINT_NO_CASH = 2,
    HINT_NO_POWER = 3,
    HINT_RATE = 4,
    HINT_NEW_VERSION = 5,
};

// The modal hint popup of one of five types with its action buttons (tags as HintRules::hintButtons
// lists them; 0 closes). Openers add it to the running scene at z 16, tag 70011.
class HintLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kHint, kZ = 16;
    static constexpr unsigned kSpinPrice = 500;

    static tk::RefPtr<HintLayer> createHint(int type);
    // Adds a hint of `type` to the running scene unless one (tag 70011) is there; true when added.
    static bool showOnce(int type);
    // Opens the roulette on the scene for a paid spin; false when it cannot be opened. Until the
    // roulette screen installs one, the coin spin is refused without charging.
    static std::function<bool(tk::Node* scene)> openRoulette;

    using PopupLayer::init;
    bool init(int type);
    void menuCallback(tk::Ref* sender);
    void outAction() override;

    int getType() const { return type_; }
    unsigned price = kSpinPrice;

private:
    void inCallback() override;
    tk::RefPtr<tk::Node> content_;
    std::vector<tk::Menu*> menus_;
    int type_ = 0;
};
