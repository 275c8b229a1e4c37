/*
 * Places frames of known sizes into one texture. pack sorts the frame indices, then calls tryPack
 * for one candidate width after another up to the limit; tryPack lays the frames along a skyline
 * and reports the height they reach, and pack keeps the attempt with the smallest area. Rectangles
 * are stored under the original index, so the sorting does not show in the result.
 */
#include "tools/assetgen/SheetPacker.h"
#include <algorithm>
#include <cstdint>
#include <numeric>

namespace assetgen {

// Skyline bottom-left: each frame goes where its top edge ends lowest (y grows downwards).
static bool tryPack(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
                    int width, int limit, int padding, std::vector<PackedRect>& out, int& usedHeight) {
    struct Seg {
        int x, y, w;
    };
    // The skyline lists, from left to right and without gaps, how far down each stretch of the
    // width is filled. A frame's padding is added at its right and bottom; the left and top edges
    // get theirs from the x offset on the first segment and from this starting y.
    std::vector<Seg> sky{{0, padding, width}};
    out.assign(sizes.size(), PackedRect{});
    usedHeight = padding; // the top edge's padding, also for no frames
    for (size_t i : order) {
        int w = sizes[i].first + padding, h = sizes[i].second + padding;
        int bestY = INT32_MAX, bestX = 0;
        size_t bestSeg = 0;
        for (size_t s = 0; s < sky.size(); ++s) {
            int x = sky[s].x + (s == 0 ? padding : 0);
            if (x + w > width) break;
            int y = 0, covered = 0;
            // A frame may span several segments and has to clear the one that reaches furthest
            // down, hence the maximum.
            for (size_t t = s; t < sky.size() && covered < w + (x - sky[s].x); ++t) {
                y = std::max(y, sky[t].y);
                covered += sky[t].w;
            }
            if (covered < w + (x - sky[s].x)) break;
            if (y < bestY) {
                bestY = y;
                bestX = x;
                bestSeg = s;
            }
        }
        if (bestY == INT32_MAX || bestY + h > limit) return false;
        out[i] = PackedRect{bestX, bestY, sizes[i].first, sizes[i].second};
        usedHeight = std::max(usedHeight, bestY + h);
        // Replace the covered part of the skyline by the new top edge.
        int x0 = sky[bestSeg].x, x1 = bestX + w;
        // With padding 2 and width 64, a first frame of 10 x 8 lands at (2, 2): h is 10 and x1 is
        // 14, so the skyline becomes {0, 12, 14} and {14, 2, 50}.
        std::vector<Seg> next;
        for (size_t s = 0; s < sky.size(); ++s) {
            int sx0 = sky[s].x, sx1 = sky[s].x + sky[s].w;
            if (sx1 <= x0 || sx0 >= x1) {
                next.push_back(sky[s]);
                continue;
            }
            if (sx0 < x0) next.push_back({sx0, sky[s].y, x0 - sx0});
            if (s == bestSeg || (sx0 <= x0 && sx1 > x0)) next.push_back({x0, bestY + h, x1 - x0});
            if (sx1 > x1) next.push_back({x1, sky[s].y, sx1 - x1});
        }
        std::sort(next.begin(), next.end(), [](const Seg& a, const Seg& b) { return a.x < b.x; });
        // Merge neighbours at the same height.
        sky.clear();
        for (const Seg& sg : next) {
            if (!sky.empty() && sky.back().y == sg.y && sky.back().x + sky.back().w == sg.x)
                sky.back().w += sg.w;
            else
                sky.push_back(sg);
        }
    }
    return true;
}

std::optional<SheetPacker::Result> SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes, int limit,
                                                     int padding, std::string& error, Fit fit) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Equal sizes keep their input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    const bool tight = fit == Fit::Tight;
    int widest = 1;
    for (const auto& s : sizes) widest = std::max(widest, s.first + 2 * padding);
    std::optional<Result> best;
    std::vector<PackedRect> rects;
    for (int width = tight ? (widest + 3) / 4 * 4 : 64; width <= limit;
         width = tight ? width + 4 : width * 2) {
        int used = 0;
        // A width that fails is skipped, not fatal, because a wider one may still hold the frames.
        if (!tryPack(sizes, order, width, limit, padding, rects, used)) continue;
        // A used height of 70 becomes 128 for powers of two and stays 70 when tight; the 1 covers
        // no frames with zero padding.
        int height = tight ? std::max(used, 1) : 64;
        while (height < used) height *= 2;
        if (height > limit) continue;
        // the narrower of two equal areas, so the choice does not depend on the order widths are tried in
        if (!best || int64_t(width) * height < int64_t(best->width) * best->height)
            best = Result{width, height, rects};
    }
    if (!best) error = "the frames do not fit in " + std::to_string(limit) + " x " + std::to_string(limit);
    return best;
}

} // namespace assetgen
