#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace assetgen {

// A straight-alpha RGBA colour with float channels in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static Rgba hex(uint32_t rgb, float alpha = 1.0f);
    Rgba mix(const Rgba& o, float t) const;
    Rgba lighter(float t) const { return mix(Rgba{1, 1, 1, a}, t); }
    Rgba darker(float t) const { return mix(Rgba{0, 0, 0, a}, t); }
    Rgba withAlpha(float alpha) const { return Rgba{r, g, b, alpha}; }
};

// How a shape is filled: a vertical gradient from top to bottom and an optional outline.
struct Paint {
    Rgba top, bottom;
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0;
    static Paint solid(Rgba c) { return Paint{c, c}; }
    static Paint gradient(Rgba c, float shade = 0.18f) {
        return Paint{c.lighter(shade), c.darker(shade * 0.7f)};
    }
    Paint& line(Rgba c, float w) {
        outline = c;
        outlineWidth = w;
        return *this;
    }
};

// How a cartoon shape is filled: its base colour, and its shade where the shape moved by
// (shadeDx, shadeDy) no longer covers it (a crescent on the side away from the light), with an
// outline of outlineWidth drawn outside the shape's edge.
struct Toon {
    Rgba base, shade;
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0;
    float shadeDx = 0, shadeDy = 0;
};

// Software canvas with anti-aliased shapes drawn from signed distance functions (y grows
// downwards, pixel centres at +0.5). Pixels are straight-alpha RGBA8 after toBytes().
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    using Sdf = std::function<float(float x, float y)>;
    // Fills the shape (negative distance inside) within the box; gradient runs over [y0, y1].
    void fillShape(float bx0, float by0, float bx1, float by1, const Sdf& sdf, const Paint& paint, float y0,
                   float y1);

    // Fills the shape two-toned (see Toon) within the box.
    void toonShape(float bx0, float by0, float bx1, float by1, const Sdf& sdf, const Toon& toon);

    void roundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void circle(float cx, float cy, float r, const Paint& paint);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void ring(float cx, float cy, float r, float thickness, const Paint& paint);
    void polygon(const std::vector<float>& xy, const Paint& paint);
    static float polygonSdf(const std::vector<float>& xy, float px, float py);
    // Distance to a stroke through the points (x, y pairs) whose half-width runs linearly between
    // the radii given per point: pointed, tapered or bulging shapes from one centre line.
    static float strokeSdf(const std::vector<float>& xy, const std::vector<float>& radii, float px, float py);
    void line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint);
    void star(float cx, float cy, float rOuter, float rInner, const Paint& paint, int points = 5);
    // A pie slice from angle a0 to a1 (radians, 0 = up, clockwise).
    void sector(float cx, float cy, float r, float a0, float a1, const Paint& paint);

    // Composites an SDL surface (any format) with its top-left at (x, y).
    void blit(SDL_Surface* surface, int x, int y, float opacity = 1.0f);
    void blit(const Canvas& src, int x, int y);
    // Multiplies alpha everywhere (for faded states).
    void fade(float factor);
    void greyscale();

    std::vector<uint8_t> toBytes() const;
    static Canvas fromBytes(const std::vector<uint8_t>& rgba, int width, int height);

private:
    void blend(int x, int y, const Rgba& c, float coverage);
    int w_, h_;
    std::vector<Rgba> px_; // premultiplied while drawing
};

} // namespace assetgen
