#pragma once
#include <string>
#include <utility>
#include <vector>

// Which buttons a hint popup of each type carries.
namespace HintRules {

// One button of a hint popup: tag, image, position and the images on it with their x (in points
// from the button's left edge; y is the middle).
struct HintButton {
    int tag = 0;
    std::string image;
    float x = 0, y = 0;
    std::vector<std::pair<std::string, float>> labels;
    bool priceLabel = false; // the type-1 coin button carries the spin price
};
std::vector<HintButton> hintButtons(int type, int levelMax, int language);

} // namespace HintRules
