#pragma once
#include "data/PowerClock.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <cstdint>
#include <vector>

// The time the game stood still goes to the power timer: from openedAt to now (a clock that went
// back credits nothing), then each whole 300 s is a point while below the cap, as the power clock
// counts. Returns the whole blocks used up.
uint32_t creditStillTime(PowerState& s, uint32_t openedAt, uint32_t now);

// The shift's pause menu: music and sound switches, replay for 3 power, the way out to the map and
// close. Once it has slid in the whole game stands still and is silent; because the power clock
// stands still with it, the menu credits the real time that passed itself. Modal while shown.
class PauseLayer : public PopupLayer {
public:
    static constexpr int kZOrder = 100, kTag = ScreenTags::kPause;
    static constexpr int kMusicTag = 0, kSoundTag = 1, kReplayTag = 2, kQuitTag = 3, kCloseTag = 4;
    static constexpr int kReplayPower = 3;

    static tk::RefPtr<PauseLayer> create() { return tk::makeRef<PauseLayer>(); }
    bool init() override;
    void onEnter() override;

    // The buttons by tag: 0 music, 1 sound, 2 replay, 3 quit, 4 close.
    void menuCallback(tk::Ref* sender);
    // Credits the real time since openedAt to the power timer; openedAt moves to now.
    void updatePower();

    // The app leaves with the menu open: the time so far is credited before the power state is saved.
    void enterBackground();
    // Back again: the absence was credited from the save's stamp, so the menu counts from now on.
    void enterForeground();

    tk::Layer* content() const { return content_; }
    // The game stands still (the menu has slid in and nobody has left it yet).
    bool holdsGame() const { return arrived_ && !left_; }

    // Wall-clock power stamp when the menu opened, or when power was last credited.
    uint32_t openedAt = 0;
    tk::MenuItemToggle* musicToggle = nullptr;
    tk::MenuItemToggle* soundToggle = nullptr;

private:
    void inCallback() override;
    void switchMusic(bool off);
    void switchSound(bool off);
    void replay();
    void quit();
    void close();
    // One way out: the buttons stop answering and the lifecycle no longer sees an open menu.
    void leave();
    tk::Layer* content_ = nullptr;
    std::vector<tk::Node*> buttons_;
    bool entered_ = false;
    bool arrived_ = false;
    bool left_ = false;
};
