#pragma once
#include "engine/base/Types.h"
#include <string>
#include <string_view>
#include <vector>

// The places of the 196 level buttons (levelPosArr), read once from the compiled-in
// "level_positions.csv": design units of the 640-wide layout, x from the map's left edge, y from its
// bottom, one row per level in order.
class LevelPositions {
public:
    static constexpr int kCount = 196;

    // The table of the module; a broken data file is a build fault and stops the program with its name.
    static const std::vector<tk::Vec2>& get();
    // Level 1..196 (clamped into that range).
    static tk::Vec2 at(int level);
    // False with "name:line: what" in error when a row is malformed, a level is missing, repeated or out
    // of order, or the table does not hold exactly 196 levels.
    static bool parse(std::string_view text, std::vector<tk::Vec2>& out, std::string& error);
};
