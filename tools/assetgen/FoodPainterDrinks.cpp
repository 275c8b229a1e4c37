// The drinks and snacks the shop sells, drawn in the ingredients' style.
#include "tools/assetgen/FoodPainter.h"
#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kWhite{1, 1, 1, 1};
const Rgba kGlass = Rgba::hex(0xe4f3fb);

Rgba hex(uint32_t rgb) {
    return Rgba::hex(rgb);
}

} // namespace

// ---- shared forms

void FoodPainter::glass(float top, float bottom, float wTop, float wBottom, float level, Rgba drink) {
    // Linear interpolation of the half-width between rim and base, so top and bottom must differ.
    // For lemonade, level -0.3 in a glass running from -0.5 to 0.92 gives 0.56 - 0.12 * 0.2 /
    // 1.42, about 0.543.
    auto width = [=](float y) { return wTop + (wBottom - wTop) * (y - top) / (bottom - top); };
    part(polygon({-wTop, top, wTop, top, wBottom, bottom, -wBottom, bottom}), kGlass);
    // The inset leaves a rim of glass visible around the drink. With the lemonade numbers the
    // drink is 0.463 wide on each side at its surface and 0.36 at its foot, so its sides follow
    // the taper of the glass.
    float in = 0.08f, wl = width(level) - in, wb = wBottom - in;
    part(polygon({-wl, level, wl, level, wb, bottom - in, -wb, bottom - in}), drink);
    flat(ellipse(0, level, wl, 0.06f), drink.lighter(0.3f));
    flat(polygon({-wTop + 0.1f, top + 0.08f, -wTop + 0.2f, top + 0.08f, -wBottom + 0.2f, bottom - 0.15f,
                  -wBottom + 0.12f, bottom - 0.15f}),
         kWhite.withAlpha(0.55f));
}

// The stroke takes one radius per point, and equal radii keep the straw even. Nothing clips it at
// the drink's surface, so the caller chooses how deep it reaches and, by call order, what it
// covers.
void FoodPainter::straw(Pt from, Pt to, Rgba color) {
    part(stroke({from, to}, {0.055f, 0.055f}), color);
}

void FoodPainter::iceCube(float x, float y, float angle) {
    part(box(x, y, 0.15f, 0.15f, 0.05f, angle), hex(0xf2fbff));
    // The highlight turns with the cube's angle, but its offset does not, so it stays up and to
    // the left of the centre however the cube is tilted.
    shine(x - 0.04f, y - 0.05f, 0.05f, 0.03f, angle, 0.9f);
}

// Three discs of shrinking radius make the rind, the pale pith and the flesh, so they have to be
// painted from largest to smallest. At r = 0.3 they measure 0.3, 0.24 and 0.21.
void FoodPainter::citrusSlice(Pt at, float r, Rgba rind, Rgba flesh) {
    part(circle(at.x, at.y, r), rind);
    flat(circle(at.x, at.y, r * 0.8f), hex(0xfffbe6));
    flat(circle(at.x, at.y, r * 0.7f), flesh);
    for (int i = 0; i < 6; ++i) {
        // Spokes stand 60 degrees apart and end at the flesh's edge, dividing it into six
        // segments. For i = 1 the end lies at 0.35r across and about 0.61r down from the centre.
        // Their width is fixed and does not scale with r.
        float a = float(i) * kPi / 3;
        line(at, {at.x + r * 0.7f * std::cos(a), at.y + r * 0.7f * std::sin(a)}, 0.03f, hex(0xfffbe6));
    }
}

void FoodPainter::mug(Rgba body, Rgba drink) {
    // The handle is a full ring centred on x = 0.5, exactly the body's right edge (-0.12 + 0.62).
    // Painting the body next hides the ring's left half. The body sits left of centre to leave
    // room for the handle.
    part(cut(circle(0.5f, 0.2f, 0.34f), circle(0.5f, 0.2f, 0.17f)), body);
    part(box(-0.12f, 0.25f, 0.62f, 0.62f, 0.18f), body);
    part(ellipse(-0.12f, -0.36f, 0.62f, 0.16f), body.lighter(0.15f));
    flat(ellipse(-0.12f, -0.34f, 0.5f, 0.11f), drink);
    shine(-0.55f, 0.1f, 0.06f, 0.25f, 0.0f, 0.6f);
}

void FoodPainter::steam(float x, float y) {
    for (int i = 0; i < 2; ++i) {
        // Two wisps, 0.15 either side of x, each rising 0.4 above y while swaying and thinning to
        // a point. Four points need four radii here.
        float sx = x + float(i) * 0.3f - 0.15f;
        flat(stroke({{sx, y}, {sx + 0.08f, y - 0.12f}, {sx - 0.04f, y - 0.26f}, {sx + 0.05f, y - 0.4f}},
                    {0.04f, 0.045f, 0.04f, 0.02f}),
             kWhite.withAlpha(0.85f));
    }
}

// ---- drinks

void FoodPainter::lemonade() {
    glass(-0.5f, 0.92f, 0.56f, 0.44f, -0.3f, hex(0xfff17a));
    iceCube(-0.15f, -0.1f, 0.3f);
    iceCube(0.18f, 0.2f, -0.2f);
    straw({0.05f, 0.3f}, {0.32f, -0.95f}, hex(0xf06292));
    citrusSlice({-0.5f, -0.55f}, 0.3f, hex(0xf2c200), hex(0xffe94d));
}

void FoodPainter::orangeJuice() {
    glass(-0.3f, 0.92f, 0.62f, 0.52f, -0.15f, hex(0xffa21f));
    straw({-0.1f, 0.3f}, {-0.35f, -0.92f}, hex(0x4caf50));
    citrusSlice({0.45f, -0.42f}, 0.38f, hex(0xf57c00), hex(0xffa726));
}

void FoodPainter::icedTea() {
    glass(-0.62f, 0.92f, 0.5f, 0.42f, -0.45f, hex(0xc8742a));
    // This cube's centre is only 0.13 below the tea's surface at -0.45, less than its half-size of
    // 0.15, so it breaks the surface while the other two float lower.
    iceCube(-0.12f, -0.32f, 0.4f);
    iceCube(0.15f, -0.05f, -0.3f);
    iceCube(-0.1f, 0.3f, 0.1f);
    leaf({0.3f, -0.6f}, {0.75f, -0.92f}, 0.16f, 0.1f, hex(0x4cc26e));
    leaf({0.3f, -0.6f}, {0.8f, -0.45f}, 0.14f, -0.1f, hex(0x3aa85a));
}

void FoodPainter::cola() {
    // The bottle is one vertical stroke whose radius changes at each point: narrow neck, shoulder
    // at 0.36, waist at 0.28, then wide again at 0.38. The two lists must stay the same length.
    // The shape is kept in a variable because the label is clipped to it.
    Sdf bottle = stroke({{0, -0.86f}, {0, -0.55f}, {0, -0.15f}, {0, 0.2f}, {0, 0.55f}, {0, 0.84f}},
                        {0.13f, 0.15f, 0.36f, 0.28f, 0.38f, 0.34f});
    part(bottle, hex(0x6b3420));
    // The box is far wider than the bottle, so the bottle's own outline shapes the label's ends;
    // the box just sets its height, from 0.12 to 0.44.
    flat(meet(bottle, box(0, 0.28f, 1, 0.16f, 0)), hex(0xe53935));
    flat(
        stroke({{-0.35f, 0.3f}, {-0.1f, 0.22f}, {0.1f, 0.34f}, {0.35f, 0.26f}}, {0.03f, 0.03f, 0.03f, 0.03f}),
        kWhite);
    part(box(0, -0.88f, 0.17f, 0.08f, 0.03f), hex(0xe53935));
    shine(-0.2f, -0.2f, 0.05f, 0.2f, 0.0f, 0.6f);
    shine(-0.24f, 0.62f, 0.05f, 0.14f, 0.0f, 0.5f);
}

void FoodPainter::milkTea() {
    mug(hex(0x6fa8dc), hex(0xc99a6b));
    // The tea bag's string and tag hanging over the rim.
    line({0.15f, -0.38f}, {0.3f, 0.0f}, 0.025f, kWhite);
    // The tag's top edge is at -0.01, just over the string's lower end at 0.0, so painting it
    // after the string hides the join.
    part(box(0.32f, 0.12f, 0.12f, 0.13f, 0.02f), hex(0xffe08a));
}

void FoodPainter::coffee() {
    part(ellipse(0, 0.72f, 0.92f, 0.2f), kWhite);
    part(cut(circle(0.6f, 0.22f, 0.26f), circle(0.6f, 0.22f, 0.12f)), kWhite);
    // Intersecting the ellipse with a half-plane keeps its lower half. Distance functions work in
    // pixels and are negative inside, so the cut height goes through Y() first; a point 10 pixels
    // below the line gives -10 and is kept. The rim ellipse painted next has the same centre and
    // half-width, so it closes the cut exactly.
    Sdf cup = meet(ellipse(0, -0.05f, 0.66f, 0.75f), [y = Y(-0.05f)](float, float v) { return y - v; });
    part(cup, hex(0xfafafa));
    part(ellipse(0, -0.05f, 0.66f, 0.16f), hex(0xf0f0f0));
    flat(ellipse(0, -0.04f, 0.55f, 0.11f), hex(0x5d3420));
    steam(0.0f, -0.3f);
    shine(-0.42f, 0.25f, 0.07f, 0.16f, 0.3f, 0.7f);
}

void FoodPainter::cocoa() {
    mug(hex(0xd84343), hex(0x7a4326));
    part(box(-0.3f, -0.42f, 0.13f, 0.1f, 0.04f, 0.3f), hex(0xfff4f8));
    part(box(0.02f, -0.4f, 0.13f, 0.1f, 0.04f, -0.2f), hex(0xffd2e1));
    part(box(0.2f, -0.47f, 0.11f, 0.09f, 0.04f, 0.5f), hex(0xfff4f8));
    // Centre and half-width repeat those of the body in mug(), so the stripe runs from edge to
    // edge. Changing the mug's width means changing this too.
    flat(box(-0.12f, 0.35f, 0.62f, 0.07f, 0.02f), hex(0xffffff).withAlpha(0.8f));
}

void FoodPainter::melonSoda() {
    glass(-0.25f, 0.92f, 0.5f, 0.4f, -0.15f, hex(0x6fdc5a));
    // Each bubble climbs 0.18 and drifts right by 0.08, with odd ones pushed a further 0.12, which
    // makes a zigzag: (-0.15, 0.55), (0.05, 0.37), (0.01, 0.19), (0.21, 0.01). The last stays
    // below the drink's surface at -0.15.
    for (int i = 0; i < 4; ++i)
        flat(circle(-0.15f + 0.12f * float(i % 2) + 0.08f * float(i), 0.55f - 0.18f * float(i), 0.045f),
             kWhite.withAlpha(0.85f));
    part(join(circle(0, -0.38f, 0.4f), box(0, -0.2f, 0.48f, 0.06f, 0.05f), 0.06f), hex(0xfffbef));
    part(circle(0.12f, -0.82f, 0.14f), hex(0xe0202d));
    line({0.14f, -0.94f}, {0.3f, -0.98f}, 0.03f, hex(0x5d7a2a));
    straw({-0.25f, 0.1f}, {-0.58f, -0.9f}, hex(0xf06292));
}

void FoodPainter::appleJuice() {
    box3d(-0.62f, -0.42f, 0.3f, 0.92f, 0.36f, hex(0xffd65a));
    straw({0.2f, -0.7f}, {0.42f, -0.98f}, hex(0x90caf9));
    // The two circles are placed evenly about x = -0.16, the middle of the carton's front face,
    // and the smooth join rounds the notch between them.
    Sdf apple = join(circle(-0.26f, 0.3f, 0.24f), circle(-0.06f, 0.3f, 0.24f), 0.1f);
    part(apple, hex(0xe53935));
    line({-0.16f, 0.1f}, {-0.12f, -0.04f}, 0.04f, hex(0x6d4c41));
    part(ellipse(0.0f, -0.02f, 0.12f, 0.06f, -0.4f), hex(0x43a047));
    shine(-0.3f, 0.22f, 0.06f, 0.04f, -0.5f, 0.8f);
}

void FoodPainter::greenTea() {
    Sdf cup = join(box(0, 0.25f, 0.56f, 0.66f, 0.22f), ellipse(0, -0.38f, 0.6f, 0.14f));
    part(cup, hex(0x8d9b7a));
    flat(box(0, 0.2f, 0.56f, 0.05f, 0.02f), hex(0x5d6b4a));
    part(ellipse(0, -0.38f, 0.6f, 0.14f), hex(0xb7c4a3));
    flat(ellipse(0, -0.37f, 0.5f, 0.1f), hex(0x9ccc65));
    steam(0.0f, -0.6f);
    leaf({0.35f, 0.72f}, {0.85f, 0.45f}, 0.16f, 0.12f, hex(0x43a047));
    shine(-0.38f, 0.1f, 0.06f, 0.22f, 0.0f, 0.6f);
}

void FoodPainter::mangoJuice() {
    glass(-0.55f, 0.92f, 0.5f, 0.42f, -0.38f, hex(0xffb52e));
    straw({0.0f, 0.2f}, {-0.28f, -0.95f}, hex(0xfff176));
    // A mango cheek cut into cubes, sat on the rim.
    Sdf cheek = ellipse(0.5f, -0.6f, 0.34f, 0.26f, -0.3f);
    part(cheek, hex(0xffa000));
    // Three slanted lines cross three flatter ones to form the cubes. They are not clipped to the
    // cheek, so moving or resizing it means adjusting these coordinates as well.
    for (int i = -1; i <= 1; ++i) {
        line({0.5f + 0.14f * float(i) - 0.1f, -0.78f}, {0.5f + 0.14f * float(i) + 0.1f, -0.42f}, 0.025f,
             hex(0xe65100));
        line({0.24f, -0.6f + 0.12f * float(i)}, {0.76f, -0.66f + 0.12f * float(i)}, 0.025f, hex(0xe65100));
    }
}

void FoodPainter::berryShake() {
    // A flared shake glass on a stem, pink, cream on top with berries.
    part(box(0, 0.88f, 0.38f, 0.07f, 0.05f), kGlass);
    part(box(0, 0.7f, 0.07f, 0.16f, 0.03f), kGlass);
    // This local hides the member function bowl() for the rest of the method. The stem is painted
    // earlier and reaches up to 0.54, so the bowl's foot at 0.56 covers its top end.
    Sdf bowl = polygon({-0.56f, -0.3f, 0.56f, -0.3f, 0.22f, 0.56f, -0.22f, 0.56f});
    part(bowl, kGlass);
    part(polygon({-0.48f, -0.25f, 0.48f, -0.25f, 0.17f, 0.5f, -0.17f, 0.5f}), hex(0xf06bab));
    straw({0.1f, 0.0f}, {0.45f, -0.95f}, hex(0x81d4fa));
    part(join(ellipse(0, -0.35f, 0.56f, 0.14f), circle(0, -0.5f, 0.3f), 0.12f), hex(0xfffbf5));
    part(circle(-0.18f, -0.68f, 0.14f), hex(0x5c6bc0));
    part(join(circle(0.08f, -0.72f, 0.15f), polygon({-0.06f, -0.7f, 0.22f, -0.7f, 0.08f, -0.98f}), 0.05f),
         hex(0xe53945));
    flat(circle(0.12f, -0.82f, 0.03f), hex(0xfff59d));
}

void FoodPainter::coconutWater() {
    part(circle(0, 0.22f, 0.72f), hex(0x7cb342));
    Sdf top = ellipse(0, -0.3f, 0.42f, 0.16f);
    part(top, hex(0xfffbe8));
    flat(ellipse(0, -0.28f, 0.16f, 0.06f), hex(0xdcedc8));
    straw({0.02f, -0.28f}, {0.3f, -0.95f}, hex(0xff7043));
    // A paper umbrella.
    line({-0.2f, -0.3f}, {-0.45f, -0.72f}, 0.03f, hex(0x8d6e63));
    // The sign is the reverse of the coffee cup's: v - y is negative above the line, so the upper
    // part of the circle remains as the canopy.
    part(meet(circle(-0.5f, -0.7f, 0.34f), [y = Y(-0.72f)](float, float v) { return v - y; }), hex(0xf48fb1));
    shine(-0.42f, 0.1f, 0.1f, 0.2f, 0.5f, 0.6f);
}

void FoodPainter::peachTea() {
    glass(-0.6f, 0.92f, 0.46f, 0.4f, -0.42f, hex(0xf7a26b));
    iceCube(-0.1f, -0.25f, 0.3f);
    // A peach in front of the glass.
    Sdf peach = join(circle(0.36f, 0.48f, 0.36f), circle(0.5f, 0.5f, 0.34f), 0.1f);
    part(peach, hex(0xffab7a));
    flat(circle(0.55f, 0.45f, 0.24f), hex(0xff8a70));
    line({0.42f, 0.18f}, {0.4f, 0.5f}, 0.025f, hex(0xd9704f));
    leaf({0.42f, 0.14f}, {0.82f, 0.0f}, 0.13f, -0.1f, hex(0x66bb6a), false);
    shine(0.25f, 0.35f, 0.08f, 0.05f, -0.5f, 0.7f);
}

void FoodPainter::latte() {
    // A tall glass in layers: milk, coffee, foam, with a heart drawn in the foam.
    Sdf g = box(0, 0.18f, 0.44f, 0.76f, 0.1f);
    part(g, kGlass);
    // The layers overlap slightly so no glass shows between them: milk starts at 0.14, coffee ends
    // at 0.18, and foam reaches 0.01 into the coffee. The order matters, since each layer covers
    // the upper edge of the one below.
    flat(box(0, 0.5f, 0.36f, 0.36f, 0.06f), hex(0xfdf7ee));
    flat(box(0, 0.0f, 0.36f, 0.18f, 0.0f), hex(0xa0663c));
    flat(box(0, -0.35f, 0.36f, 0.18f, 0.02f), hex(0xf3e3cc));
    part(ellipse(0, -0.55f, 0.44f, 0.12f), hex(0xf6e9d6));
    // Two touching circles form the heart's lobes and the triangle below them its point, both flat
    // so no outline splits the shape.
    flat(join(circle(-0.06f, -0.57f, 0.06f), circle(0.06f, -0.57f, 0.06f)), hex(0xa0663c));
    flat(polygon({-0.11f, -0.55f, 0.11f, -0.55f, 0.0f, -0.47f}), hex(0xa0663c));
    part(cut(box(0.5f, 0.12f, 0.16f, 0.3f, 0.14f), box(0.46f, 0.12f, 0.06f, 0.18f, 0.05f)), kGlass);
    shine(-0.3f, 0.25f, 0.05f, 0.4f, 0.0f, 0.6f);
}

void FoodPainter::bubbleTea() {
    Sdf cup = polygon({-0.52f, -0.36f, 0.52f, -0.36f, 0.4f, 0.92f, -0.4f, 0.92f});
    part(cup, kGlass);
    part(polygon({-0.45f, -0.2f, 0.45f, -0.2f, 0.35f, 0.85f, -0.35f, 0.85f}), hex(0xd9ac82));
    for (int i = 0; i < 9; ++i) {
        // Five pearls lie in the lower row and four in the upper, shifted by half a step to sit
        // over the gaps. For i = 4, x is 0.26 at height 0.7; for i = 5, x is -0.195 at 0.55.
        float x = -0.26f + 0.13f * float(i % 5) + (i >= 5 ? 0.065f : 0.0f), y = i >= 5 ? 0.55f : 0.7f;
        part(circle(x, y, 0.07f), hex(0x3e2418));
    }
    part(meet(ellipse(0, -0.36f, 0.56f, 0.32f), [y = Y(-0.36f)](float, float v) { return v - y; }),
         hex(0xf7fbff));
    // The flat rim is painted after the dome and straddles its cut edge, covering the seam between
    // lid and cup.
    part(box(0, -0.36f, 0.6f, 0.05f, 0.03f), hex(0xf7fbff));
    straw({0.05f, -0.6f}, {0.25f, -0.97f}, hex(0xff5a8a));
    part(stroke({{0.05f, -0.6f}, {0.25f, -0.97f}}, {0.08f, 0.08f}), hex(0xff5a8a));
    shine(-0.32f, 0.2f, 0.05f, 0.3f, 0.1f, 0.6f);
}

void FoodPainter::rainbowPunch() {
    float top = -0.45f, bottom = 0.92f;
    part(polygon({-0.56f, top, 0.56f, top, 0.44f, bottom, -0.44f, bottom}), kGlass);
    const uint32_t bands[] = {0xef5350, 0xffa726, 0xffee58, 0x66bb6a, 0x42a5f5, 0xab47bc};
    // Six equal bands fill the drink: (0.92 - 0.08 + 0.3) / 6 = 0.19 each, so the first spans -0.3
    // to -0.11 and the last ends at 0.84, the foot of the inner shape.
    float y0 = -0.3f, step = (bottom - 0.08f - y0) / 6;
    Sdf inner = polygon({-0.48f, y0, 0.48f, y0, 0.37f, bottom - 0.08f, -0.37f, bottom - 0.08f});
    for (int i = 0; i < 6; ++i) {
        float a = y0 + step * float(i), b = a + step;
        // The larger of the two differences is negative only between a and b, which selects a
        // horizontal strip; meeting it with the inner shape gives the strip tapered ends. The
        // captured a and b are pixels, unlike the loop's own a and b in unit coordinates.
        flat(meet(inner, [a = Y(a), b = Y(b)](float, float v) { return std::max(a - v, v - b); }),
             hex(bands[i]));
    }
    straw({-0.1f, 0.2f}, {-0.4f, -0.95f}, kWhite);
    line({0.15f, -0.3f}, {0.4f, -0.7f}, 0.03f, hex(0x8d6e63));
    part(meet(circle(0.45f, -0.7f, 0.3f), [y = Y(-0.72f)](float, float v) { return v - y; }), hex(0x4dd0e1));
    flat(polygon({0.45f, -0.98f, 0.3f, -0.72f, 0.6f, -0.72f}), hex(0xfff176));
}

// ---- snacks

void FoodPainter::cookie() {
    part(wavy(circle(0, 0, 0.86f), 0.025f, 9, {0, 0}), hex(0xd9a05b));
    flat(circle(-0.04f, -0.04f, 0.72f), hex(0xe4b06c));
    const float chips[][2] = {{-0.4f, -0.3f},  {0.25f, -0.45f}, {0.0f, 0.05f}, {0.45f, 0.15f},
                              {-0.35f, 0.35f}, {0.15f, 0.5f},   {-0.1f, -0.6f}};
    // The chip's x also serves as its tilt in radians, so the chips lie at varied angles without
    // another column. Moving a chip sideways therefore turns it too.
    for (const auto& p : chips) part(ellipse(p[0], p[1], 0.11f, 0.09f, p[0]), hex(0x5a3320));
    shine(-0.45f, -0.55f, 0.14f, 0.06f, -0.7f, 0.5f);
}

void FoodPainter::donut() {
    part(cut(circle(0, 0.05f, 0.88f), circle(0, 0.05f, 0.28f)), hex(0xe0a15a));
    // The icing's hole shares the dough's centre but is wider, 0.38 against 0.28, leaving a ring
    // of dough visible around it. Its outer edge is centred a little higher, so more dough shows
    // at the bottom.
    Sdf icing = cut(wavy(circle(0, 0.0f, 0.74f), 0.05f, 7, {0, 0}), circle(0, 0.05f, 0.38f));
    part(icing, hex(0xf78fb8));
    const uint32_t cols[] = {0xfff176, 0x81d4fa, 0xffffff, 0xa5d6a7};
    for (int i = 0; i < 10; ++i) {
        // Sprinkles sit 36 degrees apart, alternating between radii 0.6 and 0.52 so they stay on
        // the icing. Adding i to the angle turns each one differently yet repeatably: i = 1 lands
        // near (0.31, 0.42), pointing along 1.93 radians.
        float a = float(i) * 2 * kPi / 10 + 0.3f, rr = i % 2 ? 0.52f : 0.6f;
        float x = rr * std::cos(a), y = rr * std::sin(a);
        line({x - 0.05f * std::cos(a + float(i)), y - 0.05f * std::sin(a + float(i))},
             {x + 0.05f * std::cos(a + float(i)), y + 0.05f * std::sin(a + float(i))}, 0.05f,
             hex(cols[i % 4]));
    }
    shine(-0.45f, -0.45f, 0.14f, 0.06f, -0.7f, 0.7f);
}

void FoodPainter::pudding() {
    part(ellipse(0, 0.72f, 0.94f, 0.2f), hex(0xf2f6fa));
    Sdf flan = polygon({-0.42f, -0.45f, 0.42f, -0.45f, 0.66f, 0.66f, -0.66f, 0.66f});
    part(flan, hex(0xffd866));
    // The caramel top and its two drips are joined before painting, so a single outline runs round
    // the whole shape instead of crossing where the drips begin.
    part(join(ellipse(0, -0.45f, 0.42f, 0.12f),
              join(stroke({{-0.2f, -0.45f}, {-0.22f, -0.1f}}, {0.08f, 0.06f}),
                   stroke({{0.22f, -0.45f}, {0.24f, -0.2f}}, {0.07f, 0.05f}))),
         hex(0x9a4e1c));
    part(circle(0.05f, -0.68f, 0.13f), hex(0xe0202d));
    shine(-0.4f, 0.1f, 0.06f, 0.26f, 0.25f, 0.6f);
}

void FoodPainter::macaron() {
    // Painted from the bottom up: the filling covers the lower shell's top, then the upper shell
    // covers the filling's middle, leaving it visible mainly towards the sides. All heights are
    // relative to y, so one call places a whole macaron.
    auto one = [&](float y, Rgba shell, Rgba fill) {
        part(ellipse(0, y + 0.18f, 0.72f, 0.2f), shell);
        part(box(0, y, 0.66f, 0.07f, 0.06f), fill);
        part(ellipse(0, y - 0.16f, 0.72f, 0.22f), shell);
        shine(-0.35f, y - 0.24f, 0.16f, 0.05f, 0.0f, 0.6f);
    };
    one(0.5f, hex(0x9ed99a), hex(0xfffbf0));
    one(-0.32f, hex(0xf59ab8), hex(0xfff1f5));
}

void FoodPainter::cupcake() {
    Sdf cup = polygon({-0.56f, 0.1f, 0.56f, 0.1f, 0.4f, 0.92f, -0.4f, 0.92f});
    part(cup, hex(0x64b5f6));
    // The pleats converge with the cup's taper: the outermost run from 0.4 at the top to 0.3 at
    // the foot.
    for (int i = -2; i <= 2; ++i)
        line({0.2f * float(i), 0.16f}, {0.15f * float(i), 0.86f}, 0.03f, hex(0x3d8fd6));
    Rgba frost = hex(0xf8bbd0);
    // Each tier is narrower and higher than the last, and painting upwards lets it overlap the one
    // beneath.
    part(ellipse(0, 0.05f, 0.68f, 0.2f), frost);
    part(ellipse(0, -0.18f, 0.52f, 0.2f), frost);
    part(ellipse(0, -0.4f, 0.34f, 0.18f), frost);
    part(circle(0.02f, -0.65f, 0.16f), hex(0xe0202d));
    line({0.06f, -0.78f}, {0.22f, -0.95f}, 0.03f, hex(0x5d7a2a));
    shine(-0.3f, -0.22f, 0.14f, 0.05f, -0.2f, 0.7f);
}

void FoodPainter::waffle() {
    float ang = -0.15f;
    part(box(0, 0.02f, 0.86f, 0.78f, 0.14f, ang), hex(0xe9b566));
    float ca = std::cos(ang), sa = std::sin(ang);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // Hollows are laid out on an upright grid centred on zero, then rotated by the
            // waffle's angle about its centre (0, 0.02), which must match the box above. The
            // first, at (-0.6, -0.54), ends up near (-0.67, -0.42). Each hollow also gets the same
            // angle, so its sides stay parallel to the waffle's.
            float lx = -0.6f + float(col) * 0.4f, ly = -0.54f + float(row) * 0.36f;
            flat(box(lx * ca - ly * sa, 0.02f + lx * sa + ly * ca, 0.13f, 0.11f, 0.03f, ang), hex(0xc98a3e));
        }
    part(box(0.05f, -0.05f, 0.24f, 0.16f, 0.05f, ang), hex(0xffe27a));
    flat(join(stroke({{0.05f, 0.08f}, {0.0f, 0.45f}}, {0.07f, 0.05f}),
              stroke({{0.25f, 0.05f}, {0.35f, 0.3f}}, {0.06f, 0.04f})),
         hex(0xb5651d).withAlpha(0.9f));
}

void FoodPainter::fruitCup() {
    part(meet(ellipse(0, 0.1f, 0.9f, 0.72f), [y = Y(0.1f)](float, float v) { return y - v; }), kGlass);
    part(box(0, 0.88f, 0.36f, 0.07f, 0.05f), kGlass);
    part(circle(-0.4f, -0.05f, 0.26f), hex(0xe53945));
    part(circle(0.1f, -0.18f, 0.3f), hex(0x9ccc65));
    flat(circle(0.1f, -0.18f, 0.18f), hex(0xdcedc8));
    flat(circle(0.1f, -0.18f, 0.06f), hex(0xfff9e0));
    part(circle(0.5f, -0.02f, 0.24f), hex(0xffa726));
    part(circle(-0.1f, 0.05f, 0.16f), hex(0x5c6bc0));
    // Painted after the fruit, this pale band crosses it at the bowl's rim, so the fruit seems to
    // sink into the cup.
    flat(ellipse(0, 0.12f, 0.88f, 0.07f), hex(0xfff8e1));
    flat(box(0, 0.35f, 0.78f, 0.04f, 0.02f), hex(0xbfe3f5));
    shine(-0.55f, 0.35f, 0.14f, 0.06f, 0.6f, 0.6f);
}

void FoodPainter::cheesecake() {
    // A wedge seen from its side and a little above: cream body on a biscuit base, a strawberry on top.
    part(polygon({-0.85f, 0.78f, 0.75f, 0.78f, 0.75f, -0.05f, -0.85f, 0.2f}), hex(0xfff3c8));
    // The top face shares its front edge, (-0.85, 0.2) to (0.75, -0.05), with the side face, and
    // the pink strip below starts from the same two points. Move all three together or gaps open.
    part(polygon({-0.85f, 0.2f, 0.75f, -0.05f, 0.2f, -0.45f}), hex(0xfffbe6));
    part(box(-0.05f, 0.72f, 0.8f, 0.12f, 0.04f), hex(0xc58a4a));
    flat(polygon({-0.85f, 0.2f, 0.75f, -0.05f, 0.75f, 0.08f, -0.85f, 0.3f}), hex(0xf9c0c8));
    part(join(circle(0.15f, -0.45f, 0.2f), polygon({-0.02f, -0.4f, 0.32f, -0.4f, 0.15f, -0.05f}), 0.06f),
         hex(0xe53945));
    leaf({0.15f, -0.62f}, {0.38f, -0.82f}, 0.1f, 0.0f, hex(0x43a047), false);
}

void FoodPainter::eggTart() {
    // The ripple is measured around the given centre, so it repeats the ellipse's own (0, 0.15) to
    // keep the sixteen waves even around the crust.
    Sdf crust = wavy(ellipse(0, 0.15f, 0.92f, 0.6f), 0.03f, 16, {0, 0.15f});
    part(crust, hex(0xdba15a));
    part(ellipse(0, 0.08f, 0.72f, 0.42f), hex(0xffcf3d));
    flat(circle(-0.2f, 0.0f, 0.12f), hex(0xd98a1e).withAlpha(0.7f));
    flat(circle(0.25f, 0.15f, 0.09f), hex(0xd98a1e).withAlpha(0.6f));
    shine(-0.3f, -0.12f, 0.2f, 0.06f, -0.15f, 0.7f);
}

void FoodPainter::brownie() {
    box3d(-0.72f, -0.18f, 0.42f, 0.72f, 0.45f, hex(0x6e3f22));
    // Cracks in the top and a walnut half.
    line({-0.5f, -0.35f}, {-0.1f, -0.44f}, 0.03f, hex(0x4a2814));
    line({0.0f, -0.3f}, {0.3f, -0.48f}, 0.03f, hex(0x4a2814));
    part(ellipse(-0.05f, -0.4f, 0.18f, 0.11f, 0.2f), hex(0xc79a5e));
    line({-0.17f, -0.42f}, {0.07f, -0.38f}, 0.025f, hex(0x8a6235));
}

void FoodPainter::mochi() {
    part(ellipse(0, 0.72f, 0.92f, 0.2f), hex(0x7cb342));
    part(ellipse(0.35f, 0.28f, 0.46f, 0.4f), hex(0xc5e1a5));
    part(ellipse(-0.35f, 0.3f, 0.46f, 0.4f), hex(0xfffaf5));
    // The pink one comes last so that it overlaps the other two and appears to rest on them.
    part(ellipse(0.0f, -0.32f, 0.48f, 0.42f), hex(0xf8bbd0));
    flat(ellipse(0.0f, -0.32f, 0.46f, 0.4f, 0.0f), hex(0xffffff).withAlpha(0.15f));
    shine(-0.15f, -0.5f, 0.13f, 0.06f, -0.5f, 0.8f);
    shine(-0.5f, 0.12f, 0.12f, 0.05f, -0.5f, 0.8f);
}

} // namespace assetgen
