// The generator's drawing primitives, judged by the pixels they leave.
#include "tools/assetgen/Canvas.h"
#include <cmath>
#include <gtest/gtest.h>

using assetgen::Canvas;
using assetgen::Rgba;
using assetgen::Toon;

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel at(const std::vector<uint8_t>& px, int w, int x, int y) {
    // Rows are stored top to bottom at four bytes a pixel, so (53, 32) in a 64-wide image starts
    // at byte (32 * 64 + 53) * 4 = 8404.
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return Pixel{px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// A disc of radius 20 at the centre of a 64 x 64 canvas, outlined 3 wide, its shade offset (6, 8).
std::vector<uint8_t> toonDisc() {
    Canvas c(64, 64);
    Toon t;
    t.base = Rgba::hex(0xff0000);
    t.shade = Rgba::hex(0x0000ff);
    t.outline = Rgba::hex(0x000000);
    t.outlineWidth = 3;
    t.shadeDx = 6;
    t.shadeDy = 8;
    // The box 12 to 52 holds the bare disc, 32 plus or minus 20, without its outline. The function
    // is a signed distance: negative inside, zero on the edge, positive outside. With the outline
    // 3 wide, x = 53 lies 21 from the centre and is black, while x = 57 lies 25 away and is empty.
    c.toonShape(
        12, 12, 52, 52, [](float x, float y) { return std::hypot(x - 32, y - 32) - 20; }, t);
    return c.toBytes();
}

TEST(CanvasToonShape, BaseTowardsTheLightShadeAwayOutlineOutsideTheEdge) {
    auto px = toonDisc();
    struct Case {
        const char* where;
        int x, y;
        Pixel want;
    } cases[] = {
        {"centre", 32, 32, {255, 0, 0, 255}},
        {"upper left, just inside the edge", 19, 21, {255, 0, 0, 255}},
        {"lower right, just inside the edge", 45, 43, {0, 0, 255, 255}},
        {"bottom, just inside the edge", 32, 49, {0, 0, 255, 255}},
        // The outline lies outside the shape, so the shape keeps its size.
        {"left, inside the edge", 13, 32, {255, 0, 0, 255}},
        {"right, in the outline", 53, 32, {0, 0, 0, 255}},
        {"top, in the outline", 32, 10, {0, 0, 0, 255}},
        {"beyond the outline", 57, 32, {0, 0, 0, 0}},
        {"corner", 2, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Pixel p = at(px, 64, c.x, c.y);
        EXPECT_EQ(p.a, c.want.a) << c.where;
        // A fully transparent pixel has no visible colour, so only its alpha is compared.
        if (c.want.a == 0) continue;
        EXPECT_NEAR(p.r, c.want.r, 2) << c.where;
        EXPECT_NEAR(p.g, c.want.g, 2) << c.where;
        EXPECT_NEAR(p.b, c.want.b, 2) << c.where;
    }
}

TEST(CanvasToonShape, EdgesAreAntiAliased) {
    auto px = toonDisc();
    // Along a row through the outline's outer edge (radius 23) alpha falls off over about a pixel.
    int partial = 0;
    // The outer edge crosses this row near x = 55, so the range runs from solid outline to empty
    // canvas. Finding no partial pixel would mean a hard edge, and more than two a blurred one.
    for (int x = 50; x < 60; ++x) {
        int a = at(px, 64, x, 32).a;
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
}

// The distance is measured to the nearest point of the line, less the half width interpolated
// there. The taper from 2 to 8 is 5 wide at x = 30, giving 0 - 5 = -5 on the line and 10 - 5 = 5
// below it. On the bulge at x = 38 the half width is 1.5, so 3 - 1.5 = 1.5.
TEST(CanvasStrokeSdf, HalfWidthRunsBetweenThePointsRadii) {
    const std::vector<float> line{10, 10, 50, 10};
    const std::vector<float> bulge{0, 0, 20, 0, 40, 0};
    struct Case {
        const char* what;
        // A reference, so line and bulge must be declared before the table and outlive it.
        const std::vector<float>& xy;
        std::vector<float> radii;
        float x, y, want;
    } cases[] = {
        {"middle of a taper, on the line", line, {2, 8}, 30, 10, -5},
        {"middle of a taper, off the line", line, {2, 8}, 30, 20, 5},
        {"past the thick end", line, {2, 8}, 60, 10, 2},
        {"past the thin end", line, {2, 8}, 4, 10, 4},
        {"bulge at the middle point", bulge, {1, 6, 1}, 20, 5, -1},
        {"thin near the ends", bulge, {1, 6, 1}, 38, 3, 1.5f},
        {"one point is a circle", line, {3}, 10, 14, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::strokeSdf(c.xy, c.radii, c.x, c.y), c.want, 0.01f) << c.what;
    EXPECT_GT(Canvas::strokeSdf({}, {}, 0, 0), 1e6f) << "no points: nothing is near";
}

} // namespace
