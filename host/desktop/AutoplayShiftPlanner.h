#pragma once
#include "AutoplayRecipeBook.h"
#include "AutoplayShiftSight.h"
#include "AutoplaySkill.h"
#include <cstdint>
#include <random>
#include <string>

// Decides the next tap in a shift from what is on the screen, in a player's order of urgency: collect
// coins, serve what is on the pass (or bin what nobody wants), serve ordered drinks and snacks, calm a
// guest about to leave with a snack, then cook for the guest who has waited longest.
class AutoplayShiftPlanner {
public:
    struct Move {
        bool tap = false; // false: wait
        tk::Vec2 point;
        std::string what; // for messages and tests: "pile", "serve 1004", "ingredient 101", ...
    };

    AutoplayShiftPlanner(const AutoplayRecipeBook& recipes, const AutoplaySkill& skill, uint32_t seed);
    Move next(const AutoplayShiftSight& sight);

private:
    // The dish to cook now and the guest it is for; null when there is none.
    const AutoplayShiftSight::Guest* cookTarget(const AutoplayShiftSight& sight) const;
    bool canCook(const AutoplayShiftSight& sight, int dish) const;

    const AutoplayRecipeBook& recipes_;
    AutoplaySkill skill_;
    std::mt19937 rng_;
};
