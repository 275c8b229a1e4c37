#pragma once
#include <array>
#include <string>
#include <vector>

// The encyclopedia grid's arithmetic: rows of three, where a box sits in its row, and the bonus texts
// under a collected entry.
namespace EncyclopediaRules {

inline constexpr int kPerRow = 3;

// Rows of three: ceiling(entries / 3).
int rowCount(int entries);
// The x of column 0, 1 or 2 in a row: flush left, centred, flush right.
float boxX(int column, float rowWidth, float boxWidth);

struct BonusText {
    std::string text;
    float x; // fraction of the box width
};
// "$+coins" and "#+hearts" side by side, or "$+coins" alone in the middle when either is 0.
std::vector<BonusText> bonusTexts(const std::array<int, 6>& values);

} // namespace EncyclopediaRules
