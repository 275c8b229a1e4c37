#pragma once
#include "data/NdModel.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

// The capsule machine over the map (tag 70007): a small draw from the common pool and a large one
// from the rare pool, paid in coins. A draw runs the machine for kDrawSeconds with every button
// off, then hands the capsule to the reveal (ShowGashapo). The store reopens it by returnLayer.
class GashapoLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kCapsuleMachine;
    static constexpr int kClose = 0, kSmall = 1, kLarge = 2, kCoinBox = 3;
    static constexpr int kMachineTag = 123, kRevealZ = 2;
    static constexpr float kDrawSeconds = 3;
    static constexpr const char* kArmatureFile = "skeleton/Niudanjidonghua";
    static constexpr const char* kMachineArmature = "Niudanjidedonghua";

    static tk::RefPtr<GashapoLayer> create() { return tk::makeRef<GashapoLayer>(); }

    bool init() override;
    // Leaving mid-draw (the bar's pills close this popup) silences the machine.
    void onExit() override;
    void initSkin();
    // Tag 0 close, 1 small draw, 2 large draw, 3 the coin store.
    void menuCallback(tk::Ref* sender);
    // The end of the machine's run: the reveal of the drawn capsule.
    void armatureCallback();

    bool drawing() const { return drawing_; }
    const NdModel& drawn() const { return drawn_; }
    tk::Armature* machine() const { return machine_; }
    tk::Label* balance() const { return balance_; }
    tk::Menu* button(int tag) const { return menus_[size_t(tag)]; }

private:
    void drawFrom(int button);
    void setButtonsEnabled(bool enabled);
    void updataBalance();
    void stopLoop();

    tk::Armature* machine_ = nullptr;
    tk::Label* balance_ = nullptr;
    float balanceRoom_ = 0;
    std::array<tk::Menu*, 4> menus_{};
    NdModel drawn_;
    bool drawing_ = false;
    unsigned loop_ = 0;
};

// Puts the machine (70007) and the collection book (70008) under their tags for the map, the side
// menu and the store.
void registerCapsuleScreens();
