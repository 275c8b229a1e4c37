#pragma once
#include <optional>
#include <string>

// How well the built-in player plays: how long it takes to react after each tap, and how often it
// taps a wrong ingredient (which it then has to bin, like a real player who notices the mistake).
struct AutoplaySkill {
    std::string name;
    int reactionFrames = 0; // frames it waits after every tap
    int jitterFrames = 0;   // plus up to this many more, drawn from its own generator
    double mistakeRate = 0; // chance that an ingredient tap goes to a wrong station

    // "good" or "average"; nothing for any other name.
    static std::optional<AutoplaySkill> named(const std::string& name);
};
