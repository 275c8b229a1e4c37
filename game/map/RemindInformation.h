#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "framework/PopupLayer.h"
#include "map/RemindModel.h"
#include <vector>

// The notice banners of the map: what has become available since the player last saw it, one banner
// at a time sliding down from the top; each is saved as seen ("ALL_%d") once it has arrived. A tap
// while a banner rests sends it up early. The layer removes itself after the last one.
class RemindInformation : public PopupLayer {
public:
    static constexpr int kZ = 1000, kTapPriority = -2;
    static constexpr float kDropTime = 0.5f, kSettleTime = 0.05f, kRestTime = 3.0f, kSettle = 20;

    // The notices waiting to be shown (the player state's list of them).
    static std::vector<RemindModel> remindVec;
    // Rebuilds remindVec from the player state (the map calls it when it is entered).
    static void initRemindVec();
    // Adds the banners to `map` when some notice waits; true when added.
    static bool showIfAny(tk::Node* map);

    static tk::RefPtr<RemindInformation> create() { return tk::makeRef<RemindInformation>(); }
    ~RemindInformation() override;
    bool init() override;

    int current() const { return index_; }
    bool tapsAllowed() const { return tapsAllowed_; }
    tk::Node* banner() const { return banner_; }

private:
    void showBanner();
    void arrived();
    void leave();
    void next();
    void finish();

    std::vector<RemindModel> notices_;
    int index_ = -1;
    bool tapsAllowed_ = false;
    tk::Node* banner_ = nullptr;
    tk::RefPtr<tk::EventListenerTouchOneByOne> tapListener_;
};
