#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include <functional>

// The currency bar across the top of the map and the shift: cash, coins and power pills that open
// the store. One instance for the process; each scene that shows it re-parents it (attachTo).
// The store it opens comes from the ScreenRegistry.
class TopInformation : public tk::Layer {
public:
    static constexpr int kMapLayerTag = ScreenTags::kMapLayer, kShiftLayerTag = ScreenTags::kShiftLayer,
                         kStoreTag = ScreenTags::kStore;
    static constexpr int kStoreZ = 10;
    static constexpr int kCoinPage = 1, kPowerPage = 2;
    static constexpr int kEventTag = ScreenTags::kEvent, kSignInTag = ScreenTags::kSignIn;
    static constexpr float kBarY = 1340;
    // Left margin of the cash pill (mirrors the power pill's 92 from the right edge).
    static constexpr float kCashX = 92;
    static constexpr const char* kFont = "bmFont/level_data_num.fnt";
    static constexpr const char* kInfiniteIcon = "level_power_infinite.png";

    static TopInformation* getInstance();
    // Drops the bar; the next getInstance builds it again (tests, starting over).
    static void reset();

    // The running scene's map layer (tag 102) or shift layer (tag 103); null when absent.
    static tk::Node* mapLayer();
    static tk::Node* shiftLayer();

    bool init() override;
    // Moves the bar under `parent` at z, from wherever it was.
    void attachTo(tk::Node* parent, int z);

    // Labels from the player state; no power count or "+" while power is infinite.
    void updataTopData();
    // Pill tap (tag 1 cash, 2 coins, 3 power): closes the popup the map shows, then opens the store
    // on the coin page (cash and coins) or the power page, or turns an open store to that page.
    void menuCallback(tk::Ref* sender);
    // Removes the map's popup named by returnLayer; the event and sign-in screens lose their touch
    // listeners first.
    static void RemoveBeforeLayer();
    // The hop popups start with: up to a tenth of the screen in 0.05 s, a 0.1 s wait, back in 0.05 s.
    void topInfoAct();
    // Slides the bar in from above the top edge to 50 below its place (the shift's end screen).
    void topUiActInGame();
    // Three power icons fly between `point` (in `parent`) and the bar's power icon: towards the bar
    // when `toBar`, away otherwise. Icon i takes 0.3 + 0.1 i s, then leaves and calls `step`; the
    // last one then calls `last`.
    void mPowerAction(tk::Node* parent, tk::Vec2 point, bool toBar, std::function<void()> step,
                      std::function<void()> last);

    tk::Layer* mLayer = nullptr;
    tk::Label *lbCash = nullptr, *lbMoney = nullptr, *lbPower = nullptr;
    // The width each amount has between its pill's icon and plus button (cash, coins, power).
    float roomCash = 0, roomMoney = 0, roomPower = 0;
    tk::Sprite *pPower = nullptr, *pPowerAdd = nullptr, *pPowerInfinite = nullptr;
    tk::Vec2 endPos;

private:
    void addPill(int tag, const char* frame, const char* icon, tk::Vec2 pos, float iconDx, float addDx,
                 float& room, tk::Label*& label, tk::Sprite** iconOut, tk::Sprite** addOut);
};
