#pragma once
#include "engine/scene/Sprite.h"
#include "shift/CookingRules.h"
#include <vector>

// The dish on the pass: what a recipe became and what it is worth. The cooking clock that runs while
// it cooks lives on the kitchen layer under fixed tags, so the bin can take it away by tag too.
class FinishFood : public tk::Sprite {
public:
    static tk::RefPtr<FinishFood> create() { return tk::makeRef<FinishFood>(); }
    // The dish's picture "finish_<dish>_<kitchenware number>.png".
    void createFinishFood(int dish, int wareId);
    // The dish a recipe makes in this stage (GameData's recipes and order records), priced from the
    // line's ingredient stations; the failed dish with price 0 otherwise.
    int contrastType(const std::vector<int>& recipe, const std::vector<StationLevel>& stations);
    float FinishFoodPrice(const std::vector<int>& recipe, const std::vector<StationLevel>& stations) const;
    static std::string pictureName(int dish, int wareId);

    int dishId = 0;
    float price = 0;

    static constexpr int kPassZ = 7;
    static constexpr int kClockBackTag = 10002, kClockBarTag = 10003, kClockHandTag = 10004;
    static constexpr int kClockBackZ = 30, kClockBarZ = 31, kClockHandZ = 32;
    // The pass and the clock beside it, in design coordinates.
    static constexpr float kPassX = 143, kPassY = 384, kClockX = 143, kClockY = 354;

    // The three clock pieces at the clock point of `kitchen`, popping in, the bar at 0 %.
    static void cookingMask(tk::Node* kitchen);
    // Grows the bar for dt of a cook lasting `seconds`; true once full (the clock is then gone).
    // False without a clock.
    static bool advanceCookingClock(tk::Node* kitchen, float dt, float seconds);
    static bool hasCookingClock(const tk::Node* kitchen);
    static void removeCookingClock(tk::Node* kitchen);
};
