/*
 * Software drawing surface for generated images, holding float pixels with colour already
 * multiplied by alpha. Most shapes are described by a signed distance function, negative inside,
 * that a shared fill routine samples at pixel centres and turns into edge coverage; every covered
 * pixel then goes through one blend step. Colours passed in by callers are not multiplied by
 * alpha, so the conversion happens in blending and when bytes are read or written. Shapes drawn
 * later lie over earlier ones.
 */
#include "tools/assetgen/Canvas.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace assetgen {

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0.
Rgba Rgba::hex(uint32_t rgb, float alpha) {
    return Rgba{float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
                float(rgb & 255) / 255.0f, alpha};
}

// Linear in all four channels, alpha included. t is not limited here, so the callers clamp it to
// 0..1.
Rgba Rgba::mix(const Rgba& o, float t) const {
    return Rgba{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// Starts fully transparent. Each side is widened before multiplying, so a large canvas does not
// overflow int.
Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * size_t(height), Rgba{0, 0, 0, 0}) {}

// Source-over blending of a plain colour onto a premultiplied pixel. Half-opaque red over opaque
// white gives red 1*0.5 + 1*0.5 = 1, green 0.5 and alpha 1. Pixels off the canvas are dropped,
// which lets both blits place images partly outside.
void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    float a = c.a * std::min(coverage, 1.0f);
    Rgba& d = px_[size_t(y) * size_t(w_) + size_t(x)];
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

// The box limits which pixels are visited, while y0 and y1 set where the gradient starts and ends.
// The distance function describes the fill's edge, and the outline grows outward from it by its
// width.
void Canvas::fillShape(float bx0, float by0, float bx1, float by1, const Sdf& sdf, const Paint& paint,
                       float y0, float y1) {
    // Widens the box by the outline and a margin for the soft edge, so neither is cut off.
    float grow = paint.outlineWidth + 1.5f;
    int ix0 = std::max(0, int(std::floor(bx0 - grow))), iy0 = std::max(0, int(std::floor(by0 - grow)));
    int ix1 = std::min(w_, int(std::ceil(bx1 + grow))), iy1 = std::min(h_, int(std::ceil(by1 + grow)));
    // At least 1, so a flat shape does not divide by zero in the gradient.
    float span = std::max(1.0f, y1 - y0);
    for (int y = iy0; y < iy1; ++y) {
        float t = std::clamp((float(y) + 0.5f - y0) / span, 0.0f, 1.0f);
        Rgba fill = paint.top.mix(paint.bottom, t);
        for (int x = ix0; x < ix1; ++x) {
            float d = sdf(float(x) + 0.5f, float(y) + 0.5f);
            if (paint.outlineWidth > 0) {
                // Coverage fades over one pixel across the edge: a centre half a pixel inside
                // gives 1, on the edge 0.5, half a pixel outside 0. The outline goes down first
                // and also lies under the fill, so the fill's soft rim blends into the outline and
                // not into the background.
                float outer = std::clamp(0.5f - (d - paint.outlineWidth), 0.0f, 1.0f);
                float inner = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (outer > 0) blend(x, y, paint.outline, outer);
                if (inner > 0) blend(x, y, fill, inner);
            } else {
                float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cov > 0) blend(x, y, fill, cov);
            }
        }
    }
}

void Canvas::toonShape(float bx0, float by0, float bx1, float by1, const Sdf& sdf, const Toon& toon) {
    float grow = toon.outlineWidth + 1.5f;
    int ix0 = std::max(0, int(std::floor(bx0 - grow))), iy0 = std::max(0, int(std::floor(by0 - grow)));
    int ix1 = std::min(w_, int(std::ceil(bx1 + grow))), iy1 = std::min(h_, int(std::ceil(by1 + grow)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float d = sdf(px, py);
            float outer = std::clamp(0.5f - (d - toon.outlineWidth), 0.0f, 1.0f);
            float inner = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (toon.outlineWidth > 0 && outer > 0) blend(x, y, toon.outline, outer);
            if (inner <= 0) continue;
            // Samples the shape again at a shifted point; where that point falls outside, the
            // pixel takes the shade colour. With a shift of 4 to the right, a pixel 2 from a
            // straight right edge samples 2 outside and is fully shaded, while one 10 away samples
            // 6 inside and keeps the base colour.
            float shade = std::clamp(0.5f + sdf(px + toon.shadeDx, py + toon.shadeDy), 0.0f, 1.0f);
            blend(x, y, toon.base.mix(toon.shade, shade), inner);
        }
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    float o = paint.outlineWidth;
    // The outline is drawn inside the given box so shapes keep their size.
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - o, hy = h / 2 - o;
    // Keeps the corner radius within the half sides left after the outline. A 100x40 box with
    // radius 30 and outline 2 has half sides 48 and 18, so the radius becomes 18 and the ends are
    // round.
    float r = std::max(0.0f, std::min({radius - o, hx, hy}));
    fillShape(
        x, y, x + w, y + h,
        [=](float px, float py) {
            float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        paint, y, y + h);
}

void Canvas::circle(float cx, float cy, float r, const Paint& paint) {
    // Shrinks the fill by the outline width, which the fill routine adds back, so the outer edge
    // lands on r.
    float ri = r - paint.outlineWidth;
    fillShape(
        cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return std::hypot(px - cx, py - cy) - ri; },
        paint, cy - r, cy + r);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    float o = paint.outlineWidth;
    // The lower limit of 1 keeps the divisions below valid when the outline is as wide as the
    // ellipse.
    float ax = std::max(1.0f, rx - o), ay = std::max(1.0f, ry - o);
    fillShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py) {
            float nx = (px - cx) / ax, ny = (py - cy) / ay;
            float k = std::sqrt(nx * nx + ny * ny);
            // First-order distance estimate: good enough for anti-aliasing.
            float gx = nx / ax, gy = ny / ay;
            // Dividing by the gradient turns the scaled radius k into pixels. For a circle of
            // radius 10 and a point 12 away, k is 1.2 and g is 0.12, giving 0.2 * 1.2 / 0.12 = 2.
            // At the centre g is 0, hence the separate value.
            float g = std::sqrt(gx * gx + gy * gy);
            return g > 1e-6f ? (k - 1.0f) * k / g : -std::min(ax, ay);
        },
        paint, cy - ry, cy + ry);
}

void Canvas::ring(float cx, float cy, float r, float thickness, const Paint& paint) {
    fillShape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float px, float py) {
            // Measures from the middle of the band: with r 20 and thickness 4 that is radius 18,
            // so a point at 17 gives 1 - 2 = -1, inside.
            return std::fabs(std::hypot(px - cx, py - cy) - (r - thickness / 2)) - thickness / 2;
        },
        paint, cy - r, cy + r);
}

static float segDist(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float l2 = dx * dx + dy * dy;
    // Limits the projection to the segment, so points beyond an end measure to that end and
    // strokes get round caps. A zero-length segment counts as its first point.
    float t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Takes the distance to the nearest edge and signs it by the even-odd rule: an odd number of edges
// crossed to the right means inside. The loop starts with j at the last point, so the outline is
// closed without repeating the first one.
float Canvas::polygonSdf(const std::vector<float>& xy, float px, float py) {
    size_t n = xy.size() / 2;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
        d = std::min(d, segDist(px, py, ax, ay, bx, by));
        // The first test holds only if the edge spans py, so by - ay cannot be zero in the
        // division.
        if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) inside = !inside;
    }
    return inside ? -d : d;
}

// Distance to a path whose width varies: the radius is interpolated along each segment, so radii 4
// and 2 give 3 halfway. Surplus points or radii are ignored, and an empty path returns a huge
// distance that covers nothing.
float Canvas::strokeSdf(const std::vector<float>& xy, const std::vector<float>& radii, float px, float py) {
    size_t n = std::min(xy.size() / 2, radii.size());
    if (n == 0) return 1e9f;
    if (n == 1) return std::hypot(px - xy[0], py - xy[1]) - radii[0];
    float d = 1e9f;
    for (size_t i = 0; i + 1 < n; ++i) {
        float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * i + 2], by = xy[2 * i + 3];
        float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        float t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0f, 1.0f) : 0.0f;
        float r = radii[i] + (radii[i + 1] - radii[i]) * t;
        d = std::min(d, std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - r);
    }
    return d;
}

void Canvas::polygon(const std::vector<float>& xy, const Paint& paint) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    float o = paint.outlineWidth;
    // Adding the outline width moves the fill's edge inward, so the outline ends on the polygon's
    // own edge. The points can be captured by reference because the fill runs before this call
    // returns.
    fillShape(
        x0, y0, x1, y1, [&xy, o](float px, float py) { return polygonSdf(xy, px, py) + o; }, paint, y0, y1);
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint) {
    float r = thickness / 2;
    fillShape(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float px, float py) { return segDist(px, py, x0, y0, x1, y1) - r + paint.outlineWidth; }, paint,
        std::min(y0, y1) - r, std::max(y0, y1) + r);
}

void Canvas::star(float cx, float cy, float rOuter, float rInner, const Paint& paint, int points) {
    std::vector<float> xy;
    // Alternates outer and inner points, starting with a tip straight above the centre; 5 points
    // make 10 corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float ang = float(M_PI) * float(i) / float(points);
        float r = (i % 2 == 0) ? rOuter : rInner;
        xy.push_back(cx + r * std::sin(ang));
        xy.push_back(cy - r * std::cos(ang));
    }
    polygon(xy, paint);
}

void Canvas::sector(float cx, float cy, float r, float a0, float a1, const Paint& paint) {
    std::vector<float> xy{cx, cy};
    // Angles are in radians, measured from straight up. The arc gets about 24 pieces per radian,
    // so a quarter turn (1.57) uses 37, and a very small one still gets 2.
    int steps = std::max(2, int((a1 - a0) * 24));
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(steps);
        xy.push_back(cx + r * std::sin(a));
        xy.push_back(cy - r * std::cos(a));
    }
    polygon(xy, paint);
}

void Canvas::blit(SDL_Surface* surface, int x, int y, float opacity) {
    if (!surface) return;
    // Works on a converted copy, freed below, so the caller keeps its surface. On little-endian
    // machines this format lies in memory as R, G, B, A, the order in which the bytes are read.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j) {
        // Rows are stepped by pitch because they may be padded beyond four bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(j) * size_t(s->pitch);
        for (int i = 0; i < s->w; ++i) {
            const uint8_t* p = row + 4 * i;
            if (p[3] == 0) continue;
            blend(x + i, y + j, Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f * opacity},
                  1.0f);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

void Canvas::blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) {
            const Rgba& p = src.px_[size_t(j) * size_t(src.w_) + size_t(i)];
            if (p.a <= 0) continue;
            // Blending multiplies by alpha again, so the stored colour is divided by it first:
            // 0.25 at alpha 0.5 goes in as 0.5. The test above rules out division by zero.
            blend(x + i, y + j, Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a}, 1.0f);
        }
}

// Colour is scaled together with alpha; scaling alpha alone would make the remaining colour too
// bright for premultiplied pixels.
void Canvas::fade(float factor) {
    for (auto& p : px_) {
        p.r *= factor;
        p.g *= factor;
        p.b *= factor;
        p.a *= factor;
    }
}

void Canvas::greyscale() {
    for (auto& p : px_) {
        // The weights add up to 1, so white stays white, and being linear the sum also holds for
        // premultiplied values.
        float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
        p.r = p.g = p.b = l;
    }
}

std::vector<uint8_t> Canvas::toBytes() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        float a = std::clamp(p.a, 0.0f, 1.0f);
        auto ch = [a](float v) {
            return uint8_t(std::lround(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f) * 255.0f));
        };
        out[4 * i] = a > 0 ? ch(p.r) : 0;
        out[4 * i + 1] = a > 0 ? ch(p.g) : 0;
        out[4 * i + 2] = a > 0 ? ch(p.b) : 0;
        out[4 * i + 3] = uint8_t(std::lround(a * 255.0f));
    }
    return out;
}

// Reverses the byte conversion by multiplying colour by alpha. If the buffer is too short for the
// size, the remaining pixels stay transparent.
Canvas Canvas::fromBytes(const std::vector<uint8_t>& rgba, int width, int height) {
    Canvas c(width, height);
    for (size_t i = 0; i < c.px_.size() && 4 * i + 3 < rgba.size(); ++i) {
        float a = rgba[4 * i + 3] / 255.0f;
        c.px_[i] =
            Rgba{rgba[4 * i] / 255.0f * a, rgba[4 * i + 1] / 255.0f * a, rgba[4 * i + 2] / 255.0f * a, a};
    }
    return c;
}

} // namespace assetgen
