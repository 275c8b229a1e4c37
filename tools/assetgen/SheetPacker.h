#pragma once
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Packs frames into one texture no larger than the limit: frames sorted tallest first, each
// placed bottom-left on a skyline; the smallest texture that holds everything wins. The order of the
// result follows the input; frames never overlap and keep the padding apart (and from the edges).
class SheetPacker {
public:
    struct Result {
        int width = 0, height = 0;
        std::vector<PackedRect> rects;
    };
    enum class Fit {
        PowerOfTwo, // both sides powers of two, at least 64
        Tight,      // any width (a multiple of 4) and the height the frames reach: a sheet's
                    // driver copy and decoded pixels hold no clear end
    };
    static std::optional<Result> pack(const std::vector<std::pair<int, int>>& sizes, int limit, int padding,
                                      std::string& error, Fit fit = Fit::PowerOfTwo);
};

} // namespace assetgen
