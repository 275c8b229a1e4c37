#pragma once
#include <string>

class AutoplayView;

// One finished (or abandoned) shift as the autoplayer prints it: `autoplay {json}`.
struct AutoplayReport {
    int level = 0, stage = 0, mode = 0;
    int coins = 0, coinGoal = 0; // earned in the shift; the stage's coin goal (three stars at 95 %)
    int stars = 0;
    int hearts = 0, heartsGoal = 0;
    int served = 0, servedGoal = 0, lost = 0;
    std::string skill;
    std::string reason; // why the autoplayer stopped without being asked; empty otherwise

    // Fills level, stage, mode, coins and the goals from the game's state dump; false if it is unreadable.
    bool readState(const std::string& stateJson);
    // Fills stars, hearts, served and lost from the end screen; false when it is not up.
    bool readEndScreen(const AutoplayView& view);
    std::string json() const;
};
