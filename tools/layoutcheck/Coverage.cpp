/*
 * Loads a screenshot as tightly packed RGBA bytes and looks for square blocks in it that are black
 * throughout. The search goes over a fixed grid, counts the black blocks and merges them into one
 * bounding box. That box is reported in design units with the origin at the bottom left, while the
 * pixels are stored from the top row down.
 */
#include "Coverage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>

namespace layoutcheck {

// On failure out is left as it was and error says which step failed.
bool Coverage::load(const std::string& pngPath, Coverage& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(pngPath.c_str());
    if (!raw) {
        error = "cannot read " + pngPath + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 means the byte order R, G, B, A on every platform, which the pixel test below relies
    // on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        error = "cannot convert " + pngPath + ": " + SDL_GetError();
        return false;
    }
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Rows are copied one at a time because a surface's pitch may be larger than its width times
    // 4.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4, px.begin() + std::ptrdiff_t(size_t(y) * size_t(rgba->w) * 4));
    out = Coverage(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
    return true;
}

// cell must be above 0, since the loops step by it. where is left alone when no block is black.
int Coverage::blackCells(int cell, float designHeight, std::string& where) const {
    // Near-black, not only 0: the clear colour under a dimming layer stays black, but art never is.
    constexpr int kDark = 4;
    // The minimums start at the far edges and the maximums below zero, so the first black block
    // sets all four.
    int count = 0, minX = width_, minY = height_, maxX = -1, maxY = -1;
    // Only whole blocks are examined: with 1080 rows and a cell of 32, the last 24 rows are left
    // out.
    for (int cy = 0; cy + cell <= height_; cy += cell)
        for (int cx = 0; cx + cell <= width_; cx += cell) {
            bool black = true;
            // Both loops stop at the first pixel that is too bright, so most drawn blocks cost
            // little. Alpha is not looked at.
            for (int y = cy; y < cy + cell && black; ++y)
                for (int x = cx; x < cx + cell && black; ++x) {
                    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
                    black = p[0] <= kDark && p[1] <= kDark && p[2] <= kDark;
                }
            if (!black) continue;
            ++count;
            minX = std::min(minX, cx), minY = std::min(minY, cy);
            maxX = std::max(maxX, cx + cell), maxY = std::max(maxY, cy + cell);
        }
    if (count > 0 && height_ > 0) {
        // One factor serves both axes. For 1080 rows and a design height of 720 it is 2/3, so
        // columns 30 to 90 and rows 990 to 1080 give "20,0 40x60". The box may also enclose blocks
        // that are not black.
        float k = designHeight / float(height_);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.0f,%.0f %.0fx%.0f", float(minX) * k, float(height_ - maxY) * k,
                      float(maxX - minX) * k, float(maxY - minY) * k);
        where = buf;
    }
    return count;
}

} // namespace layoutcheck
