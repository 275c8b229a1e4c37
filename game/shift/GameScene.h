#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/ScreenTags.h"
#include "shift/Guest.h"
#include "shift/ShiftHooks.h"
#include "shift/ShiftState.h"
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tk {
class EventListenerTouchOneByOne;
class MenuItem;
} // namespace tk

class CookingLine;

// One played stage (a shift): the room, the top bar with the coin counter, stars and clock, the
// seats and their guests, the start bonus, the clock and spawning steps, and the end of the shift
// with the overtime offer and the end screen. The cooking line and serving run inside it: they share
// its state record and the class-wide lists and plug into its touch routes.
class GameScene : public tk::Layer {
public:
    static constexpr int kLayerTag = ScreenTags::kShiftLayer;
    static constexpr int kTelephoneTag = 201, kPauseTag = 202, kBinTag = 203;
    static constexpr int kTutorialTag = ScreenTags::kTutorial, kPauseLayerTag = ScreenTags::kPause;

    // A scene holding a new GameScene with tag 103, for the stage GameData holds.
    static tk::RefPtr<tk::Scene> createScene(ShiftHooks hooks = {});
    static tk::RefPtr<GameScene> create(ShiftHooks hooks = {});
    // What the level preview does before a shift: goals and timings, the stage's content lists,
    // then the shift replaces the running scene (or runs first when nothing runs yet).
    static void prepareShift(int level, int stage);
    static void startShift(int level, int stage, ShiftHooks hooks = {});

    bool init() override;
    ~GameScene() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Layers and their contents.
    void initBastLayer();
    void initLayerTop();
    void initSkin();
    void initSeat();

    // The start bonus draw and the start of play.
    void readyAction();
    void readyCallback(tk::Node* card);
    void gameStep();

    // Scheduled steps.
    void watingStep(float dt);
    void timeStep(float dt);
    void updataPlayingMoney(float dt);
    void calculateNowMoney(float dt);
    void createGuest(float dt);
    void createGuestStepOnce(float dt);
    void timeCallbackStep(float dt);
    void closingStep(float dt);

    // A seat's node leaves: the seat is free again.
    void seatCallback(tk::Node* node);
    void closingCallback(tk::Node* node);
    // 0 declined, 1 +10 s, 2 +20 s.
    void overTimeCallback(int choice);
    void closingCalculate();
    void menuCallback(tk::Ref* sender);

    // The touch routing, in this order: the dish, a drink, a snack to a guest, then the recipe card.
    // The serving and cooking parts install their handlers here.
    enum TouchRoute { ROUTE_FINISH_TO_GUEST, ROUTE_DRINK_TO_GUEST, ROUTE_SNACK_TO_GUEST, ROUTE_TOUCH_BOX };
    void setTouchRoute(TouchRoute route, std::function<void(tk::Vec2)> handler);
    bool onTouchBegan(tk::Vec2 position);

    // The tutorial shows a step (the NewGuideLayer overlay at z 99, tag 2007, or the hooks' stand-in)
    // and answers whether it did.
    bool showTutorialStep(int step);
    void guideFinish1();
    void guideDrink1();
    void guideDrink2();

    // The top-bar star counter as a number.
    int starCount() const;
    // Coins the counter shows.
    int shownMoney() const;
    // The hearts and served-guests goal counters show the state's figures.
    void updateGoalLabels();

    ShiftState& state() { return state_; }
    const ShiftState& state() const { return state_; }
    CookingLine* cookingLine() const { return line_; }

    // The scene's own nodes.
    tk::Layer* getBaseLayer() const { return baseLayer; }
    tk::Layer* getKitchenLayer() const { return kitchenLayer; }
    tk::Layer* getTopLayer() const { return topLayer; }
    tk::ProgressTimer* getCoinProgress() const { return coinProgress; }
    const std::vector<tk::RefPtr<tk::Sprite>>& getStarSprites() const { return starSprites; }
    tk::Label* getHeartsLabel() const { return heartsLabel; }
    // Its tag holds the bonus coins per collected pile.
    tk::Sprite* getLuckyCat() const { return luckyCat; }
    // Where every collected coin flies.
    tk::Sprite* getCoinIcon() const { return coinIcon; }

    // Class-wide state shared by the shift's parts; the lists are cleared when a shift starts and ends.
    static int gTime;
    static tk::Label* gTimeLabel;
    static bool gIsGuideing;
    static std::vector<tk::RefPtr<tk::Node>> gFoodVec, gDrinkVec, gSnackVec;
    static std::vector<tk::RefPtr<tk::Node>> bubbleVec;
    static tk::Node* deleMenu;

private:
    static void clearSharedLists();
    void scheduleSpawning(float firstDelay, float repeatDelay);
    ShiftHooks hooks_;
    ShiftState state_;
    CookingLine* line_ = nullptr;
    std::vector<tk::RefPtr<Guest>> waitingGuests_; // watingStep's copy, kept so its tick allocates nothing
    tk::Layer* baseLayer = nullptr;
    tk::Layer* kitchenLayer = nullptr;
    tk::Layer* topLayer = nullptr;
    tk::Label* coinLabel = nullptr;
    tk::ProgressTimer* coinProgress = nullptr;
    tk::Label* starLabel = nullptr;
    std::vector<tk::RefPtr<tk::Sprite>> starSprites;
    tk::Label* heartsLabel = nullptr;
    tk::Label* servedLabel = nullptr;
    tk::Sprite* luckyCat = nullptr;
    tk::Sprite* coinIcon = nullptr;
    // The counter's step per tick towards shiftMoney.
    float coinStep = 0;
    tk::RefPtr<tk::EventListenerTouchOneByOne> touchListener_;
    std::array<std::function<void(tk::Vec2)>, 4> touchRoutes_;
    std::array<bool, 3> starLit_{};
};
