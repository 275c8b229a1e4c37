#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace layoutcheck {

// Uncovered (black) areas of a screenshot: nothing was drawn there, so the clear colour shows.
class Coverage {
public:
    // RGBA pixels, row 0 at the top.
    Coverage(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}
    static bool load(const std::string& pngPath, Coverage& out, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }

    // Blocks of `cell` x `cell` pixels that are black throughout; with `designHeight` the bounds of all
    // of them in design units (origin bottom-left) go to `where` as "x,y wxh".
    int blackCells(int cell, float designHeight, std::string& where) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

} // namespace layoutcheck
