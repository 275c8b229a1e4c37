#pragma once
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Packs frames into one texture no larger than the limit: frames sorted tallest first, each
// placed bottom-left on a skyline; the smallest power-of-two texture that holds everything wins.
// The order of the result follows the input; frames never overlap and keep the padding apart.
class SheetPacker {
public:
    struct Result {
        int width = 0, height = 0;
        std::vector<PackedRect> rects;
    };
    static std::optional<Result> pack(const std::vector<std::pair<int, int>>& sizes, int limit, int padding,
                                      std::string& error);
};

} // namespace assetgen
