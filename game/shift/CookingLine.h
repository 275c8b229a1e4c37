#pragma once
#include "engine/scene/Node.h"
#include "shift/CookingRules.h"
#include <optional>
#include <vector>

class GameScene;
class Guest;
class FinishFood;
class FoodIngredients;
class Harvest;
struct ShiftState;
namespace tk {
class Layer;
class Sprite;
} // namespace tk

// The cooking line and serving inside a shift: it builds the stations, the kitchenware buttons and
// the tray, answers their taps, cooks, bins, carries dishes, drinks and snacks to guests, turns
// leaving guests into coin piles and collects them, and runs the shift's lessons on them. It sits
// in the shift as an invisible child and plugs into the scene's touch routes. It owns what it
// builds and drives on the scene's layers (the kitchenware, the dish on the pass, the recipe card,
// the highlight, the cooking sound); the guests, piles and counters are the scene's state record,
// which it is handed. The scene itself it reaches only to host the lessons and free seats.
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

    // The waiting tick's part: the recipe card goes once no seated guest wants its dish, or at once.
    void dropUnwantedRecipeChart();
    void removeRecipeChart();

    // What the line shows and does now.
    FinishFood* getPendingDish() const { return pendingDish; }
    bool isCooking() const { return cooking; }
    // Level of the kitchenware last used.
    int getCookSpeedLevel() const { return cookSpeedLevel; }
    tk::Node* getRecipeChart() const { return recipeChart; }
    tk::Sprite* getToolHighlight() const { return toolHighlight; }
    // Levels of the kitchenware buttons by id.
    const std::vector<std::pair<int, int>>& getWareLevels() const { return wareLevels; }

    static FoodIngredients* stationById(const std::vector<tk::RefPtr<tk::Node>>& list, int id);
    static FoodIngredients* selectedStation(const std::vector<tk::RefPtr<tk::Node>>& list);

private:
    CookingLine(GameScene& scene, ShiftState& state);
    bool lessonAt(int stage, int state) const;
    std::vector<StationLevel> stationLevels() const;
    bool inside(Guest* guest, tk::Vec2 world) const;
    tk::Vec2 guestPoint(Guest* guest, float heightShare) const;
    void flyCopy(FoodIngredients* station, Guest* guest, float heightShare);
    void leaveLater(Guest* guest);
    void stopCooking();
    void showBin();
    // The lessons' overlays live on the scene.
    bool showLesson(int step);
    void removeLesson();
    GameScene& shift_;
    ShiftState& state_;
    tk::Layer* kitchen_ = nullptr;
    tk::Layer* base_ = nullptr;
    FinishFood* pendingDish = nullptr;
    bool cooking = false;
    int cookSpeedLevel = 1;
    tk::Node* recipeChart = nullptr;
    int recipeChartDish = 0;
    tk::Sprite* toolHighlight = nullptr;
    std::vector<std::pair<int, int>> wareLevels;
    unsigned cookSound_ = 0;
};
