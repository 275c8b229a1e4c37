/*
 * Paints one food picture for an id. draw finds the id's method, runs it on a scratch canvas,
 * measures the alpha of the result, and copies it to the caller's canvas shifted so that its
 * weight sits near the centre. The food methods place shapes in coordinates that run from about -1
 * to 1, with y growing downwards. The shape helpers build distance functions in pixels, negative
 * inside, which the painting helpers then fill. Later paint covers earlier paint, so the order of
 * calls in a food method decides what lies in front.
 */
#include "tools/assetgen/FoodPainter.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kInk = Rgba::hex(0x3b2a20);
const Rgba kWhite{1, 1, 1, 1};

Rgba hex(uint32_t rgb) {
    return Rgba::hex(rgb);
}

} // namespace

// A unit length is 43% of the shorter side times scale, so a shape from -1 to 1 leaves about 7%
// free at each edge. On a 128 pixel canvas at scale 1, r_ is about 55 and lw_ about 4.1. lw_
// ignores scale, so a food drawn smaller keeps the same outline weight, and it stays at 1.5 on
// canvases under 47 pixels.
FoodPainter::FoodPainter(Canvas& c, float scale)
    : c_(c), cx_(float(c.width()) / 2), cy_(float(c.height()) / 2),
      r_(float(std::min(c.width(), c.height())) * 0.43f * scale),
      lw_(std::max(1.5f, float(std::min(c.width(), c.height())) * 0.032f)) {}

// Returns false for an id outside the three tables and leaves the canvas alone. The food is never
// drawn straight onto c_: each attempt goes to a fresh scratch canvas through a second painter, so
// a rejected size leaves no trace.
bool FoodPainter::draw(int id) {
    using Draw = void (FoodPainter::*)();
    // Ingredients from 101, drinks from 2001, snacks from 2501, each in the game data's order.
    static const Draw kFoods[] = {
        &FoodPainter::egg,          &FoodPainter::tomato,      &FoodPainter::onion,
        &FoodPainter::cheese,       &FoodPainter::potato,      &FoodPainter::bacon,
        &FoodPainter::mushroom,     &FoodPainter::carrot,      &FoodPainter::ham,
        &FoodPainter::rice,         &FoodPainter::chicken,     &FoodPainter::bellPepper,
        &FoodPainter::corn,         &FoodPainter::pea,         &FoodPainter::beef,
        &FoodPainter::noodle,       &FoodPainter::shrimp,      &FoodPainter::spinach,
        &FoodPainter::sausage,      &FoodPainter::tofu,        &FoodPainter::fish,
        &FoodPainter::garlic,       &FoodPainter::butter,      &FoodPainter::milk,
        &FoodPainter::honey,        &FoodPainter::cabbage,     &FoodPainter::pork,
        &FoodPainter::eggplant,     &FoodPainter::pumpkinSeed, &FoodPainter::bean,
        &FoodPainter::lemon,        &FoodPainter::crab,        &FoodPainter::squid,
        &FoodPainter::lettuce,      &FoodPainter::pumpkin,     &FoodPainter::batWing,
        &FoodPainter::spiderJelly,  &FoodPainter::witchHerb,   &FoodPainter::ghostPepper,
        &FoodPainter::eyeballGrape, &FoodPainter::catCandy,    &FoodPainter::moonCheese,
        &FoodPainter::skullBread,   &FoodPainter::lamb,        &FoodPainter::duck,
        &FoodPainter::salmon,       &FoodPainter::avocado,     &FoodPainter::oyster,
        &FoodPainter::seaweed,      &FoodPainter::chestnut,    &FoodPainter::truffle,
        &FoodPainter::lobster,      &FoodPainter::mango,       &FoodPainter::coconut,
        &FoodPainter::strawberry,   &FoodPainter::banana,      &FoodPainter::chocolate,
        &FoodPainter::vanilla,      &FoodPainter::cream,       &FoodPainter::mint,
    };
    // Position decides the id, here 2001 to 2017. A new entry belongs at the end, since one put in
    // the middle would move the ids of those after it.
    static const Draw kDrinks[] = {
        &FoodPainter::lemonade,     &FoodPainter::orangeJuice,  &FoodPainter::icedTea,
        &FoodPainter::cola,         &FoodPainter::milkTea,      &FoodPainter::coffee,
        &FoodPainter::cocoa,        &FoodPainter::melonSoda,    &FoodPainter::appleJuice,
        &FoodPainter::greenTea,     &FoodPainter::mangoJuice,   &FoodPainter::berryShake,
        &FoodPainter::coconutWater, &FoodPainter::peachTea,     &FoodPainter::latte,
        &FoodPainter::bubbleTea,    &FoodPainter::rainbowPunch,
    };
    // These take 2501 to 2511, again by position.
    static const Draw kSnacks[] = {
        &FoodPainter::cookie,  &FoodPainter::donut,   &FoodPainter::pudding,  &FoodPainter::macaron,
        &FoodPainter::cupcake, &FoodPainter::waffle,  &FoodPainter::fruitCup, &FoodPainter::cheesecake,
        &FoodPainter::eggTart, &FoodPainter::brownie, &FoodPainter::mochi,
    };
    // The three id ranges don't overlap, so at most one of the tests below sets fn, and null means
    // that none matched.
    Draw fn = nullptr;
    // The upper bound follows the table's length: with 60 foods, 101 gives entry 0, 160 gives
    // entry 59 and 161 matches nothing.
    if (id >= 101 && id < 101 + int(std::size(kFoods))) fn = kFoods[id - 101];
    if (id >= 2001 && id < 2001 + int(std::size(kDrinks))) fn = kDrinks[id - 2001];
    if (id >= 2501 && id < 2501 + int(std::size(kSnacks))) fn = kSnacks[id - 2501];
    if (!fn) return false;
    // Lopsided foods (a crescent, a bowl) are moved so that their weight sits at the centre; one too
    // tall or wide to move that far inside the margin is drawn a little smaller.
    int w = c_.width(), h = c_.height(), margin = std::max(1, w / 36);
    // Sizes are tried from largest to smallest, and the first one that can be centred within the
    // margin is kept.
    for (float scale : {1.0f, 0.94f, 0.88f, 0.82f}) {
        Canvas drawn(w, h);
        // The member pointer is called on this second painter, so the food's own code needs no
        // knowledge of the scratch canvas or the reduced scale.
        FoodPainter on(drawn, scale);
        (on.*fn)();
        // The box starts inside out, so the first painted pixel sets all four sides.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        double mass = 0, mx = 0, my = 0;
        std::vector<uint8_t> px = drawn.toBytes();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes a pixel, with alpha in the last one.
                int a = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
                if (a == 0) continue;
                // Alpha is the weight: a half transparent edge pixel pulls the centre half as much
                // as a solid one. The 0.5 below measures from pixel centres, to match w / 2.0 as
                // the middle of the canvas.
                mass += a;
                mx += double(a) * (x + 0.5);
                my += double(a) * (y + 0.5);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        // Nothing was painted, so there is no centre to divide for. The id was still known, hence
        // true, and the caller's canvas stays as it was.
        if (mass <= 0) return true;
        double wantX = w / 2.0 - mx / mass, wantY = h / 2.0 - my / mass;
        // The range of shifts that keeps the painted box inside the margin. With w 100, margin 2
        // and paint from x 10 to 80, loX is -8 and hiX is 17. A box wider than the space between
        // the margins gives lo above hi.
        int loX = margin - x0, hiX = w - 1 - margin - x1, loY = margin - y0, hiY = h - 1 - margin - y1;
        // The wanted shift may miss the range by up to 1.5 pixels before a smaller size is tried.
        // With a range of -8 to 2, a want of 3 passes and a want of 8 does not.
        auto fits = [](double want, int lo, int hi) {
            return lo <= hi && want >= lo - 1.5 && want <= hi + 1.5;
        };
        // The test on scale lets the last size, 0.82, through whatever its fit, so the loop ends
        // with a picture copied. A new smallest size would need this limit moved with it.
        if (scale > 0.83f && !(fits(wantX, loX, hiX) && fits(wantY, loY, hiY))) continue;
        // std::clamp needs lo not above hi, so a drawing too big for the margins is handled first
        // and gets the middle of the two limits: lo 3 and hi -1 give a shift of 1, which shares
        // the overflow between both sides.
        auto shift = [](double want, int lo, int hi) {
            return lo > hi ? (lo + hi) / 2 : std::clamp(int(std::lround(want)), lo, hi);
        };
        c_.blit(drawn, shift(wantX, loX, hiX), shift(wantY, loY, hiY));
        break;
    }
    return true;
}

// ---- shapes

FoodPainter::Sdf FoodPainter::circle(float x, float y, float r) const {
    // The pixel values are worked out once here and captured by value, so the returned function
    // stays valid on its own, apart from the painter. The other shape helpers follow the same
    // pattern.
    float px = X(x), py = Y(y), pr = r * r_;
    return [=](float u, float v) { return std::hypot(u - px, v - py) - pr; };
}

// Angle turns the long axis clockwise on screen when positive, because y grows downwards. Both
// radii must be above zero, as they are divided by.
FoodPainter::Sdf FoodPainter::ellipse(float x, float y, float rx, float ry, float angle) const {
    float px = X(x), py = Y(y), ax = rx * r_, ay = ry * r_, ca = std::cos(angle), sa = std::sin(angle);
    return [=](float u, float v) {
        float dx = u - px, dy = v - py;
        // The sample is turned back into the ellipse's own axes and scaled, so the edge lies at
        // length k = 1.
        float nx = (dx * ca + dy * sa) / ax, ny = (-dx * sa + dy * ca) / ay;
        float k = std::sqrt(nx * nx + ny * ny);
        // Dividing by the gradient's length turns the scaled value into an approximate pixel
        // distance, so soft edges and outlines stay even around a long ellipse. It is exact on the
        // axes: with half axes 40 and 20, the point 60 along the long axis gives k 1.5, g 0.0375
        // and a distance of 20.
        float gx = nx / ax, gy = ny / ay, g = std::sqrt(gx * gx + gy * gy);
        // At the very centre the gradient vanishes, so the depth is given directly as the smaller
        // half axis instead of dividing by zero.
        return g > 1e-6f ? (k - 1.0f) * k / g : -std::min(ax, ay);
    };
}

// hw and hh are half sizes measured from the centre and include the rounding.
FoodPainter::Sdf FoodPainter::box(float x, float y, float hw, float hh, float radius, float angle) const {
    float px = X(x), py = Y(y), ca = std::cos(angle), sa = std::sin(angle);
    // The radius is capped at the smaller half size, so the inner box never gets a negative side.
    // Half sizes 0.3 and 0.04 with radius 0.06 use 0.04, which makes the short ends fully round.
    float rr = std::min({radius, hw, hh}) * r_, bx = hw * r_ - rr, by = hh * r_ - rr;
    return [=](float u, float v) {
        float dx = u - px, dy = v - py;
        float qx = std::fabs(dx * ca + dy * sa) - bx, qy = std::fabs(-dx * sa + dy * ca) - by;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // Outside, the first term measures to the nearest side or corner of the inner box. Inside,
        // that term is zero and the second gives the negative depth. Taking off rr grows the inner
        // box back to full size with round corners.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rr;
    };
}

// The list is read as x, y, x, y, so it must hold an even count of numbers; a dropped one would
// swap the axes for everything after it.
FoodPainter::Sdf FoodPainter::polygon(std::initializer_list<float> xy) const {
    std::vector<float> pts;
    bool isX = true;
    for (float f : xy) {
        pts.push_back(isX ? X(f) : Y(f));
        isX = !isX;
    }
    return [pts](float u, float v) { return Canvas::polygonSdf(pts, u, v); };
}

// A path with a radius at each point, which is how the tapered forms are made: a carrot goes from
// 0.34 at the crown to 0.05 at the tip. The calls here pass one radius for each point.
FoodPainter::Sdf FoodPainter::stroke(const std::vector<Pt>& pts, const std::vector<float>& radii) const {
    std::vector<float> xy, rs;
    for (const Pt& p : pts) {
        xy.push_back(X(p.x));
        xy.push_back(Y(p.y));
    }
    for (float r : radii) rs.push_back(r * r_);
    return [xy, rs](float u, float v) { return Canvas::strokeSdf(xy, rs, u, v); };
}

// The arc is cut into steps straight pieces, with the radius going evenly from r0 to r1. a1 may be
// less than a0, which runs the arc anticlockwise on screen; the order matters because r0 belongs
// to a0. steps must be at least 1, as t divides by it.
FoodPainter::Sdf FoodPainter::arcStroke(Pt centre, float radius, float a0, float a1, float r0, float r1,
                                        int steps) const {
    std::vector<Pt> pts;
    std::vector<float> radii;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps), a = a0 + (a1 - a0) * t;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        radii.push_back(r0 + (r1 - r0) * t);
    }
    return stroke(pts, radii);
}

// Pushes the edge in and out by up to amount, with waves bumps around centre. waves should be a
// whole number: the angle jumps from pi to -pi on the left of the centre, and a fraction would
// leave a step in the outline there. The centre should lie well inside the shape, where the quick
// change of angle around it can't be seen.
FoodPainter::Sdf FoodPainter::wavy(const Sdf& s, float amount, float waves, Pt centre) const {
    float px = X(centre.x), py = Y(centre.y), a = amount * r_;
    return [=](float u, float v) { return s(u, v) + a * std::sin(waves * std::atan2(v - py, u - px)); };
}

FoodPainter::Sdf FoodPainter::join(const Sdf& a, const Sdf& b, float smooth) const {
    float k = smooth * r_;
    // A plain union, kept apart because the blend below divides by k.
    if (k <= 0) return [=](float u, float v) { return std::min(a(u, v), b(u, v)); };
    return [=](float u, float v) {
        float da = a(u, v), db = b(u, v);
        // h says which shape rules: 1 where a is nearer by k or more, 0 where b is, and a mix
        // between. Where both distances are equal, the last term lowers the result by k / 4, so
        // with k 8 the union grows 2 pixels there and the notch between the shapes fills up.
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1 - h);
    };
}

// Negating b turns it inside out, so what remains is a with b taken away. The order of the
// arguments matters here, unlike in meet.
FoodPainter::Sdf FoodPainter::cut(const Sdf& a, const Sdf& b) const {
    return [=](float u, float v) { return std::max(a(u, v), -b(u, v)); };
}

FoodPainter::Sdf FoodPainter::meet(const Sdf& a, const Sdf& b) const {
    return [=](float u, float v) { return std::max(a(u, v), b(u, v)); };
}

// ---- painting

void FoodPainter::part(const Sdf& s, Rgba base) {
    // The shade's offset follows the part's own size, so small parts keep most of their colour.
    int x0 = c_.width(), y0 = c_.height(), x1 = -1, y1 = -1;
    // Each call samples the shape at all the pixel centres of the canvas to find the box it
    // covers, so the cost grows with canvas area times the number of parts.
    for (int y = 0; y < c_.height(); ++y)
        for (int x = 0; x < c_.width(); ++x)
            if (s(float(x) + 0.5f, float(y) + 0.5f) < 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // The shape lies off the canvas or falls between pixel centres, so there is nothing to paint.
    if (x1 < 0) return;
    float size = float(std::min(x1 - x0, y1 - y0) + 1);
    // The shade moves by 16% of the part's shorter side. With r_ at 55, a part 20 pixels across
    // gets 3.2, and one 100 across is held at 12.1. std::clamp needs its limits in order, which
    // holds while r_ is about 4.6 pixels or more.
    float k = std::clamp(size * 0.16f, 1.0f, r_ * 0.22f);
    Toon t;
    t.base = base;
    // A little purple goes into the shade and some ink into the outline, so parts of different
    // colours share the same shadow and line tone.
    t.shade = base.darker(0.2f).mix(hex(0x5a2d6e), 0.06f);
    t.outline = base.darker(0.62f).mix(kInk, 0.3f);
    t.outlineWidth = lw_;
    // The factors 0.6 and 0.8 make a direction of length 1, so the shade is moved by exactly k, a
    // bit more down than across.
    t.shadeDx = k * 0.6f;
    t.shadeDy = k * 0.8f;
    c_.toonShape(float(x0), float(y0), float(x1 + 1), float(y1 + 1), s, t);
}

// One colour without outline or shade, for marks on top of a part. Nothing clips it to the part
// below, so a mark that might cross the edge has to go through meet first.
void FoodPainter::flat(const Sdf& s, Rgba color) {
    c_.fillShape(0, 0, float(c_.width()), float(c_.height()), s, Paint::solid(color), 0, float(c_.height()));
}

void FoodPainter::line(Pt a, Pt b, float width, Rgba color) {
    c_.line(X(a.x), Y(a.y), X(b.x), Y(b.y), std::max(1.2f, width * r_), Paint::solid(color));
}

// A translucent white ellipse, drawn last on a part so that later marks don't cover it.
void FoodPainter::shine(float x, float y, float rx, float ry, float angle, float alpha) {
    flat(ellipse(x, y, rx, ry, angle), kWhite.withAlpha(alpha));
}

// ---- shared forms

void FoodPainter::bowl(Rgba color, Rgba band) {
    // The lambda is a half plane: y - v is negative below the line, so meet keeps the lower part
    // of the ellipse and leaves a flat rim at 0.12. The same trick with the sign turned keeps what
    // is above a line.
    Sdf b = meet(ellipse(0, 0.12, 0.92, 0.78), [y = Y(0.12)](float, float v) { return y - v; });
    part(join(b, box(0, 0.9, 0.34, 0.08, 0.05), 0.05f), color);
    // The larger of the two differences is negative just between the two heights, which makes a
    // level strip. Meeting it with the bowl's own ellipse ends the band at the bowl's sides.
    flat(meet(ellipse(0, 0.12, 0.92, 0.78),
              [a = Y(0.3), b2 = Y(0.42)](float, float v) { return std::max(a - v, v - b2); }),
         band);
    shine(-0.55f, 0.38f, 0.14f, 0.07f, 0.6f, 0.55f);
}

// The knob is put at to alone, with its two halves set off to either side of the shaft. The from
// end is left plain, so callers paint the bone first and cover that end with meat. The points must
// differ, since the offset divides by their distance.
void FoodPainter::bone(Pt from, Pt to, float r) {
    float dx = to.x - from.x, dy = to.y - from.y, l = std::hypot(dx, dy);
    float nx = -dy / l * r * 0.95f, ny = dx / l * r * 0.95f;
    Sdf shaft = stroke({from, to}, {r, r});
    Sdf knob = join(circle(to.x + nx, to.y + ny, r * 1.15f), circle(to.x - nx, to.y - ny, r * 1.15f));
    part(join(shaft, knob, 0.04f), hex(0xfbf4e4));
}

// The leaf is a bowed stroke that is widest in the middle and thin at both ends. bend is a share
// of the leaf's length, measured at right angles to it, so mirrored leaves need opposite signs, as
// in the pairs 0.1 and -0.1 of spinach.
void FoodPainter::leaf(Pt base, Pt tip, float width, float bend, Rgba color, bool vein) {
    float dx = tip.x - base.x, dy = tip.y - base.y;
    Pt mid{base.x + dx * 0.5f - dy * bend, base.y + dy * 0.5f + dx * bend};
    // The quarter points take 0.75 of the full bend, which puts the five points on a parabola and
    // keeps the curve smooth.
    Pt q1{base.x + dx * 0.25f - dy * bend * 0.75f, base.y + dy * 0.25f + dx * bend * 0.75f};
    Pt q3{base.x + dx * 0.75f - dy * bend * 0.75f, base.y + dy * 0.75f + dx * bend * 0.75f};
    part(stroke({base, q1, mid, q3, tip}, {0.02f, width * 0.85f, width, width * 0.7f, 0.01f}), color);
    // The vein follows the same points and so bends with the leaf; it stops at q3 because the tip
    // is too narrow for it.
    if (vein) {
        Rgba v = color.lighter(0.35f);
        line(base, q1, 0.05f, v);
        line(q1, mid, 0.045f, v);
        line(mid, q3, 0.035f, v);
    }
}

void FoodPainter::box3d(float x0, float y0, float x1, float y1, float depth, Rgba front) {
    // A block seen from the front and a little above and right: front face, top and right side.
    float d = depth, e = depth * 0.6f;
    // The whole outer contour is painted as one part, which gives the block a single outline. The
    // top and side are then laid on flat, drawn in by about 0.02 where they meet that outline so
    // that it stays visible.
    part(polygon({x0, y1, x1, y1, x1 + e, y1 - d, x1 + e, y0 - d, x0 + e, y0 - d, x0, y0}), front);
    flat(polygon({x0 + 0.03f, y0 - 0.02f, x1, y0 - 0.02f, x1 + e - 0.02f, y0 - d + 0.02f, x0 + e + 0.02f,
                  y0 - d + 0.02f}),
         front.lighter(0.35f));
    flat(polygon({x1 + 0.02f, y0, x1 + e - 0.02f, y0 - d + 0.04f, x1 + e - 0.02f, y1 - d, x1 + 0.02f,
                  y1 - 0.03f}),
         front.darker(0.16f));
    Rgba edge = front.darker(0.45f);
    // The inner edges come last, over the joints of the three faces, which have no outline of
    // their own.
    line({x0, y0}, {x1, y0}, 0.035f, edge);
    line({x1, y0}, {x1, y1}, 0.035f, edge);
    line({x1, y0}, {x1 + e, y0 - d}, 0.03f, edge);
}

void FoodPainter::claw(Pt at, float r, float angle, Rgba color) {
    // A pincer: a round claw with a wedge cut out, opening towards angle.
    float ca = std::cos(angle), sa = std::sin(angle);
    Sdf body = ellipse(at.x, at.y, r, r * 0.8f, angle);
    // The wedge starts just ahead of the centre and runs to 1.6 r, past the rim, so the cut is
    // open at the end. Its far corners lie 0.55 r to one side of the axis and 0.25 r to the other,
    // which leaves one jaw thinner than the other.
    Sdf gap = polygon({at.x + ca * r * 0.1f, at.y + sa * r * 0.1f, at.x + ca * r * 1.6f - sa * r * 0.55f,
                       at.y + sa * r * 1.6f + ca * r * 0.55f, at.x + ca * r * 1.6f + sa * r * 0.25f,
                       at.y + sa * r * 1.6f - ca * r * 0.25f});
    part(cut(body, gap), color);
}

// The offsets are shares of r, so an eye of any size looks the same way, a little down and to the
// right. The iris stays inside the white: its centre is about 0.18 r off and its radius is 0.55 r.
void FoodPainter::eye(Pt at, float r, Rgba iris) {
    part(circle(at.x, at.y, r), kWhite);
    flat(circle(at.x + r * 0.15f, at.y + r * 0.1f, r * 0.55f), iris);
    flat(circle(at.x + r * 0.2f, at.y + r * 0.15f, r * 0.28f), kInk);
    flat(circle(at.x - r * 0.05f, at.y - r * 0.15f, r * 0.14f), kWhite);
}

// ---- the foods

void FoodPainter::egg() {
    // A wide low ellipse blended with a tall narrow one gives the heavier lower end, and the
    // smoothing hides where they meet.
    Sdf s = join(ellipse(0, 0.22f, 0.68f, 0.68f), ellipse(0, -0.1f, 0.52f, 0.82f), 0.25f);
    part(s, hex(0xfbf3e4));
    shine(-0.3f, -0.35f, 0.16f, 0.26f, 0.35f);
}

void FoodPainter::tomato() {
    // Five shallow waves around the tomato's own centre make its lobes.
    part(wavy(ellipse(0, 0.12f, 0.92f, 0.8f), 0.025f, 5, {0, 0.12f}), hex(0xe53935));
    // Stars go straight to the canvas, which works in pixels, so sizes have to be multiplied by r_
    // here; the shape helpers do that themselves.
    c_.star(X(0), Y(-0.62f), r_ * 0.42f, r_ * 0.16f,
            Paint::solid(hex(0x43a047)).line(hex(0x1b5e20), lw_ * 0.8f), 5);
    line({0, -0.62f}, {0.12f, -0.95f}, 0.1f, hex(0x2e7d32));
    shine(-0.45f, -0.18f, 0.22f, 0.12f, -0.7f);
}

void FoodPainter::onion() {
    Sdf bulb = join(circle(0, 0.22f, 0.72f), polygon({-0.32f, -0.2f, 0.32f, -0.2f, 0.04f, -0.88f}), 0.35f);
    part(bulb, hex(0xb65a92));
    Rgba lineCol = hex(0xe7a9cf);
    for (float k : {-0.5f, 0.0f, 0.5f}) {
        std::vector<Pt> pts;
        for (int i = 0; i <= 8; ++i) {
            float t = float(i) / 8;
            // The sine is zero at both ends, so the three lines meet at the neck and at the root
            // and bulge by k between them. The small term in 1 - t leads them to the neck, which
            // leans right.
            pts.push_back({k * std::sin(t * kPi) * 1.1f + 0.03f * (1 - t), -0.7f + t * 1.55f});
        }
        for (size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], 0.045f, lineCol);
    }
    for (float x : {-0.15f, 0.0f, 0.15f}) line({x * 0.6f, 0.9f}, {x * 1.6f, 1.0f}, 0.05f, hex(0xe8d9b0));
    line({0.04f, -0.86f}, {0.16f, -1.0f}, 0.08f, hex(0x8d6e63));
    shine(-0.4f, -0.05f, 0.12f, 0.22f, 0.4f);
}

void FoodPainter::cheese() {
    Sdf s = polygon({-0.92f, -0.05f, 0.9f, -0.62f, 0.9f, 0.62f, -0.92f, 0.62f});
    part(s, hex(0xffc928));
    flat(polygon({-0.86f, -0.04f, 0.86f, -0.58f, 0.86f, -0.14f, -0.86f, 0.06f}), hex(0xffe27a));
    line({-0.9f, 0.07f}, {0.88f, -0.14f}, 0.04f, hex(0xc98a00));
    Rgba hole = hex(0xe0a100);
    // The first row spells out the array type, and the loop takes the type of the other rows from
    // it.
    for (auto [x, y, r] : {std::array<float, 3>{-0.5f, 0.34f, 0.15f},
                           {0.1f, 0.42f, 0.1f},
                           {0.52f, 0.22f, 0.16f},
                           {0.2f, -0.3f, 0.09f},
                           {-0.1f, 0.2f, 0.07f}})
        flat(ellipse(x, y, r, r * 0.8f), hole);
}

void FoodPainter::potato() {
    part(wavy(ellipse(0, 0.05f, 0.9f, 0.64f, -0.35f), 0.035f, 5, {0, 0.05f}), hex(0xd4a261));
    Rgba dot = hex(0x8a5a2b);
    for (auto [x, y] :
         {std::array<float, 2>{-0.45f, 0.15f}, {0.1f, -0.2f}, {0.35f, 0.25f}, {-0.1f, 0.42f}, {0.55f, -0.3f}})
        flat(ellipse(x, y, 0.07f, 0.045f, 0.4f), dot);
    shine(-0.4f, -0.2f, 0.2f, 0.1f, -0.4f, 0.6f);
}

// Two strips, each a thick wavy path with its fat drawn along the same points, so the stripes
// follow the waves.
void FoodPainter::bacon() {
    for (float off : {-0.36f, 0.34f}) {
        std::vector<Pt> pts;
        std::vector<float> radii;
        for (int i = 0; i <= 12; ++i) {
            float t = float(i) / 12, x = -0.72f + t * 1.44f;
            // Three half waves on a path that climbs to the right. The strips lie 0.7 apart and
            // are 0.44 thick, so a gap stays between them.
            pts.push_back({x, off - x * 0.18f + 0.1f * std::sin(t * 3 * kPi)});
            radii.push_back(0.22f);
        }
        part(stroke(pts, radii), hex(0xd9534f));
        std::vector<Pt> fat;
        for (const Pt& p : pts) fat.push_back({p.x, p.y - 0.02f});
        for (size_t i = 1; i < fat.size(); ++i) line(fat[i - 1], fat[i], 0.11f, hex(0xfadcd0));
        for (size_t i = 1; i < pts.size(); ++i)
            line({pts[i - 1].x, pts[i - 1].y + 0.13f}, {pts[i].x, pts[i].y + 0.13f}, 0.05f, hex(0xf5b3a8));
    }
}

void FoodPainter::mushroom() {
    part(box(0.02f, 0.5f, 0.27f, 0.44f, 0.2f), hex(0xf4e6c8));
    // Here v - y keeps what is above the line, which leaves a dome with a flat bottom. The thin
    // ellipse joined next rounds off the sharp rim, and the stem was painted earlier so that the
    // cap covers its top.
    Sdf cap = meet(ellipse(0, 0.05f, 0.95f, 0.82f), [y = Y(0.18f)](float, float v) { return v - y; });
    part(join(cap, ellipse(0, 0.14f, 0.9f, 0.1f), 0.1f), hex(0xb5652e));
    Rgba spot = hex(0xe8b887);
    flat(circle(-0.4f, -0.3f, 0.12f), spot);
    flat(circle(0.25f, -0.45f, 0.1f), spot);
    flat(circle(0.5f, -0.05f, 0.09f), spot);
    shine(-0.5f, -0.45f, 0.18f, 0.09f, -0.7f, 0.6f);
}

void FoodPainter::carrot() {
    Rgba green = hex(0x43a047);
    // The greens start at the crown, where the root is painted over them and hides their ends.
    leaf({0.45f, -0.45f}, {0.55f, -1.0f}, 0.14f, 0.1f, green, false);
    leaf({0.45f, -0.45f}, {0.98f, -0.7f}, 0.14f, -0.1f, green, false);
    leaf({0.45f, -0.45f}, {0.95f, -1.0f}, 0.14f, 0.0f, hex(0x66bb6a), false);
    part(stroke({{0.45f, -0.45f}, {0.0f, 0.1f}, {-0.62f, 0.8f}}, {0.34f, 0.22f, 0.05f}), hex(0xff8f1f));
    Rgba ridge = hex(0xd2691e);
    line({0.3f, -0.15f}, {0.48f, -0.05f}, 0.05f, ridge);
    line({0.0f, 0.0f}, {-0.18f, -0.12f}, 0.05f, ridge);
    line({-0.05f, 0.3f}, {0.1f, 0.38f}, 0.05f, ridge);
    line({-0.35f, 0.45f}, {-0.45f, 0.38f}, 0.04f, ridge);
    shine(0.12f, -0.32f, 0.16f, 0.06f, -0.85f, 0.6f);
}

void FoodPainter::ham() {
    // A glazed leg with its bone, the broad end cut to show the pink meat in its rim of fat.
    bone({0.32f, -0.36f}, {0.66f, -0.7f}, 0.1f);
    // Wide smoothing between a big and a small circle forms the taper from the thigh to the shank,
    // which also covers the plain end of the bone.
    Sdf leg = join(circle(-0.18f, 0.2f, 0.66f), circle(0.3f, -0.28f, 0.26f), 0.45f);
    part(leg, hex(0xd8745a));
    part(ellipse(-0.38f, 0.36f, 0.44f, 0.4f, -0.5f), hex(0xfbeee4));
    part(ellipse(-0.38f, 0.36f, 0.32f, 0.29f, -0.5f), hex(0xf28b8b));
    flat(ellipse(-0.45f, 0.3f, 0.1f, 0.05f, -0.5f), hex(0xf9c4c0));
    shine(0.1f, -0.1f, 0.16f, 0.07f, -0.8f, 0.6f);
}

// The mound goes below the bowl's rim on purpose: bowl is painted last and cuts it off in a clean
// line, so neither shape has to match the other.
void FoodPainter::rice() {
    Sdf mound = join(ellipse(0, 0.1f, 0.82f, 0.32f), ellipse(0, -0.15f, 0.62f, 0.45f), 0.2f);
    part(wavy(mound, 0.03f, 9, {0, 0}), hex(0xfbfbf6));
    Rgba grain = hex(0xd8d6cc);
    for (auto [x, y, a] : {std::array<float, 3>{-0.3f, -0.25f, 0.4f},
                           {0.05f, -0.4f, -0.3f},
                           {0.35f, -0.15f, 0.9f},
                           {-0.5f, 0.02f, -0.6f},
                           {0.0f, -0.08f, 1.2f},
                           {0.5f, 0.05f, 0.2f}})
        flat(ellipse(x, y, 0.09f, 0.045f, a), grain);
    bowl(hex(0x4f86c6), hex(0xcfe3f7));
}

void FoodPainter::chicken() {
    bone({0.28f, -0.28f}, {0.66f, -0.66f}, 0.11f);
    // The round meat narrows into a short neck that runs up the bone, so the bone seems to come
    // out of it.
    Sdf meat = join(ellipse(-0.25f, 0.28f, 0.58f, 0.52f, -0.6f),
                    stroke({{-0.1f, 0.1f}, {0.34f, -0.34f}}, {0.4f, 0.16f}), 0.2f);
    part(meat, hex(0xd9893a));
    flat(ellipse(-0.35f, 0.38f, 0.2f, 0.1f, -0.6f), hex(0xe9a55a));
    shine(-0.45f, 0.0f, 0.2f, 0.09f, -0.8f, 0.65f);
}

void FoodPainter::bellPepper() {
    // Two side lobes, a lower middle lobe and wide shoulders melt into one body; the grooves drawn
    // after it bring the lobes back.
    Sdf body = join(join(circle(-0.4f, 0.2f, 0.5f), circle(0.4f, 0.2f, 0.5f), 0.2f),
                    join(circle(0, 0.38f, 0.52f), ellipse(0, -0.2f, 0.82f, 0.5f), 0.2f), 0.2f);
    part(body, hex(0x3fa34d));
    Rgba groove = hex(0x2a7a36);
    line({-0.18f, -0.2f}, {-0.12f, 0.55f}, 0.05f, groove);
    line({0.2f, -0.2f}, {0.14f, 0.55f}, 0.05f, groove);
    part(ellipse(0, -0.62f, 0.28f, 0.11f), hex(0x2e7d32));
    part(stroke({{0, -0.66f}, {0.05f, -0.85f}, {0.2f, -0.96f}}, {0.08f, 0.07f, 0.06f}), hex(0x558b2f));
    shine(-0.5f, -0.1f, 0.12f, 0.22f, 0.4f);
}

void FoodPainter::corn() {
    float ang = -0.75f, ca = std::cos(ang), sa = std::sin(ang);
    part(ellipse(0.1f, -0.1f, 0.36f, 0.86f, ang), hex(0xffd54f));
    Rgba kernel = hex(0xf2b705);
    // Kernels are laid out on an upright grid and then turned by ang around the cob's centre, so
    // they keep in line with the cob if the angle is changed.
    for (int row = -5; row <= 5; ++row)
        for (int col = -1; col <= 1; ++col) {
            float lx = float(col) * 0.2f + (row % 2 ? 0.1f : 0) * 0, ly = float(row) * 0.14f;
            // Drops the kernels that would lie past the pointed ends, sooner the further they are
            // from the middle column. Row 5 is at 0.70: it passes the limit of 0.72 in the middle
            // but not the 0.56 at 0.2 to the side.
            if (std::fabs(ly) > 0.72f - std::fabs(lx) * 0.8f) continue;
            float x = 0.1f + lx * ca - ly * sa, y = -0.1f + lx * sa + ly * ca;
            flat(ellipse(x, y, 0.07f, 0.05f, ang), kernel);
        }
    Rgba husk = hex(0x7cb342);
    leaf({-0.75f, 0.75f}, {0.1f, 0.2f}, 0.2f, -0.15f, husk, false);
    leaf({-0.75f, 0.75f}, {-0.35f, -0.05f}, 0.2f, 0.15f, hex(0x8bc34a), false);
    shine(0.05f, -0.35f, 0.07f, 0.3f, ang, 0.55f);
}

void FoodPainter::pea() {
    Sdf pod = stroke({{-0.9f, 0.4f}, {-0.45f, 0.3f}, {0.0f, 0.1f}, {0.45f, -0.15f}, {0.9f, -0.45f}},
                     {0.05f, 0.3f, 0.34f, 0.3f, 0.05f});
    part(pod, hex(0x689f38));
    // The open inside is a thinner stroke along nearly the same curve, so a green rim of the pod
    // remains around the peas.
    flat(stroke({{-0.7f, 0.32f}, {-0.35f, 0.22f}, {0.0f, 0.04f}, {0.35f, -0.18f}, {0.7f, -0.4f}},
                {0.06f, 0.22f, 0.25f, 0.22f, 0.06f}),
         hex(0xc5e1a5));
    for (auto [x, y] : {std::array<float, 2>{-0.45f, 0.2f}, {-0.12f, 0.07f}, {0.2f, -0.1f}, {0.5f, -0.28f}}) {
        part(circle(x, y, 0.17f), hex(0x8bc34a));
        shine(x - 0.05f, y - 0.06f, 0.05f, 0.03f, -0.6f, 0.8f);
    }
}

void FoodPainter::beef() {
    Sdf fat = join(ellipse(-0.28f, 0.02f, 0.62f, 0.6f, -0.3f), ellipse(0.3f, 0.12f, 0.6f, 0.5f, 0.2f), 0.3f);
    part(fat, hex(0xfbeee0));
    // The meat repeats the two ellipses of the fat, smaller and set lower, which leaves the rim of
    // fat thick along the top and thin below.
    Sdf meat =
        join(ellipse(-0.22f, 0.1f, 0.52f, 0.5f, -0.3f), ellipse(0.32f, 0.17f, 0.52f, 0.42f, 0.2f), 0.3f);
    part(meat, hex(0xc8352b));
    Rgba marble = hex(0xef8a80);
    line({-0.5f, 0.0f}, {-0.2f, 0.1f}, 0.05f, marble);
    line({-0.2f, 0.1f}, {0.0f, 0.3f}, 0.04f, marble);
    line({0.2f, 0.0f}, {0.5f, 0.1f}, 0.04f, marble);
    line({0.1f, 0.35f}, {0.4f, 0.4f}, 0.04f, marble);
    part(circle(-0.05f, -0.15f, 0.13f), hex(0xfbf4e4));
    shine(-0.55f, -0.25f, 0.16f, 0.07f, -0.7f, 0.6f);
}

void FoodPainter::noodle() {
    Sdf heap = join(ellipse(0, 0.1f, 0.82f, 0.3f), ellipse(-0.1f, -0.08f, 0.55f, 0.3f), 0.2f);
    part(heap, hex(0xf6c453));
    Rgba strand = hex(0xd9a11c);
    for (float y : {-0.15f, 0.0f, 0.12f})
        for (int i = 0; i < 6; ++i) {
            float x0 = -0.7f + float(i) * 0.24f;
            // Each piece ends at the sine of 2i + 2, which is where the next one begins, so six
            // straight lines read as one wavy strand.
            line({x0, y + 0.04f * std::sin(float(i) * 2)},
                 {x0 + 0.24f, y + 0.04f * std::sin(float(i) * 2 + 2)}, 0.035f, strand);
        }
    bowl(hex(0xd84b2a), hex(0xf7d9a8));
    // The chopsticks and the lifted noodle come after the bowl but start above its rim, so they
    // seem to stand in the heap.
    part(stroke({{0.05f, -0.15f}, {0.85f, -0.92f}}, {0.045f, 0.06f}), hex(0x8d5a2b));
    part(stroke({{0.22f, -0.05f}, {0.92f, -0.72f}}, {0.045f, 0.06f}), hex(0xa0693a));
    part(stroke({{0.12f, -0.12f}, {0.1f, -0.45f}, {0.2f, -0.72f}}, {0.05f, 0.05f, 0.05f}), hex(0xf6c453));
}

void FoodPainter::shrimp() {
    Pt ctr{0.0f, 0.05f};
    // The body runs anticlockwise through 4.65 radians, about three quarters of a turn, from the
    // thick head at the right to the thin tail at the bottom.
    float a0 = -0.35f, a1 = -5.0f;
    part(arcStroke(ctr, 0.52f, a0, a1, 0.36f, 0.12f, 20), hex(0xff8a5c));
    // Tail fan at the end of the curl.
    float ex = ctr.x + 0.52f * std::cos(a1), ey = ctr.y + 0.52f * std::sin(a1);
    part(ellipse(ex + 0.15f, ey + 0.12f, 0.2f, 0.1f, 0.6f), hex(0xff7043));
    part(ellipse(ex + 0.2f, ey - 0.05f, 0.2f, 0.1f, -0.3f), hex(0xff7043));
    Rgba seg = hex(0xfff0e0);
    for (int i = 1; i <= 5; ++i) {
        // The same straight change of angle and radius as in arcStroke, so each seam fits the
        // body's thickness at its place. For i = 1 the radius is about 0.32 and the seam runs from
        // 0.26 to 0.78 out from the centre. Dividing by 6.5 rather than 5 stops the seams short of
        // the tail.
        float a = a0 + (a1 - a0) * float(i) / 6.5f, rr = 0.36f + (0.12f - 0.36f) * float(i) / 6.5f;
        float ca = std::cos(a), sa = std::sin(a);
        line({ctr.x + (0.52f - rr * 0.8f) * ca, ctr.y + (0.52f - rr * 0.8f) * sa},
             {ctr.x + (0.52f + rr * 0.8f) * ca, ctr.y + (0.52f + rr * 0.8f) * sa}, 0.045f, seg);
    }
    float hx = ctr.x + 0.52f * std::cos(a0), hy = ctr.y + 0.52f * std::sin(a0);
    flat(circle(hx - 0.02f, hy - 0.12f, 0.07f), kInk);
    line({hx + 0.1f, hy - 0.2f}, {hx + 0.3f, hy - 0.85f}, 0.035f, hex(0xc2452d));
    line({hx + 0.2f, hy - 0.1f}, {hx + 0.5f, hy - 0.6f}, 0.035f, hex(0xc2452d));
}

void FoodPainter::spinach() {
    Rgba stem = hex(0xa5c96a);
    // Three leaves share one base; the middle one is painted last to stand in front, and the red
    // band then hides where they meet.
    leaf({0.0f, 0.9f}, {-0.78f, -0.55f}, 0.3f, 0.1f, hex(0x2e7d32));
    leaf({0.0f, 0.9f}, {0.78f, -0.55f}, 0.3f, -0.1f, hex(0x2e7d32));
    leaf({0.0f, 0.9f}, {0.02f, -0.95f}, 0.34f, 0.04f, hex(0x388e3c));
    part(box(0, 0.62f, 0.2f, 0.08f, 0.04f), hex(0xe0584e));
    line({-0.05f, 0.72f}, {-0.1f, 0.95f}, 0.07f, stem);
    line({0.06f, 0.72f}, {0.1f, 0.95f}, 0.07f, stem);
}

void FoodPainter::sausage() {
    Rgba skin = hex(0xc0502f);
    for (float dy : {-0.3f, 0.3f}) {
        Pt ctr{0, dy + 1.0f};
        // The arc is the top of a circle whose centre lies 1.0 below, so each sausage bows
        // upwards. The angles -2.3 and -0.84 are equally far from straight up, and so are the two
        // tied ends.
        part(arcStroke(ctr, 1.0f, -2.3f, -0.84f, 0.26f, 0.26f, 12), skin);
        // The tied ends, and the shine along the top.
        for (float a : {-2.5f, -0.64f})
            part(circle(ctr.x + 0.98f * std::cos(a), ctr.y + 0.98f * std::sin(a), 0.07f), skin.darker(0.25f));
        flat(arcStroke(ctr, 1.12f, -2.0f, -1.55f, 0.04f, 0.04f, 6), kWhite.withAlpha(0.6f));
    }
}

void FoodPainter::tofu() {
    box3d(-0.78f, -0.25f, 0.5f, 0.78f, 0.5f, hex(0xfbf6e6));
    shine(-0.45f, 0.1f, 0.1f, 0.22f, 0.0f, 0.7f);
}

void FoodPainter::fish() {
    Sdf body = join(ellipse(-0.12f, 0.0f, 0.7f, 0.44f),
                    polygon({0.38f, 0.0f, 0.96f, -0.5f, 0.82f, 0.0f, 0.96f, 0.5f}), 0.12f);
    // The fin goes under the body, which covers its base.
    part(polygon({-0.3f, -0.3f, 0.1f, -0.62f, 0.25f, -0.32f}), hex(0x3f7fbf));
    part(body, hex(0x5c9bd5));
    // The belly uses a slightly smaller ellipse than the body and keeps the part below 0.08, so a
    // rim of the darker back colour stays around it.
    flat(meet(ellipse(-0.12f, 0.0f, 0.62f, 0.36f), [y = Y(0.08f)](float, float v) { return y - v; }),
         hex(0xbfe0f5));
    line({-0.45f, -0.25f}, {-0.38f, 0.0f}, 0.045f, hex(0x2f5f8f));
    line({-0.38f, 0.0f}, {-0.45f, 0.25f}, 0.045f, hex(0x2f5f8f));
    flat(circle(-0.6f, -0.08f, 0.1f), kWhite);
    flat(circle(-0.62f, -0.08f, 0.055f), kInk);
    shine(-0.1f, -0.25f, 0.22f, 0.06f, -0.1f, 0.6f);
}

void FoodPainter::garlic() {
    Sdf bulb =
        join(ellipse(0, 0.25f, 0.78f, 0.62f), polygon({-0.3f, -0.1f, 0.3f, -0.1f, 0.02f, -0.86f}), 0.35f);
    part(bulb, hex(0xf7f1e8));
    Rgba clove = hex(0xcbb8d8);
    for (float k : {-0.55f, -0.2f, 0.2f, 0.55f}) {
        // The four lines start from one point at the neck. The sine stops at 0.9 of a half turn,
        // so they don't close up again at the bottom but end side by side across the root.
        Pt prev{0.02f, -0.6f};
        for (int i = 1; i <= 8; ++i) {
            float t = float(i) / 8;
            Pt p{0.02f + k * std::sin(t * kPi * 0.9f) * 1.15f, -0.6f + t * 1.42f};
            line(prev, p, 0.04f, clove);
            prev = p;
        }
    }
    for (float x : {-0.12f, 0.0f, 0.12f}) line({x, 0.85f}, {x * 1.8f, 0.98f}, 0.05f, hex(0xc9b48a));
    shine(-0.42f, 0.05f, 0.1f, 0.2f, 0.4f);
}

void FoodPainter::butter() {
    part(ellipse(0, 0.62f, 0.96f, 0.3f), hex(0x8fc3ea));
    flat(ellipse(0, 0.58f, 0.74f, 0.18f), hex(0xc9e4f7));
    box3d(-0.7f, -0.05f, 0.38f, 0.56f, 0.45f, hex(0xffe07a));
    shine(-0.4f, 0.18f, 0.14f, 0.06f, 0.0f, 0.7f);
}

void FoodPainter::milk() {
    part(polygon({-0.56f, -0.22f, 0.56f, -0.22f, 0.56f, 0.95f, -0.56f, 0.95f}), hex(0xfafcff));
    // Body, sloping top and ridge are painted from the bottom up, so each outline closes over the
    // part below it.
    part(polygon({-0.56f, -0.2f, 0.56f, -0.2f, 0.32f, -0.68f, -0.32f, -0.68f}), hex(0x7fb6ee));
    part(box(0, -0.8f, 0.34f, 0.12f, 0.03f), hex(0xe6f0fb));
    flat(box(0, 0.42f, 0.5f, 0.3f, 0.06f), hex(0x4a8fdc));
    Sdf drop = join(circle(0, 0.5f, 0.14f), polygon({-0.12f, 0.44f, 0.12f, 0.44f, 0, 0.18f}), 0.04f);
    flat(drop, kWhite);
    shine(-0.38f, 0.05f, 0.06f, 0.2f, 0.0f, 0.9f);
}

void FoodPainter::honey() {
    part(box(0, 0.28f, 0.7f, 0.66f, 0.3f), hex(0xf2a81d));
    part(box(0, -0.5f, 0.62f, 0.2f, 0.08f), hex(0xa86d3c));
    // Honey running down from under the lid.
    flat(join(box(0, -0.26f, 0.58f, 0.08f, 0.06f),
              join(stroke({{-0.3f, -0.26f}, {-0.3f, 0.02f}}, {0.09f, 0.07f}),
                   stroke({{0.25f, -0.26f}, {0.25f, -0.08f}}, {0.08f, 0.06f}))),
         hex(0xffc940));
    // This polygon goes straight to the canvas, so its corners are gathered in pixels, six of them
    // a sixth of a turn apart.
    std::vector<float> hexagon;
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * kPi / 3;
        hexagon.push_back(X(0.05f + 0.24f * std::cos(a)));
        hexagon.push_back(Y(0.42f + 0.24f * std::sin(a)));
    }
    c_.polygon(hexagon, Paint::solid(hex(0xfff1c4)).line(hex(0xc98a00), lw_ * 0.7f));
    shine(-0.45f, 0.15f, 0.08f, 0.3f, 0.0f, 0.7f);
}

void FoodPainter::cabbage() {
    // A pale head wrapped in two darker outer leaves.
    Sdf head = circle(0, 0.04f, 0.88f);
    part(head, hex(0xcfe8a8));
    Rgba vein = hex(0xf1f8e2);
    line({0.0f, -0.1f}, {-0.25f, -0.7f}, 0.045f, vein);
    line({0.0f, -0.1f}, {0.28f, -0.68f}, 0.045f, vein);
    Rgba outer = hex(0x86bf4a);
    // Both outer leaves are cut to the head's own circle, so they wrap it without changing its
    // outline. If the head is moved or resized, these circles have to change with it.
    Sdf left = meet(circle(0, 0.04f, 0.88f), ellipse(-0.62f, 0.42f, 0.62f, 0.92f, 0.55f));
    Sdf right = meet(circle(0, 0.04f, 0.88f), ellipse(0.62f, 0.42f, 0.62f, 0.92f, -0.55f));
    part(left, outer);
    part(right, outer.darker(0.06f));
    Rgba leafVein = hex(0xc5e39a);
    line({-0.1f, 0.85f}, {-0.62f, 0.0f}, 0.05f, leafVein);
    line({-0.35f, 0.45f}, {-0.72f, 0.42f}, 0.035f, leafVein);
    line({0.1f, 0.85f}, {0.62f, 0.0f}, 0.05f, leafVein);
    line({0.35f, 0.45f}, {0.72f, 0.42f}, 0.035f, leafVein);
    shine(-0.35f, -0.5f, 0.18f, 0.08f, -0.6f, 0.6f);
}

void FoodPainter::pork() {
    // A block of pork belly: rind on top, pink meat in layers with white fat down its front.
    float x0 = -0.82f, y0 = -0.12f, x1 = 0.42f, y1 = 0.72f, d = 0.42f, e = d * 0.6f;
    box3d(x0, y0, x1, y1, d, hex(0xee8e93));
    flat(polygon({x0 + 0.03f, y0 - 0.02f, x1, y0 - 0.02f, x1 + e - 0.02f, y0 - d + 0.02f, x0 + e + 0.02f,
                  y0 - d + 0.02f}),
         hex(0xf7d2b0));
    Rgba fat = hex(0xfdeee8);
    for (float y : {0.12f, 0.42f}) {
        // The layer goes round the corner: a level bar on the front, then a slanted strip that
        // climbs along the side. Each stops 0.02 short of the corner so that the dark edge line
        // stays between them. For y 0.12 the strip begins at 0.06 to 0.18 and rises by 0.378.
        flat(box((x0 + x1) / 2, y, (x1 - x0) / 2 - 0.02f, 0.06f, 0.03f), fat);
        flat(polygon({x1 + 0.02f, y - 0.06f, x1 + e - 0.02f, y - 0.06f - d * 0.9f, x1 + e - 0.02f,
                      y + 0.06f - d * 0.9f, x1 + 0.02f, y + 0.06f}),
             fat.darker(0.1f));
    }
    flat(box((x0 + x1) / 2, y0 + 0.03f, (x1 - x0) / 2 - 0.02f, 0.04f, 0.02f), hex(0xe8b48a));
    shine(-0.6f, 0.28f, 0.12f, 0.04f, 0.0f, 0.6f);
}

void FoodPainter::eggplant() {
    part(stroke({{0.45f, -0.55f}, {0.2f, -0.15f}, {-0.15f, 0.3f}, {-0.45f, 0.62f}},
                {0.2f, 0.33f, 0.44f, 0.36f}),
         hex(0x7b3fa0));
    // The cap and stem come after the fruit to sit over its narrow neck.
    Sdf calyx = join(ellipse(0.48f, -0.58f, 0.3f, 0.18f, -0.7f),
                     polygon({0.25f, -0.55f, 0.1f, -0.25f, 0.45f, -0.45f}), 0.05f);
    part(calyx, hex(0x4e9a3a));
    part(stroke({{0.55f, -0.68f}, {0.72f, -0.92f}}, {0.08f, 0.07f}), hex(0x3d7a2e));
    shine(-0.2f, 0.05f, 0.22f, 0.08f, -0.9f, 0.65f);
}

void FoodPainter::pumpkinSeed() {
    struct Seed {
        float x, y, a;
    };
    for (Seed s : {Seed{-0.45f, 0.22f, -0.55f}, Seed{0.45f, 0.27f, 0.55f}, Seed{0.0f, -0.32f, 0.0f}}) {
        float ca = std::cos(s.a), sa = std::sin(s.a);
        // Turns a point given in the seed's own frame by its angle and moves it into place, so one
        // set of numbers serves all three seeds. The shine takes s.a as well, to lie along the
        // seed.
        auto at = [&](float lx, float ly) { return Pt{s.x + lx * ca - ly * sa, s.y + lx * sa + ly * ca}; };
        part(stroke({at(0, -0.55f), at(0, -0.3f), at(0, 0.1f), at(0, 0.4f)}, {0.03f, 0.22f, 0.27f, 0.17f}),
             hex(0xf5ead0));
        flat(stroke({at(0, -0.4f), at(0, -0.2f), at(0, 0.1f), at(0, 0.28f)}, {0.02f, 0.13f, 0.17f, 0.1f}),
             hex(0xe6d3a0));
        shine(at(-0.08f, -0.1f).x, at(-0.08f, -0.1f).y, 0.04f, 0.1f, s.a, 0.8f);
    }
}

void FoodPainter::bean() {
    // The third number just marks the colour: 1 picks the lighter green for the middle pod.
    for (auto [x, a, col] :
         {std::array<float, 3>{-0.45f, 0.35f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.45f, -0.35f, 2.0f}}) {
        float ca = std::cos(a), sa = std::sin(a);
        std::vector<Pt> pts;
        std::vector<float> radii;
        for (int i = 0; i <= 8; ++i) {
            float t = float(i) / 8, ly = -0.9f + t * 1.75f, lx = 0.15f * std::sin(t * kPi);
            // The lean moves x alone and at a fifth of its strength. For the left pod, with a of
            // 0.35, the top lands about 0.06 right of x and the bottom about 0.06 left of it.
            pts.push_back({x + lx * ca - ly * sa * 0.2f, ly});
            // A thin tip that swells quickly and is pinched at the end: about 0.05 at t = 0, 0.14
            // halfway and 0.08 at t = 1. The factor 0.4 applies to the last point alone, as the
            // one before it has t = 0.875.
            radii.push_back(0.03f + 0.12f * std::sin(std::min(1.0f, t * 1.3f) * kPi * 0.5f + 0.2f) *
                                        (t < 0.95f ? 1.0f : 0.4f));
        }
        part(stroke(pts, radii), col == 1.0f ? hex(0x66bb6a) : hex(0x57a85a));
        for (int i = 2; i <= 6; i += 2) shine(pts[i].x - 0.04f, pts[i].y, 0.025f, 0.06f, 0.0f, 0.7f);
    }
}

void FoodPainter::lemon() {
    // The two small circles lie opposite each other through the centre and are blended in as the
    // lemon's pointed ends.
    Sdf body = join(ellipse(0, 0.08f, 0.84f, 0.62f, -0.35f),
                    join(circle(-0.78f, 0.38f, 0.1f), circle(0.78f, -0.22f, 0.1f)), 0.2f);
    leaf({0.72f, -0.28f}, {0.3f, -0.9f}, 0.16f, 0.15f, hex(0x43a047));
    part(body, hex(0xffe14d));
    Rgba pore = hex(0xf2c81f);
    for (auto [x, y] : {std::array<float, 2>{0.2f, 0.35f}, {-0.3f, 0.3f}, {0.45f, 0.05f}, {0.0f, 0.1f}})
        flat(circle(x, y, 0.035f), pore);
    shine(-0.35f, -0.2f, 0.24f, 0.09f, -0.35f);
}

void FoodPainter::crab() {
    Rgba red = hex(0xe84a3c);
    // side mirrors the x values. Legs, arms and claws are painted first, so that the shell covers
    // where they join it.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            float y = 0.2f + float(i) * 0.18f;
            part(stroke({{side * 0.45f, y}, {side * 0.85f, y + 0.1f}, {side * 0.95f, y + 0.35f}},
                        {0.07f, 0.06f, 0.03f}),
                 red.darker(0.1f));
        }
        part(stroke({{side * 0.4f, -0.05f}, {side * 0.62f, -0.45f}}, {0.09f, 0.08f}), red);
        // The claw angles are mirror images too, since 3.14 - 1.2 is 1.94, and both lean in
        // towards the middle.
        claw({side * 0.62f, -0.62f}, 0.28f, side < 0 ? -1.2f : -1.94f, red);
    }
    part(ellipse(0, 0.22f, 0.68f, 0.46f), red);
    for (float side : {-1.0f, 1.0f}) {
        line({side * 0.16f, -0.1f}, {side * 0.2f, -0.3f}, 0.06f, red.darker(0.3f));
        // The iris has the same ink colour as the pupil, so the two merge into a dark bead with
        // one white glint.
        eye({side * 0.2f, -0.36f}, 0.12f, kInk);
    }
    line({-0.18f, 0.35f}, {0.18f, 0.35f}, 0.05f, red.darker(0.35f));
    shine(-0.35f, 0.05f, 0.16f, 0.07f, -0.4f, 0.65f);
}

void FoodPainter::squid() {
    Rgba body = hex(0xf6c1cc);
    for (int i = 0; i < 5; ++i) {
        float x = -0.36f + float(i) * 0.18f;
        std::vector<Pt> pts;
        for (int k = 0; k <= 6; ++k) {
            float t = float(k) / 6;
            // The arms spread as they go down, the outer ones most, as the drift is a share of x:
            // at 0.36 it reaches 0.18 by the tip. Adding i to the sine gives each arm its own
            // sway.
            pts.push_back({x + (x * 0.5f) * t + 0.07f * std::sin(t * 2 * kPi + float(i)), 0.2f + t * 0.75f});
        }
        // Seven radii for the seven points made above; a change to the loop's count needs a change
        // here.
        part(stroke(pts, {0.08f, 0.075f, 0.07f, 0.06f, 0.05f, 0.04f, 0.03f}), body.darker(0.05f));
    }
    Sdf mantle =
        join(polygon({-0.62f, -0.28f, 0.0f, -0.98f, 0.62f, -0.28f}), box(0, 0.0f, 0.36f, 0.32f, 0.3f), 0.15f);
    part(mantle, body);
    flat(circle(-0.16f, 0.12f, 0.075f), kInk);
    flat(circle(0.16f, 0.12f, 0.075f), kInk);
    flat(circle(-0.14f, 0.1f, 0.025f), kWhite);
    flat(circle(0.18f, 0.1f, 0.025f), kWhite);
    shine(-0.15f, -0.45f, 0.06f, 0.16f, 0.35f, 0.75f);
}

void FoodPainter::lettuce() {
    // The outer and inner leaves have 14 and 11 waves, so their frills don't line up.
    part(wavy(circle(0, 0.1f, 0.86f), 0.06f, 14, {0, 0.1f}), hex(0x7cc242));
    part(wavy(ellipse(0.05f, -0.02f, 0.6f, 0.56f), 0.05f, 11, {0.05f, 0}), hex(0xb6e07a));
    Rgba vein = hex(0xe8f5c8);
    line({0.05f, 0.75f}, {0.05f, -0.35f}, 0.06f, vein);
    line({0.05f, 0.25f}, {-0.38f, -0.05f}, 0.04f, vein);
    line({0.05f, 0.25f}, {0.45f, -0.05f}, 0.04f, vein);
    line({0.05f, 0.55f}, {-0.55f, 0.35f}, 0.04f, hex(0xb6e07a));
    line({0.05f, 0.55f}, {0.62f, 0.38f}, 0.04f, hex(0xb6e07a));
}

void FoodPainter::pumpkin() {
    part(stroke({{0.0f, -0.5f}, {0.05f, -0.8f}, {0.22f, -0.95f}}, {0.11f, 0.09f, 0.07f}), hex(0x6d8b3a));
    Rgba orange = hex(0xff8f1f);
    // The side lobes go first and a little darker, and the middle one overlaps both, which gives
    // the pumpkin its ribs.
    part(ellipse(-0.45f, 0.15f, 0.5f, 0.62f), orange.darker(0.05f));
    part(ellipse(0.45f, 0.15f, 0.5f, 0.62f), orange.darker(0.05f));
    part(ellipse(0, 0.15f, 0.42f, 0.68f), orange);
    shine(-0.15f, -0.2f, 0.07f, 0.2f, 0.1f, 0.7f);
    shine(-0.62f, -0.05f, 0.06f, 0.14f, 0.3f, 0.5f);
}

void FoodPainter::batWing() {
    Sdf wing = polygon({-0.85f, -0.7f, 0.1f,   -0.55f, 0.9f,   -0.15f, 0.75f, 0.25f, 0.4f,   0.2f,
                        0.2f,   0.6f,  -0.15f, 0.45f,  -0.35f, 0.85f,  -0.6f, 0.5f,  -0.85f, 0.55f});
    // These circles bite into the lower edge between the finger tips, leaving the curved membrane.
    Sdf scallops =
        join(join(circle(0.58f, 0.42f, 0.22f), circle(0.12f, 0.72f, 0.24f)), circle(-0.5f, 0.86f, 0.24f));
    part(cut(wing, scallops), hex(0x7a58a0));
    Rgba bones = hex(0xb39ad3);
    line({-0.8f, -0.62f}, {0.82f, -0.12f}, 0.06f, bones);
    // The four bones fan out from one shoulder point, which the small claw then covers.
    line({-0.8f, -0.62f}, {0.36f, 0.12f}, 0.05f, bones);
    line({-0.8f, -0.62f}, {-0.22f, 0.38f}, 0.05f, bones);
    line({-0.8f, -0.62f}, {-0.76f, 0.42f}, 0.05f, bones);
    part(polygon({-0.9f, -0.7f, -0.7f, -0.95f, -0.72f, -0.65f}), hex(0xd9cce8));
    shine(-0.2f, -0.42f, 0.2f, 0.05f, 0.3f, 0.45f);
}

void FoodPainter::spiderJelly() {
    part(ellipse(0, 0.78f, 0.92f, 0.2f), hex(0xe9eef2));
    Sdf jelly = join(polygon({-0.72f, 0.75f, 0.72f, 0.75f, 0.5f, -0.3f, -0.5f, -0.3f}),
                     ellipse(0, -0.3f, 0.5f, 0.18f), 0.15f);
    part(wavy(jelly, 0.02f, 8, {0, 0.3f}), hex(0x8fd14f));
    flat(box(0, 0.3f, 0.6f, 0.06f, 0.03f), hex(0xb5e57c));
    // The spider sits on top.
    Rgba ink = hex(0x2b2233);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            // Each leg is two lines that meet at the same knee. The knees lie at heights -0.82,
            // -0.64 and -0.46 and the feet at about -0.55, -0.42 and -0.28, so each foot hangs
            // below its knee. The body comes later and hides where the legs start.
            float a = -0.5f + float(i) * 0.45f;
            line({side * 0.1f, -0.5f}, {side * (0.35f + 0.05f * float(i)), -0.62f + a * 0.4f}, 0.05f, ink);
            line({side * (0.35f + 0.05f * float(i)), -0.62f + a * 0.4f},
                 {side * (0.45f + 0.05f * float(i)), -0.4f + a * 0.3f}, 0.045f, ink);
        }
    part(circle(0, -0.55f, 0.2f), ink.lighter(0.1f));
    flat(circle(-0.07f, -0.58f, 0.05f), kWhite);
    flat(circle(0.07f, -0.58f, 0.05f), kWhite);
    shine(-0.35f, 0.1f, 0.07f, 0.25f, 0.2f, 0.7f);
}

void FoodPainter::witchHerb() {
    part(stroke({{-0.2f, 0.95f}, {-0.05f, 0.3f}, {0.05f, -0.3f}, {0.0f, -0.85f}},
                {0.06f, 0.06f, 0.05f, 0.04f}),
         hex(0x6b4a8a));
    Rgba leafCol = hex(0x8e5cc2);
    // The leaves start from points along the stem, in turn left and right, with the sign of bend
    // changed to match the side.
    leaf({-0.06f, 0.45f}, {-0.82f, 0.2f}, 0.2f, 0.15f, leafCol);
    leaf({-0.02f, 0.2f}, {0.8f, 0.0f}, 0.2f, -0.15f, leafCol.darker(0.1f));
    leaf({0.03f, -0.2f}, {-0.7f, -0.55f}, 0.18f, 0.15f, leafCol.lighter(0.1f));
    leaf({0.04f, -0.4f}, {0.65f, -0.8f}, 0.17f, -0.15f, leafCol);
    leaf({0.0f, -0.6f}, {0.0f, -1.0f}, 0.12f, 0.0f, leafCol.lighter(0.15f));
    Paint sparkle = Paint::solid(hex(0xffe066)).line(hex(0xc98a00), lw_ * 0.5f);
    c_.star(X(0.62f), Y(0.55f), r_ * 0.2f, r_ * 0.07f, sparkle, 4);
    c_.star(X(-0.62f), Y(-0.85f), r_ * 0.14f, r_ * 0.05f, sparkle, 4);
}

void FoodPainter::ghostPepper() {
    // A tapered stroke makes the pepper, and its wide upper end gives room for the face drawn
    // below.
    part(stroke({{-0.2f, -0.45f}, {-0.05f, 0.05f}, {0.2f, 0.5f}, {0.55f, 0.88f}},
                {0.42f, 0.36f, 0.22f, 0.03f}),
         hex(0xf4f1ff));
    part(ellipse(-0.22f, -0.68f, 0.36f, 0.14f, -0.2f), hex(0x5aa845));
    part(stroke({{-0.2f, -0.74f}, {-0.1f, -0.98f}, {0.1f, -1.0f}}, {0.07f, 0.06f, 0.05f}), hex(0x3d7a2e));
    Rgba ink = hex(0x3a3150);
    flat(ellipse(-0.33f, -0.22f, 0.07f, 0.11f), ink);
    flat(ellipse(0.0f, -0.24f, 0.07f, 0.11f), ink);
    flat(ellipse(-0.14f, 0.05f, 0.08f, 0.1f), ink);
    flat(circle(-0.44f, -0.02f, 0.06f), hex(0xffb3c7));
    flat(circle(0.14f, -0.05f, 0.06f), hex(0xffb3c7));
    shine(-0.45f, -0.4f, 0.08f, 0.14f, 0.3f, 0.9f);
}

void FoodPainter::eyeballGrape() {
    part(stroke({{0.05f, -0.6f}, {0.1f, -0.85f}, {0.3f, -0.98f}}, {0.06f, 0.05f, 0.04f}), hex(0x6d4c41));
    leaf({0.1f, -0.78f}, {-0.7f, -0.95f}, 0.16f, -0.15f, hex(0x5aa845));
    Rgba grape = hex(0x7b3fa0);
    struct G {
        float x, y;
        bool eye;
    };
    // The order is from back to front: the lower grapes are only about 0.3 apart with a radius of
    // 0.25, so later ones overlap those before them. Three of the ten are eyes of the same size.
    for (G g : {G{-0.5f, -0.4f, false}, G{0.0f, -0.45f, true}, G{0.5f, -0.4f, false}, G{-0.26f, 0.02f, false},
                G{0.26f, 0.02f, true}, G{-0.58f, 0.1f, false}, G{0.0f, 0.45f, false}, G{-0.3f, 0.44f, true},
                G{0.3f, 0.44f, false}, G{0.0f, 0.74f, false}}) {
        if (g.eye) {
            eye({g.x, g.y}, 0.25f, hex(0xd84b4b));
        } else {
            part(circle(g.x, g.y, 0.25f), grape);
            shine(g.x - 0.09f, g.y - 0.09f, 0.07f, 0.04f, -0.7f, 0.75f);
        }
    }
}

void FoodPainter::catCandy() {
    Rgba wrap = hex(0xff9f43);
    // The twisted ends reach in to 0.4, under the head, which is 0.55 wide to each side and covers
    // their inner edges.
    part(polygon({-0.4f, 0.0f, -0.98f, -0.45f, -0.85f, 0.0f, -0.98f, 0.45f}), wrap);
    part(polygon({0.4f, 0.0f, 0.98f, -0.45f, 0.85f, 0.0f, 0.98f, 0.45f}), wrap);
    Rgba black = hex(0x2e2838);
    Sdf head = join(circle(0, 0.08f, 0.55f),
                    join(polygon({-0.52f, -0.05f, -0.45f, -0.72f, -0.1f, -0.42f}),
                         polygon({0.52f, -0.05f, 0.45f, -0.72f, 0.1f, -0.42f})),
                    0.06f);
    part(head, black);
    flat(polygon({-0.4f, -0.2f, -0.38f, -0.55f, -0.2f, -0.38f}), hex(0xd98cb3));
    flat(polygon({0.4f, -0.2f, 0.38f, -0.55f, 0.2f, -0.38f}), hex(0xd98cb3));
    flat(ellipse(-0.2f, 0.05f, 0.1f, 0.13f), hex(0xffe14d));
    flat(ellipse(0.2f, 0.05f, 0.1f, 0.13f), hex(0xffe14d));
    flat(ellipse(-0.2f, 0.06f, 0.03f, 0.1f), black);
    flat(ellipse(0.2f, 0.06f, 0.03f, 0.1f), black);
    flat(polygon({-0.06f, 0.24f, 0.06f, 0.24f, 0.0f, 0.31f}), hex(0xd98cb3));
    shine(-0.28f, -0.22f, 0.12f, 0.06f, -0.6f, 0.5f);
}

void FoodPainter::moonCheese() {
    // A smaller circle set up and to the right is cut away, leaving a crescent that is heavy at
    // the lower left; this is the kind of shape that draw moves back to the centre.
    Sdf moon = cut(circle(-0.05f, 0.02f, 0.9f), circle(0.42f, -0.3f, 0.72f));
    part(moon, hex(0xffd54f));
    Rgba hole = hex(0xe8b00a);
    for (auto [x, y, r] : {std::array<float, 3>{-0.55f, -0.1f, 0.12f},
                           {-0.3f, 0.45f, 0.14f},
                           {0.25f, 0.62f, 0.1f},
                           {-0.62f, 0.3f, 0.07f},
                           {-0.45f, -0.5f, 0.07f}})
        flat(meet(circle(x, y, r), moon), hole);
    shine(-0.55f, -0.42f, 0.14f, 0.06f, -1.0f, 0.75f);
}

void FoodPainter::skullBread() {
    // The box forms the jaw, blended into the round head.
    Sdf skull = join(circle(0, -0.12f, 0.78f), box(0, 0.52f, 0.46f, 0.34f, 0.16f), 0.2f);
    part(skull, hex(0xdca05c));
    Rgba hollow = hex(0x6b3f1f);
    flat(ellipse(-0.3f, -0.08f, 0.2f, 0.22f), hollow);
    flat(ellipse(0.3f, -0.08f, 0.2f, 0.22f), hollow);
    flat(polygon({-0.09f, 0.35f, 0.09f, 0.35f, 0.0f, 0.18f}), hollow);
    for (float x : {-0.2f, 0.0f, 0.2f}) line({x, 0.55f}, {x, 0.8f}, 0.06f, hex(0xa8692f));
    line({-0.3f, 0.55f}, {0.3f, 0.55f}, 0.05f, hex(0xa8692f));
    flat(ellipse(-0.2f, -0.62f, 0.3f, 0.1f, -0.2f), hex(0xf0c98c));
    shine(-0.45f, -0.52f, 0.12f, 0.06f, -0.6f, 0.55f);
}

void FoodPainter::lamb() {
    // Two chops of a rack: each a rounded eye of meat in its fat, narrowing to a long bare bone.
    for (float dx : {0.32f, -0.14f}) {
        // Within a chop the order is bone, fat, meat, so each covers the inner edge of the one
        // before. The second chop, further left, then lies over the first.
        bone({dx - 0.02f, -0.12f}, {dx + 0.44f, -0.8f}, 0.085f);
        Sdf fat = join(ellipse(dx - 0.3f, 0.4f, 0.46f, 0.4f, -0.5f), circle(dx - 0.02f, -0.02f, 0.14f), 0.3f);
        part(fat, hex(0xfbeee0));
        part(ellipse(dx - 0.34f, 0.44f, 0.32f, 0.27f, -0.5f), hex(0xc9484c));
        flat(ellipse(dx - 0.4f, 0.4f, 0.11f, 0.05f, -0.3f), hex(0xe57b7b));
    }
    shine(-0.7f, 0.22f, 0.09f, 0.05f, -0.6f, 0.6f);
}

void FoodPainter::duck() {
    part(ellipse(0, 0.72f, 0.96f, 0.2f), hex(0xe9eef2));
    for (float side : {-1.0f, 1.0f}) {
        bone({side * 0.45f, -0.3f}, {side * 0.66f, -0.75f}, 0.08f);
        // The angle is multiplied by side as well; mirroring the position alone would turn both
        // legs the same way. The body painted next covers their inner halves.
        part(ellipse(side * 0.4f, -0.12f, 0.22f, 0.3f, side * 0.4f), hex(0xc0612c));
    }
    part(join(ellipse(0, 0.28f, 0.85f, 0.48f), ellipse(0, 0.05f, 0.6f, 0.4f), 0.2f), hex(0xc86a2e));
    flat(ellipse(-0.1f, 0.18f, 0.45f, 0.2f), hex(0xdc8a48));
    shine(-0.4f, 0.0f, 0.22f, 0.08f, -0.3f, 0.7f);
}

void FoodPainter::salmon() {
    // A fillet: orange flesh with its pale curved bands, the silver skin along the bottom.
    float ang = -0.12f;
    Sdf fillet = box(0, 0.02f, 0.9f, 0.5f, 0.28f, ang);
    part(fillet, hex(0xff8a5c));
    float ca = std::cos(ang), sa = std::sin(ang);
    // A half plane like the one in bowl, but tilted by the fillet's own angle, so the skin runs
    // level with the bottom edge. On the middle line x0 it starts at 0.36, and it rises to the
    // right with the fillet.
    flat(
        meet(fillet, [=, y = Y(0.36f), x0 = X(0)](float u, float v) { return (y - v) * ca + (u - x0) * sa; }),
        hex(0xaab3bf));
    Rgba band = hex(0xffd9c7);
    for (float x : {-0.5f, -0.15f, 0.2f, 0.55f})
        flat(meet(fillet, arcStroke({x + 1.0f, 0.1f}, 1.0f, 2.6f, 3.7f, 0.045f, 0.045f, 10)), band);
    shine(-0.45f, -0.28f, 0.2f, 0.05f, ang, 0.6f);
}

void FoodPainter::avocado() {
    Sdf pear = join(circle(0, 0.3f, 0.64f), circle(0, -0.42f, 0.4f), 0.45f);
    part(pear, hex(0x3f7d2a));
    // Skin, flesh and paler centre are the same two circles with smaller radii, 0.64, 0.52 and
    // 0.42 for the lower one, so the rings follow the pear shape.
    flat(join(circle(0, 0.3f, 0.52f), circle(0, -0.42f, 0.28f), 0.4f), hex(0xd7e89a));
    flat(join(circle(0, 0.3f, 0.42f), circle(0, -0.42f, 0.2f), 0.35f), hex(0xeaf2b0));
    part(circle(0, 0.3f, 0.3f), hex(0x9a5a2c));
    shine(-0.1f, 0.2f, 0.08f, 0.05f, -0.6f, 0.8f);
}

void FoodPainter::oyster() {
    part(wavy(ellipse(0.05f, -0.42f, 0.7f, 0.4f, 0.15f), 0.04f, 10, {0.05f, -0.42f}), hex(0x9c8b80));
    // The lower shell overlaps the raised one behind it; the smooth inside and the pearl are then
    // stacked on top.
    part(wavy(ellipse(0, 0.25f, 0.92f, 0.58f), 0.04f, 12, {0, 0.25f}), hex(0xa89a8c));
    part(ellipse(0, 0.18f, 0.68f, 0.4f), hex(0xf6efe4));
    flat(ellipse(0, 0.22f, 0.5f, 0.26f), hex(0xe3d4c2));
    part(circle(0.22f, 0.12f, 0.16f), kWhite);
    shine(0.17f, 0.07f, 0.05f, 0.03f, -0.6f, 0.9f);
    line({-0.7f, 0.55f}, {0.7f, 0.55f}, 0.03f, hex(0x7d6e63));
}

void FoodPainter::seaweed() {
    part(box(0.12f, -0.1f, 0.72f, 0.72f, 0.06f, 0.25f), hex(0x467a44));
    part(box(-0.08f, 0.1f, 0.72f, 0.72f, 0.06f, -0.12f), hex(0x386b3a));
    Rgba tex = hex(0x5f9e58);
    for (float k : {-0.4f, 0.0f, 0.4f})
        line({-0.5f + k * 0.2f, k + 0.1f - 0.06f}, {0.35f + k * 0.2f, k + 0.1f - 0.16f}, 0.04f, tex);
    shine(-0.4f, -0.38f, 0.22f, 0.05f, -0.12f, 0.45f);
}

void FoodPainter::chestnut() {
    Sdf nut =
        join(ellipse(0, 0.22f, 0.8f, 0.66f), polygon({-0.4f, -0.15f, 0.4f, -0.15f, 0.02f, -0.9f}), 0.4f);
    part(nut, hex(0x9c5228));
    // The pale base is a slightly smaller copy of the nut's lower ellipse kept below 0.5, so a
    // brown rim remains around it.
    flat(meet(ellipse(0, 0.22f, 0.72f, 0.58f), [y = Y(0.5f)](float, float v) { return y - v; }),
         hex(0xe8cfa2));
    Rgba dot = hex(0xc9a770);
    for (float x : {-0.3f, 0.0f, 0.3f}) flat(circle(x, 0.66f, 0.04f), dot);
    shine(-0.3f, -0.2f, 0.12f, 0.24f, 0.5f, 0.8f);
}

void FoodPainter::truffle() {
    part(wavy(circle(-0.12f, -0.1f, 0.75f), 0.05f, 9, {-0.12f, -0.1f}), hex(0x5d4037));
    Rgba speck = hex(0x8d6e63);
    for (auto [x, y] : {std::array<float, 2>{-0.5f, -0.3f},
                        {-0.1f, -0.5f},
                        {0.2f, -0.2f},
                        {-0.4f, 0.2f},
                        {0.05f, 0.15f},
                        {-0.6f, -0.0f}})
        flat(circle(x, y, 0.05f), speck);
    // A slice beside it shows the marbled inside.
    part(ellipse(0.52f, 0.55f, 0.42f, 0.34f, -0.3f), hex(0x6d4c41));
    flat(ellipse(0.52f, 0.55f, 0.32f, 0.25f, -0.3f), hex(0xb08a74));
    Rgba vein = hex(0xe8d5c4);
    line({0.3f, 0.5f}, {0.55f, 0.45f}, 0.03f, vein);
    line({0.55f, 0.45f}, {0.7f, 0.62f}, 0.03f, vein);
    line({0.4f, 0.7f}, {0.6f, 0.65f}, 0.03f, vein);
    shine(-0.45f, -0.45f, 0.14f, 0.06f, -0.7f, 0.45f);
}

void FoodPainter::lobster() {
    Rgba red = hex(0xd8392b);
    for (float side : {-1.0f, 1.0f}) {
        // Arms, claws, feelers, legs and the tail fan come before the body stroke, which hides
        // their inner ends.
        part(stroke({{side * 0.15f, -0.2f}, {side * 0.42f, -0.3f}, {side * 0.55f, -0.5f}},
                    {0.07f, 0.07f, 0.07f}),
             red);
        claw({side * 0.56f, -0.7f}, 0.26f, side < 0 ? -1.35f : -1.8f, red);
        line({side * 0.06f, -0.52f}, {side * 0.3f, -1.0f}, 0.03f, red.darker(0.3f));
        for (int i = 0; i < 3; ++i)
            line({side * 0.2f, 0.0f + float(i) * 0.14f}, {side * 0.48f, 0.1f + float(i) * 0.17f}, 0.045f,
                 red.darker(0.2f));
    }
    part(join(polygon({-0.3f, 0.98f, 0.3f, 0.98f, 0.0f, 0.68f}),
              join(circle(-0.22f, 0.88f, 0.14f), circle(0.22f, 0.88f, 0.14f))),
         red.darker(0.05f));
    part(stroke({{0, -0.42f}, {0, 0.1f}, {0, 0.75f}}, {0.24f, 0.24f, 0.15f}), red);
    Rgba seg = hex(0xf28b7f);
    for (float y : {0.22f, 0.38f, 0.54f}) line({-0.17f, y}, {0.17f, y}, 0.04f, seg);
    flat(circle(-0.1f, -0.45f, 0.05f), kInk);
    flat(circle(0.1f, -0.45f, 0.05f), kInk);
    shine(-0.08f, -0.15f, 0.04f, 0.15f, 0.0f, 0.7f);
}

void FoodPainter::mango() {
    leaf({0.4f, -0.55f}, {0.95f, -0.85f}, 0.16f, -0.1f, hex(0x43a047));
    Sdf body = join(ellipse(-0.06f, 0.1f, 0.82f, 0.62f, -0.55f), circle(0.32f, -0.3f, 0.38f), 0.3f);
    part(body, hex(0xffb02e));
    // The blush is limited to the fruit by meet and is partly transparent, so the yellow shows
    // through and no second outline appears.
    flat(meet(ellipse(0.22f, -0.18f, 0.5f, 0.42f, -0.55f), body), hex(0xf57f3a).withAlpha(0.7f));
    part(stroke({{0.42f, -0.55f}, {0.5f, -0.72f}}, {0.05f, 0.05f}), hex(0x6d4c41));
    shine(-0.4f, 0.0f, 0.22f, 0.08f, -0.9f, 0.65f);
}

void FoodPainter::coconut() {
    part(circle(0.28f, -0.28f, 0.62f), hex(0x7a5236));
    Rgba hole = hex(0x4a2f1e);
    flat(circle(0.18f, -0.5f, 0.06f), hole);
    flat(circle(0.4f, -0.5f, 0.06f), hole);
    flat(circle(0.29f, -0.32f, 0.06f), hole);
    // The opened half is painted over the whole nut. Its shell is larger than the white ellipse
    // that follows, which leaves a brown rim around the flesh.
    part(wavy(ellipse(-0.25f, 0.35f, 0.72f, 0.55f), 0.03f, 16, {-0.25f, 0.35f}), hex(0x8b5e3c));
    part(ellipse(-0.25f, 0.3f, 0.58f, 0.42f), hex(0xfbf8f0));
    flat(ellipse(-0.25f, 0.33f, 0.38f, 0.26f), hex(0xeae6da));
    shine(-0.45f, 0.15f, 0.14f, 0.05f, -0.3f, 0.9f);
}

void FoodPainter::strawberry() {
    // The triangle carries the tip and the ellipse the broad shoulders; the smoothing rounds the
    // corners where they meet.
    Sdf berry =
        join(ellipse(0, -0.15f, 0.8f, 0.5f), polygon({-0.72f, -0.1f, 0.72f, -0.1f, 0.0f, 0.92f}), 0.35f);
    part(berry, hex(0xe8323c));
    Rgba seed = hex(0xffe07a);
    for (auto [x, y] : {std::array<float, 2>{-0.45f, -0.1f},
                        {-0.1f, -0.15f},
                        {0.25f, -0.12f},
                        {0.55f, -0.05f},
                        {-0.28f, 0.2f},
                        {0.08f, 0.18f},
                        {0.4f, 0.22f},
                        {-0.1f, 0.48f},
                        {0.22f, 0.48f},
                        {0.05f, 0.72f}})
        flat(ellipse(x, y, 0.035f, 0.055f), seed);
    c_.star(X(0), Y(-0.55f), r_ * 0.55f, r_ * 0.2f,
            Paint::solid(hex(0x4caf50)).line(hex(0x1b5e20), lw_ * 0.8f), 6);
    line({0, -0.6f}, {0.08f, -0.95f}, 0.1f, hex(0x2e7d32));
    shine(-0.45f, -0.2f, 0.14f, 0.07f, -0.6f, 0.7f);
}

void FoodPainter::banana() {
    Rgba yellow = hex(0xffd84a);
    for (float dy : {-0.35f, 0.05f}) {
        // The arc passes through the bottom of its circle, so the banana curves like a smile. This
        // thin stroke runs a little past the thick one at both ends, 2.6 against 2.45 and 0.45
        // against 0.6, and what sticks out forms the tips.
        part(arcStroke({0, dy - 0.55f}, 1.0f, 2.6f, 0.45f, 0.06f, 0.06f, 14), yellow);
        part(arcStroke({0, dy - 0.55f}, 0.98f, 2.45f, 0.6f, 0.2f, 0.2f, 14), yellow);
        flat(arcStroke({0, dy - 0.55f}, 1.1f, 2.2f, 0.9f, 0.03f, 0.03f, 10), hex(0xf2b705));
    }
    part(stroke({{0.82f, -0.55f}, {1.0f, -0.8f}}, {0.08f, 0.06f}), hex(0x8d6e3f));
    flat(circle(-0.88f, 0.02f, 0.06f), hex(0x6d4c2f));
    flat(circle(-0.88f, 0.42f, 0.06f), hex(0x6d4c2f));
}

void FoodPainter::chocolate() {
    float ang = -0.2f;
    part(box(0, -0.05f, 0.62f, 0.86f, 0.08f, ang), hex(0x6b3a1f));
    float ca = std::cos(ang), sa = std::sin(ang);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            // The squares are placed in the bar's own frame and then turned with it. The rows lie
            // at -0.62, -0.20 and 0.22; the wrapper painted later covers from 0 downwards, so the
            // third row ends up beneath it.
            float lx = -0.28f + float(col) * 0.56f, ly = -0.62f + float(row) * 0.42f;
            float x = lx * ca - ly * sa, y = -0.05f + lx * sa + ly * ca;
            flat(box(x, y, 0.22f, 0.16f, 0.04f, ang), hex(0x8a4f2b));
            flat(box(x - 0.03f, y - 0.03f, 0.16f, 0.1f, 0.03f, ang), hex(0x9c5f37));
        }
    // The wrapper over the lower part, with foil at its edge.
    float wy = 0.42f;
    // The centre is the point wy down the bar's axis, turned by ang like the squares, which comes
    // to about 0.08 across and 0.36 down. Using the same angle keeps the wrapper's sides in line
    // with the bar.
    part(box(0.08f * std::sin(-ang) * 0 + -wy * sa, -0.05f + wy * ca + 0.0f, 0.66f, 0.42f, 0.06f, ang),
         hex(0xd93a3a));
    flat(box(-wy * sa, -0.05f + wy * ca - 0.38f, 0.64f, 0.05f, 0.02f, ang), hex(0xe0e4ea));
    flat(box(-(wy + 0.05f) * sa, -0.05f + (wy + 0.05f) * ca, 0.66f, 0.08f, 0.02f, ang), hex(0xffd54f));
}

void FoodPainter::vanilla() {
    Rgba pod = hex(0x5e3a22);
    part(stroke({{-0.85f, 0.8f}, {-0.1f, 0.05f}, {0.55f, -0.75f}}, {0.03f, 0.08f, 0.03f}), pod);
    part(stroke({{-0.6f, 0.92f}, {0.05f, 0.2f}, {0.8f, -0.5f}}, {0.03f, 0.08f, 0.03f}), pod.lighter(0.1f));
    part(stroke({{-0.9f, 0.55f}, {-0.3f, -0.05f}, {0.3f, -0.8f}}, {0.03f, 0.07f, 0.03f}), pod.lighter(0.05f));
    Rgba petal = hex(0xfff3b0);
    Pt f{0.4f, 0.45f};
    for (int i = 0; i < 5; ++i) {
        // The petals are a fifth of a turn apart, starting straight up. Each is turned by its own
        // angle so that its long side points outwards, from 0.02 to 0.50 off the centre, and the
        // yellow disc covers where they meet.
        float a = float(i) * 2 * kPi / 5 - kPi / 2;
        part(ellipse(f.x + 0.26f * std::cos(a), f.y + 0.26f * std::sin(a), 0.24f, 0.13f, a), petal);
    }
    part(circle(f.x, f.y, 0.13f), hex(0xffc928));
}

void FoodPainter::cream() {
    part(polygon({-0.78f, 0.35f, 0.78f, 0.35f, 0.5f, 0.95f, -0.5f, 0.95f}), hex(0x7fc4e8));
    flat(box(0, 0.55f, 0.7f, 0.05f, 0.02f), hex(0xd4eefa));
    Rgba white = hex(0xfffdf8);
    // The layers are painted from the bottom up, each narrower than the last, so each one rests on
    // the one below and the lowest covers the rim of the cup.
    part(ellipse(0, 0.28f, 0.84f, 0.22f), white);
    part(ellipse(0, 0.0f, 0.64f, 0.22f), white);
    part(ellipse(0, -0.28f, 0.44f, 0.2f), white);
    part(join(circle(0, -0.48f, 0.2f), polygon({-0.14f, -0.5f, 0.14f, -0.5f, 0.12f, -0.95f}), 0.1f), white);
    shine(-0.32f, -0.05f, 0.14f, 0.05f, -0.2f, 0.8f);
}

void FoodPainter::mint() {
    Rgba stem = hex(0x4e8f3a);
    line({0.0f, 0.95f}, {0.0f, -0.35f}, 0.08f, stem);
    Rgba fresh = hex(0x4cc26e);
    // The leaves come in mirrored pairs, the lower pair first and darker, so the fresher upper
    // leaves lie over them.
    leaf({0.0f, 0.55f}, {-0.85f, 0.3f}, 0.3f, 0.12f, fresh.darker(0.1f));
    leaf({0.0f, 0.55f}, {0.85f, 0.3f}, 0.3f, -0.12f, fresh.darker(0.1f));
    leaf({0.0f, 0.05f}, {-0.72f, -0.3f}, 0.27f, 0.12f, fresh);
    leaf({0.0f, 0.05f}, {0.72f, -0.3f}, 0.27f, -0.12f, fresh);
    leaf({0.0f, -0.3f}, {0.0f, -0.98f}, 0.24f, 0.0f, fresh.lighter(0.1f));
}

} // namespace assetgen
