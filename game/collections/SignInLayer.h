#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

// The daily sign-in over the map (tag 70006, z 10): a 29-day calendar on three swiped pages. A day
// is granted by the daily check after five finished shifts and claimed as the popup opens; missed
// days can be bought back for cash.
class SignInLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kSignIn, kZ = 10;
    static constexpr int kCloseTag = 0, kMakeUpTag = 1, kOkTag = 2;
    static constexpr int kSheet = 31, kPublicSheet = 35;
    static constexpr int kSwipePriority = -2;
    static constexpr float kSnapTime = 0.08f;
    // The flying reward icons: above the map and its bar on the running scene.
    static constexpr int kFlyZ = 100;
    static constexpr float kFlyWait = 0.2f, kFlyTime = 0.8f;

    // Shared sign-in state, loaded and updated by the daily check.
    static int nowDate, continuousDay, fillCount, playCount;
    static bool showSingin, canSignIn, nextCount;

    // The daily check, run as the map builds: loads the saved state and grants today's day after
    // enough shifts. Returns canSignIn.
    static bool siginRedPoint();
    // The state of a process that has not run the check yet (starting over).
    static void resetState();
    // A finished shift as the sign-in counts it: one play more towards the next day, saved.
    static void countFinishedShift(int gameMode, int level, int stage);

    static tk::RefPtr<SignInLayer> create() { return tk::makeRef<SignInLayer>(); }
    bool init() override;

    void initSkin();
    void initDaySkin();
    // Tag 0 close, 1 make-up, 2 OK.
    void menuCallback(tk::Ref* sender);
    // Ticks the slot and flies its rewards to the bar; they are credited when the last lands.
    void awardWithIdx(int slot);
    void moveToAct(tk::Node* icon, tk::Vec2 target, bool last, int slot);
    // Credits a slot's rewards (by then the popup may be gone).
    static void awardAction(int slot);
    bool onTouchBegan(tk::Touch* touch, tk::Event* event) override;
    void onTouchMoved(tk::Touch* touch, tk::Event* event) override;
    void onTouchEnded(tk::Touch* touch, tk::Event* event) override;

    // For tests and the screens around it.
    int page() const { return page_; }
    float threshold() const { return threshold_; }
    tk::Node* strip() const { return strip_; }
    tk::Node* content() const { return content_; }
    tk::Sprite* dayBox(int slot) const;
    tk::Sprite* marker(int slot) const;
    tk::Sprite* pageDot(int page, bool on) const;
    tk::Menu* makeUpMenu() const { return makeUp_; }
    tk::Menu* okMenu() const { return ok_; }
    tk::Menu* closeMenu() const { return close_; }

private:
    void inAction() override;
    void inCallback() override;
    void outAction() override;
    void outCallback() override;
    void makeUp();
    void showPage(int page);
    void addMarker(int slot, bool tick);
    void disableMakeUp();

    float threshold_ = 0;
    float startX_ = 0;
    int page_ = 0;
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Sprite* strip_ = nullptr;
    tk::Menu *close_ = nullptr, *makeUp_ = nullptr, *ok_ = nullptr;
    std::array<tk::Sprite*, 29> boxes_{};
    // The day markers (tick or cross), by slot; null where a slot has none.
    std::array<tk::Sprite*, 29> markers_{};
    // Per page: the "off" dot and the "on" dot.
    std::array<std::array<tk::Sprite*, 2>, 3> dots_{};
};

// Makes the screen openable by its tag and gives the map and the reward panel the daily check.
void registerSignInScreen();
