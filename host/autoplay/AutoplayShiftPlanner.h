#pragma once
#include "AutoplayRecipeBook.h"
#include "AutoplayShiftSight.h"
#include "AutoplaySkill.h"
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

// Decides the next tap in a shift from what is on the screen, in a player's order of urgency: collect
// coins, serve what is on the pass (or bin what nobody wants), serve ordered drinks and snacks, calm a
// guest about to leave with a snack, phone for stations running low, then cook for the guest who has
// waited longest. In the phone screen it ticks the stations it phoned for and orders them.
class AutoplayShiftPlanner {
public:
    struct Move {
        bool tap = false; // false: wait
        tk::Vec2 point;
        std::string what; // for messages and tests: "pile", "serve 1004", "ingredient 101", ...
    };
    // A station to restock, most urgent first.
    struct PhoneWant {
        int id = 0;
        bool express = false; // empty, and a guest who needs it has little patience left
    };

    AutoplayShiftPlanner(const AutoplayRecipeBook& recipes, const AutoplaySkill& skill, uint32_t seed);
    Move next(const AutoplayShiftSight& sight);
    // The phone screen has just come up (after this planner's telephone tap, or a lesson's).
    void phoneOpened();
    Move nextInPhone(const AutoplayPhoneSight& phone);

    // The stations worth restocking now: a waiting guest needs them and they would be left with at
    // most one portion (none late in the shift), and no delivery for them is on its way.
    std::vector<PhoneWant> phoneWants(const AutoplayShiftSight& sight) const;

private:
    // The dish to cook now and the guest it is for; null when there is none.
    const AutoplayShiftSight::Guest* cookTarget(const AutoplayShiftSight& sight) const;
    bool canCook(const AutoplayShiftSight& sight, int dish) const;
    // A telephone tap when something is worth ordering, a line is free and the coins can pay.
    bool phoneMove(const AutoplayShiftSight& sight, Move& out);

    const AutoplayRecipeBook& recipes_;
    AutoplaySkill skill_;
    std::mt19937 rng_;

    std::vector<PhoneWant> wants_; // what the telephone was picked up for
    bool phoneTapped_ = false;     // the last move was the telephone
    int phoneRest_ = 0;            // looks to leave the telephone alone (it refused, or nothing to order)
    std::set<int> ticked_;         // cells ticked in the phone screen on display
    int orderTaps_ = 0;            // order button taps in the phone screen on display
};
