#pragma once
#include "engine/scene/Node.h"
#include "shift/CookingRules.h"
#include <optional>
#include <vector>

class GameScene;
class Guest;
class FoodIngredients;
class Harvest;

// The cooking line and serving inside a shift: it builds the stations, the kitchenware buttons and
// the tray, answers their taps, cooks, bins, carries dishes, drinks and snacks to guests, turns
// leaving guests into coin piles and collects them, and runs the shift's lessons on them. It sits
// in the shift as an invisible child and plugs into the scene's touch routes, bin button and
// tutorial hook.
class CookingLine : public tk::Node {
public:
    static constexpr int kTag = 10100;

    // Builds the line into the shift and connects it; the shift's kitchen and base layers must exist.
    static CookingLine* install(GameScene* scene);
    // The tutorial overlay for a step: the old one (tag 2007) goes, the new one is added at z 99.
    // A step whose target the player cannot press through it (not shown, off the screen or under
    // its masks) ends the lesson instead: no overlay, `gIsGuideing` cleared, false.
    static bool showStep(GameScene* scene, int step);
    // What a step asks the player to press, any one of them will do; none for a step that waits.
    static std::optional<std::vector<const tk::Node*>> stepTargets(GameScene* scene, int step);

    // Building.
    void initFoodBtn();
    void initCookMenu();
    void initBubble();

    // Taps on the line.
    void foodCallback(tk::Ref* sender);
    void drinkCallback(tk::Ref* sender);
    void snackCallback(tk::Ref* sender);
    void cookMenuCallback(tk::Ref* sender);
    void cookingCallback(float dt);
    void rubbishCallback();
    void touchBoxBeganAndEnd(tk::Vec2 position);

    // Serving and coins.
    void finishToGuest(tk::Vec2 position);
    void drinkToGuest(tk::Vec2 position);
    void snackToGuest(tk::Vec2 position);
    void guestLeave(Guest* guest);
    void harvesCallback(tk::Ref* sender);

    // Lessons.
    void guidePhone(int stock, int restockPrice);
    void guideFinish2();

    GameScene* shift = nullptr;
    // Levels of the kitchenware buttons by id.
    std::vector<std::pair<int, int>> wareLevels;

    static FoodIngredients* stationById(const std::vector<tk::RefPtr<tk::Node>>& list, int id);
    static FoodIngredients* selectedStation(const std::vector<tk::RefPtr<tk::Node>>& list);

private:
    bool lessonAt(int stage, int state) const;
    std::vector<StationLevel> stationLevels() const;
    bool inside(Guest* guest, tk::Vec2 world) const;
    tk::Vec2 guestPoint(Guest* guest, float heightShare) const;
    void flyCopy(FoodIngredients* station, Guest* guest, float heightShare);
    void leaveLater(Guest* guest);
    void stopCooking();
    void showBin();
    unsigned cookSound_ = 0;
};
