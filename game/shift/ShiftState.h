#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "shift/Guest.h"
#include <vector>

// What one shift counts and holds while it runs. The scene owns it; the cooking line is handed it
// to seat, serve and pay the guests and to leave its coin piles.
struct ShiftState {
    // The goals' counters: hearts of the served guests (plus the start bonus), guests served, lost.
    int heartsCollected = 0;
    int guestsServed = 0;
    int guestsLost = 0;
    // Guests present, in arrival order.
    std::vector<tk::RefPtr<Guest>> seatedGuests;
    // Coins left on the counter and not yet collected.
    std::vector<tk::RefPtr<tk::Node>> coinPiles;
    // Seats free for the next guest, in the order they were freed.
    std::vector<int> freeSeats;
    // How often the phone and rubbish lessons were shown in this shift.
    int phoneGuideCount = 0, rubbishGuideCount = 0;
    // The drink lesson is still to come (level 1 stage 2).
    bool drinkGuidePending = false;
    // Play has started (the touch listener and the steps are in place).
    bool playing = false;
    // The overtime offer was shown once; the end screen is up.
    bool overtimeOffered = false;
    bool closing = false;
};
