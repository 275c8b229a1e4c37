/*
 * Computes the encyclopedia grid's row counts, box positions and bonus texts from its arguments
 * alone.
 */
#include "collections/EncyclopediaRules.h"

namespace EncyclopediaRules {

int rowCount(int entries) {
    // 7 entries give (7 + 2) / 3 = 3 rows.
    return entries > 0 ? (entries + kPerRow - 1) / kPerRow : 0;
}

// A row 496 wide with boxes of 150 puts their centres at 75, 248 and 421.
float boxX(int column, float rowWidth, float boxWidth) {
    switch (column) {
    case 0:
        return boxWidth / 2;
    case 1:
        return rowWidth / 2;
    default:
        return rowWidth - boxWidth / 2;
    }
}

std::vector<BonusText> bonusTexts(const std::array<int, 6>& values) {
    const std::string coins = "$+" + std::to_string(values[1]);
    if (values[1] != 0 && values[2] != 0) return {{coins, 0.33f}, {"#+" + std::to_string(values[2]), 0.67f}};
    return {{coins, 0.5f}};
}

} // namespace EncyclopediaRules
