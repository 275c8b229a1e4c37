/*
 * Draws the pack's pictures in code: paint() makes a canvas of the size the ImageSpec asks for,
 * picks one branch by its kind, and layers shapes, icons and words on it. Later shapes cover
 * earlier ones, so the order of calls is part of each drawing. Larger subjects such as food,
 * guests and map tiles have methods of their own that paint() hands the canvas to, with icon() and
 * label() as shared helpers. Most sizes derive from the canvas, with y growing downwards. Words
 * come from the text table, by a key built from the file pattern.
 */
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/FoodPainter.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Shared dark brown for eyes, clock hands and number outlines. capsuleToy() holds its own copy of
// the value, so a change here does not reach the capsule toys.
const Rgba kInk = Rgba::hex(0x3b2a20);
const Rgba kWhite{1, 1, 1, 1};

// Evenly spread, saturated hues for numbered things (ingredients, guests, drinks).
Rgba hueColor(int n, float sat = 0.65f, float val = 0.92f) {
    // Steps of 0.618034 of the colour circle keep neighbouring numbers far apart: n = 1 gives h =
    // 3.71, a blue, and n = 2 gives h = 1.42, a green. n is expected to be zero or more, since
    // fmod keeps the sign of its first argument.
    float h = std::fmod(float(n) * 0.618034f, 1.0f) * 6.0f;
    int i = int(h);
    // h splits into a sixth of the circle (i) and the way through it (f). p is the lowest channel,
    // q falls and t rises along the sixth; with the default values p is 0.92 * 0.35 = 0.322.
    float f = h - float(i), p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i % 6) {
    case 0:
        return Rgba{val, t, p, 1};
    case 1:
        return Rgba{q, val, p, 1};
    case 2:
        return Rgba{p, val, t, 1};
    case 3:
        return Rgba{p, q, val, 1};
    case 4:
        return Rgba{t, p, val, 1};
    default:
        return Rgba{val, p, q, 1};
    }
}

// The common look of the drawings: a shaded fill with a border darkened from the same colour, so a
// caller picks one colour and a line width and the two stay matched.
Paint outlined(Rgba c, float w, float shade = 0.18f) {
    return Paint::gradient(c, shade).line(c.darker(0.55f), w);
}

// A cat's two ears, mirrored about cx: each a triangle of three (distance from cx, y) corners.
void ears(Canvas& c, float cx, const std::array<float, 6>& ear, const Paint& paint) {
    // Only the x distances are multiplied by side, the y values are used as they are. The mirrored
    // triangle runs round its corners the other way, so the fill must not depend on corner order.
    for (float side : {-1.0f, 1.0f})
        c.polygon({cx + side * ear[0], ear[1], cx + side * ear[2], ear[3], cx + side * ear[4], ear[5]},
                  paint);
}

// A capsule's toy, drawn from its name ("Chef Bear", "Ghost Owl"): the animal's head, ears and face on a
// little body, and the role's mark (a chef's toque, a waiter's bow tie, a baker's loaf, a lollipop, a
// jelly's gloss, a ghost's sheet).
void capsuleToy(Canvas& c, const std::string& name, float w, float h) {
    // A plain, case-sensitive substring test, so one name can match an animal and a role at once:
    // "Chef Bear" gets the bear's ears and the toque. A name that matches no word still yields a
    // plain white figure without ears.
    auto is = [&](const char* word) { return name.find(word) != std::string::npos; };
    // Everything scales from the shorter side. On a 100 by 100 canvas r is 21 and the head's
    // centre is at 44, so the head ends at 65, three pixels below the body's top at 62, and the
    // two join without a gap.
    const float s = std::min(w, h), cx = w / 2, hy = h * 0.44f, r = s * 0.21f;
    const Rgba ink = Rgba::hex(0x3b2a20), white = Rgba::hex(0xfafafa), pink = Rgba::hex(0xff9eb5);
    const bool panda = is("Panda"), penguin = is("Penguin"), owl = is("Owl"), ghost = is("Ghost");
    // The first matching animal decides the colour. A panda has no entry and takes white from the
    // end of the chain; its black parts are added with the ears and the eyes.
    Rgba col = is("Bear")    ? Rgba::hex(0xa1734a)
               : is("Bunny") ? Rgba::hex(0xf3ece8)
               : is("Cat")   ? Rgba::hex(0xf0a860)
               : is("Pup")   ? Rgba::hex(0xd9a066)
               : is("Fox")   ? Rgba::hex(0xf07a2a)
               : owl         ? Rgba::hex(0x9c7a54)
               : penguin     ? Rgba::hex(0x37474f)
                             : white;
    // This has to come before fur is built, because both the fill and the outline of the fur are
    // derived from col.
    if (ghost) col = col.lighter(0.45f);
    const Paint fur = Paint::gradient(col, 0.12f).line(col.darker(0.5f), 3);
    // body (a ghost's is its sheet with a wavy hem)
    const float by = h * 0.62f, bw = s * 0.36f, bh = s * 0.26f;
    if (ghost) {
        c.roundRect(cx - bw / 2, by - 6, bw, bh, bw * 0.4f,
                    Paint::solid(Rgba{1, 1, 1, 0.92f}).line(Rgba::hex(0x9e9e9e), 2));
        // Three circles of radius bw / 6 at -bw/3, 0 and +bw/3 span exactly the sheet's width.
        // Their centres lie on the sheet's bottom edge, so they hang half below it and cover its
        // straight outline.
        for (int i = 0; i < 3; ++i)
            c.circle(cx - bw / 3 + float(i) * bw / 3, by + bh - 6, bw / 6,
                     Paint::solid(Rgba{1, 1, 1, 0.92f}));
    } else {
        // A chef and a baker share the white jacket and a waiter wears dark grey. The other roles
        // keep the animal's own colour, so their body looks like bare fur.
        const Rgba suit = is("Chef") || is("Baker") ? white : is("Waiter") ? Rgba::hex(0x424242) : col;
        c.roundRect(cx - bw / 2, by, bw, bh, bw * 0.3f,
                    Paint::gradient(suit, 0.1f).line(suit.darker(0.5f), 3));
        // Drawn after the suit, so a penguin shows its white front even in a waiter's dark
        // clothes.
        if (penguin) c.ellipse(cx, by + bh * 0.5f, bw * 0.3f, bh * 0.38f, Paint::solid(white));
    }
    // ears behind the head
    if (is("Bear") || panda)
        for (float side : {-1.0f, 1.0f})
            c.circle(cx + side * r * 0.78f, hy - r * 0.75f, r * 0.36f, panda ? Paint::solid(ink) : fur);
    if (is("Bunny"))
        for (float side : {-1.0f, 1.0f}) {
            c.ellipse(cx + side * r * 0.42f, hy - r * 1.3f, r * 0.24f, r * 0.62f, fur);
            // The pink inner ear is smaller than the fur ellipse and goes on after it, which
            // leaves a rim of fur around it.
            c.ellipse(cx + side * r * 0.42f, hy - r * 1.28f, r * 0.11f, r * 0.42f, Paint::solid(pink));
        }
    if (is("Cat") || is("Fox")) {
        // The tip's height above the head's centre, in head radii. The head itself reaches 1.0, so
        // a cat's ears stand out by 0.2 and a fox's by 0.45.
        const float tip = is("Fox") ? 1.45f : 1.2f;
        // The two base corners lie inside the head's circle (the first at about 0.97 r from its
        // centre, the second at 0.89 r). The head drawn afterwards hides the base and only the
        // tips show.
        ears(c, cx, {r * 0.95f, hy - r * 0.2f, r * 0.25f, hy - r * 0.85f, r * 0.85f, hy - r * tip}, fur);
    }
    if (owl) ears(c, cx, {r * 0.8f, hy - r * 0.5f, r * 0.35f, hy - r * 0.85f, r * 0.9f, hy - r * 1.2f}, fur);
    // The head follows the standing ears so that it covers their lower ends, and comes before the
    // pup's ears, which hang down in front of it.
    c.circle(cx, hy, r, fur);
    if (is("Pup"))
        for (float side : {-1.0f, 1.0f})
            c.ellipse(cx + side * r * 0.92f, hy + r * 0.1f, r * 0.3f, r * 0.6f,
                      Paint::solid(col.darker(0.3f)).line(col.darker(0.55f), 2));
    // the face
    if (penguin) c.ellipse(cx, hy + r * 0.15f, r * 0.72f, r * 0.62f, Paint::solid(white));
    // White cheeks, painted before the eyes and the nose so that those stay on top. The muzzle of
    // a bear or a pup below follows the same order.
    if (is("Fox"))
        for (float side : {-1.0f, 1.0f})
            c.ellipse(cx + side * r * 0.42f, hy + r * 0.42f, r * 0.42f, r * 0.3f, Paint::solid(white));
    if (is("Bear") || is("Pup"))
        c.ellipse(cx, hy + r * 0.35f, r * 0.42f, r * 0.3f, Paint::solid(col.lighter(0.45f)));
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * r * 0.38f, ey = hy - r * 0.05f;
        // The dark patch goes under the eye. That is why the eye dot further down turns white for
        // a panda: an ink dot would vanish on the ink patch.
        if (panda) c.ellipse(ex, ey + r * 0.04f, r * 0.22f, r * 0.28f, Paint::solid(ink));
        if (owl) {
            // The owl's large ringed eye takes the place of the small dot, so the two are in
            // separate branches; the cheek blush after them is shared.
            c.circle(ex, ey, r * 0.32f, Paint::solid(white).line(col.darker(0.4f), 2));
            c.circle(ex, ey, r * 0.15f, Paint::solid(ink));
        } else {
            c.circle(ex, ey, r * 0.1f, Paint::solid(panda ? white : ink));
        }
        c.circle(cx + side * r * 0.62f, hy + r * 0.32f, r * 0.13f, Paint::solid(pink.withAlpha(0.55f)));
    }
    // Birds get an orange beak, a triangle pointing down, where the other animals get a small dark
    // nose.
    if (owl || penguin)
        c.polygon({cx - r * 0.14f, hy + r * 0.18f, cx + r * 0.14f, hy + r * 0.18f, cx, hy + r * 0.42f},
                  Paint::solid(Rgba::hex(0xffa726)));
    else
        c.ellipse(cx, hy + r * 0.24f, r * 0.12f, r * 0.08f, Paint::solid(ink));
    // Two whiskers on each side start from one point at 0.3 r below the head's centre and fan out
    // to 0.2 r and 0.34 r.
    if (is("Cat"))
        for (float side : {-1.0f, 1.0f})
            for (float dy : {0.2f, 0.34f})
                c.line(cx + side * r * 0.3f, hy + r * 0.3f, cx + side * r * 0.85f, hy + r * dy, 1.2f,
                       Paint::solid(ink));
    // the role's mark
    if (is("Chef")) {
        // The hat is built as crown, three puffs and then the band, which hides the crown's lower
        // edge and sits across the top of the head. The puffs reach 1.89 r above the head's
        // centre: on a 100 by 100 canvas that is 44 - 39.7, about 4 pixels from the top edge.
        c.roundRect(cx - r * 0.55f, hy - r * 1.5f, r * 1.1f, r * 0.62f, 4,
                    Paint::solid(white).line(Rgba::hex(0x9e9e9e), 2));
        for (float dx : {-0.38f, 0.0f, 0.38f})
            c.circle(cx + r * dx, hy - r * 1.55f, r * 0.34f,
                     Paint::solid(white).line(Rgba::hex(0x9e9e9e), 2));
        c.roundRect(cx - r * 0.56f, hy - r * 1.12f, r * 1.12f, r * 0.26f, 3,
                    Paint::solid(white).line(Rgba::hex(0x9e9e9e), 2));
    } else if (is("Waiter")) {
        // Two triangles meet at (cx, by + 8) and the round knot covers the point. The width
        // follows the head's radius, while the heights are plain pixels and do not scale.
        c.polygon({cx, by + 8, cx - r * 0.5f, by + 1, cx - r * 0.5f, by + 15},
                  Paint::solid(Rgba::hex(0xd32f2f)));
        c.polygon({cx, by + 8, cx + r * 0.5f, by + 1, cx + r * 0.5f, by + 15},
                  Paint::solid(Rgba::hex(0xd32f2f)));
        c.circle(cx, by + 8, 4, Paint::solid(Rgba::hex(0xb71c1c)));
    } else if (is("Baker")) {
        c.ellipse(cx, hy - r * 1.05f, r * 0.7f, r * 0.32f, Paint::solid(white).line(Rgba::hex(0x9e9e9e), 2));
        // The loaf is centred near the body's right edge, so half of it sticks out as if held
        // under an arm. The short slanted strokes after it are the cuts in its crust.
        const float lx = cx + bw * 0.42f, ly = by + bh * 0.5f;
        c.ellipse(lx, ly, s * 0.13f, s * 0.06f, outlined(Rgba::hex(0xd9a05b), 2));
        for (float dx : {-0.06f, 0.0f, 0.06f})
            c.line(lx + s * dx - 3, ly - 4, lx + s * dx + 3, ly + 4, 2, Paint::solid(Rgba::hex(0xa86b2c)));
    } else if (is("Candy")) {
        // The stick stands at 0.62 of the body's width from the middle, just outside the body. It
        // is drawn first so that the sweet covers its upper end.
        const float lx = cx + bw * 0.62f, ly = by - s * 0.02f;
        c.line(lx, ly, lx, by + bh, 3, Paint::solid(white.darker(0.1f)));
        c.circle(lx, ly, s * 0.085f, outlined(Rgba::hex(0xff6fa5), 2));
        c.ring(lx, ly, s * 0.045f, 3, Paint::solid(white));
    } else if (is("Jelly")) {
        // A jelly differs from the plain animal by two translucent white highlights, one on the
        // forehead and one on the body.
        c.ellipse(cx - r * 0.4f, hy - r * 0.5f, r * 0.3f, r * 0.16f, Paint::solid(Rgba{1, 1, 1, 0.65f}));
        c.ellipse(cx - bw * 0.25f, by + bh * 0.3f, bw * 0.12f, bh * 0.14f, Paint::solid(Rgba{1, 1, 1, 0.6f}));
    }
}

uint32_t parseHex(const std::string& s, uint32_t fallback) {
    // Accepts exactly seven characters, a # and six digits. An empty string, a three-digit colour
    // or one with an alpha part gives the fallback.
    if (s.size() != 7 || s[0] != '#') return fallback;
    try {
        // stoul throws when it finds no hexadecimal number at the start, and the catch turns that
        // into the fallback, so a bad colour in the manifest does not stop the build. Six digits
        // cannot overflow the result.
        return uint32_t(std::stoul(s.substr(1), nullptr, 16));
    } catch (...) {
        return fallback;
    }
}

} // namespace

// A known theme wins over the sheet number, so pictures of one theme match even when they sit on
// different sheets. An unknown or empty theme falls through to the switch, and a sheet without a
// case gets the shared orange. paint() may still replace the result with the spec's own colour.
Rgba Painter::familyColor(int sheet, const std::string& theme) {
    if (theme == "halloween") return Rgba::hex(0x7a4bb3);
    if (theme == "kitchen") return Rgba::hex(0xf2c48d);
    if (theme == "capsule") return Rgba::hex(0xb58be0);
    if (theme == "signin") return Rgba::hex(0xf28db2);
    if (theme == "card") return Rgba::hex(0x6cc3d5);
    switch (sheet) {
    case 17:
        return Rgba::hex(0xf59e2b); // end of shift
    case 18:
        return Rgba::hex(0x4fa3e0); // phone orders
    case 21:
        return Rgba::hex(0xe86a4f); // overtime
    case 22:
        return Rgba::hex(0x5b8def); // pause
    case 24:
        return Rgba::hex(0xf4b942); // food menu
    case 25:
        return Rgba::hex(0x3fbf7f); // store
    case 26:
        return Rgba::hex(0x78c257); // food upgrades
    case 27:
        return Rgba::hex(0xff8c42); // level preview
    case 28:
        return Rgba::hex(0x9b6fd6); // achievements
    case 29:
        return Rgba::hex(0x5aa9e6); // settings
    case 30:
    case 23:
        return Rgba::hex(0xe8505b); // roulette
    case 31:
        return Rgba::hex(0xf28db2); // sign-in
    case 32:
        return Rgba::hex(0xc98a4b); // kitchen upgrades
    case 33:
        return Rgba::hex(0x47b8a8); // notices
    case 38:
        return Rgba::hex(0x36b5a0); // hints
    case 39:
    case 40:
        return Rgba::hex(0x4bb0c8); // encyclopedia
    case 41:
    case 42:
    case 43:
        return Rgba::hex(0xb58be0); // capsules
    case 45:
        return Rgba::hex(0xffb627); // new dish
    case 46:
        return Rgba::hex(0x7a4bb3); // Halloween
    case 44:
    case 36:
    case 16:
        return Rgba::hex(0xe89a4c); // kitchen
    default:
        return Rgba::hex(0xf08a3c); // map and shared
    }
}

// Walks the file pattern like a small printf that knows nothing but %d, and leaves out the
// argument that holds the language. All languages of a picture therefore share one key, and the
// language is chosen later, in textFor().
std::string Painter::textKey(const ImageSpec& desc) {
    // Drop the language conversion, fill the others: "hint_bt_%d_%d.png" (3, 9) -> "tx_hint_bt_3".
    std::string pat = desc.pattern;
    // The size test comes first, so compare() is not asked for a position before the start, and a
    // pattern that is nothing but ".png" keeps it.
    if (pat.size() > 4 && pat.compare(pat.size() - 4, 4, ".png") == 0) pat.resize(pat.size() - 4);
    std::vector<int> rest;
    std::string out;
    size_t argi = 0;
    for (size_t i = 0; i < pat.size(); ++i) {
        // A width such as the 02 in %02d is skipped and has no effect: the value 3 appears in the
        // key as 3, not 03. A % that does not lead to a d is copied like other characters.
        if (pat[i] == '%') {
            size_t j = i + 1;
            while (j < pat.size() && isdigit(static_cast<unsigned char>(pat[j]))) ++j;
            if (j < pat.size() && pat[j] == 'd') {
                // Arguments are taken in the order of the conversions. A pattern with more
                // conversions than arguments gets 0 for the missing ones.
                int v = argi < desc.args.size() ? desc.args[argi] : 0;
                bool isLang = int(argi) == desc.languageArg;
                ++argi;
                // When the language is dropped, the underscore before it goes too, otherwise two
                // would meet in the middle of a key. With the language first, "a_%d_b.png" becomes
                // "a_", then "a", and ends as "tx_a_b".
                if (!isLang)
                    out += std::to_string(v);
                else if (!out.empty() && out.back() == '_')
                    out.pop_back();
                // i is left on the d of the conversion, and the loop's own ++i then moves past it.
                i = j;
                continue;
            }
        }
        out += pat[i];
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return "tx_" + out;
}

// A literal in the spec goes around the text table: it is formatted with the picture's arguments
// and comes out the same in each language. Without one, the key from textKey() is looked up in the
// spec's language.
std::string Painter::textFor(const ImageSpec& desc) const {
    if (desc.params.count("literal")) return formatPattern(desc.param("literal"), desc.args);
    return texts_.get(textKey(desc), Manifest::languageCode(desc.language));
}

// The name is read in English whatever language is being built, because food() takes its first
// letter for a picture that is not made per language.
std::string Painter::ingredientName(int id) const {
    return texts_.get("scsj_sc_" + std::to_string(id), "en");
}

// Draws words into the given box through the text renderer. An outline colour with zero alpha
// switches the outline off, which is how callers ask for plain figures.
void Painter::label(Canvas& c, const std::string& text, float x, float y, float w, float h, int size,
                    Rgba fill, Rgba outline) const {
    TextStyle st;
    st.fill = fill;
    st.outline = outline;
    // The outline is a ninth of the requested size in whole pixels: size 18 gives 2, and size 8
    // would give 0 but is raised to 1.
    st.outlinePx = outline.a > 0 ? std::max(1, size / 9) : 0;
    text_.drawFitted(c, text, x, y, w, h, size, st);
}

// Draws a named symbol centred on (cx, cy) in a box of side s. The names form one long chain
// shared by the icon images, buttons, wheel, prizes and scenes, so a change to a symbol shows in
// all the pictures that use it.
void Painter::icon(Canvas& c, const std::string& name, float cx, float cy, float s) const {
    // r stays below half the box to leave room for the outline: s = 100 gives r = 42 and a 6 pixel
    // line. For small icons the line does not go under 1.5.
    float r = s * 0.42f, lw = std::max(1.5f, s * 0.06f);
    if (name == "coin") {
        c.circle(cx, cy, r, outlined(Rgba::hex(0xffc928), lw));
        c.circle(cx, cy, r * 0.68f, Paint::solid(Rgba::hex(0xffdf5e)));
        label(c, "$", cx - r, cy - r, 2 * r, 2 * r, int(r * 1.3f), Rgba::hex(0xc98a00), Rgba{0, 0, 0, 0});
    } else if (name == "cash") {
        c.roundRect(cx - r * 1.05f, cy - r * 0.7f, r * 2.1f, r * 1.4f, r * 0.2f,
                    outlined(Rgba::hex(0x54c26a), lw));
        c.circle(cx, cy, r * 0.4f, Paint::solid(Rgba::hex(0xa6e8b0)));
        c.roundRect(cx - r * 0.2f, cy - r * 1.05f, r * 0.4f, r * 0.5f, r * 0.1f,
                    Paint::solid(Rgba::hex(0x2f8f46)));
    } else if (name == "power" || name == "power_plus") {
        // Six corners as x, y pairs, in order around the bolt. Both power icons use it, and the
        // plus variant then adds its badge on top.
        std::vector<float> bolt{cx + r * 0.15f, cy - r,         cx - r * 0.6f,  cy + r * 0.15f,
                                cx - r * 0.05f, cy + r * 0.15f, cx - r * 0.2f,  cy + r,
                                cx + r * 0.6f,  cy - r * 0.2f,  cx + r * 0.05f, cy - r * 0.2f};
        c.polygon(bolt, outlined(Rgba::hex(0x4fc3f7), lw));
        if (name == "power_plus") {
            c.circle(cx + r * 0.7f, cy - r * 0.7f, r * 0.38f, outlined(Rgba::hex(0x66bb6a), lw * 0.7f));
            // The label's box runs from 0.32 r to 1.08 r, so its middle falls on 0.7 r, the centre
            // of the green badge.
            label(c, "+", cx + r * 0.32f, cy - r * 1.08f, r * 0.76f, r * 0.76f, int(r * 0.7f), kWhite,
                  Rgba{0, 0, 0, 0});
        }
    } else if (name == "heart" || name == "heart_off") {
        Rgba col = name == "heart" ? Rgba::hex(0xff4f6d) : Rgba::hex(0xb0a8a8);
        // k is the radius of the two upper lobes. With their centres k to either side they reach
        // exactly from cx - r to cx + r, the width of the box that is filled.
        float k = r * 0.5f, o = lw;
        std::vector<float> tri{cx - r * 0.93f, cy - r * 0.1f, cx + r * 0.93f, cy - r * 0.1f, cx,
                               cy + r * 0.95f};
        c.fillShape(
            cx - r, cy - r, cx + r, cy + r,
            [=](float px, float py) {
                float d1 = std::hypot(px - (cx - k), py - (cy - r * 0.32f)) - k;
                float d2 = std::hypot(px - (cx + k), py - (cy - r * 0.32f)) - k;
                // The shape is a signed distance, negative inside. The minimum joins the two lobes
                // and the triangle into one outline, and adding o moves the edge inwards by the
                // line width, so the border has room in the box.
                return std::min({d1, d2, Canvas::polygonSdf(tri, px, py)}) + o;
            },
            Paint::gradient(col).line(col.darker(0.5f), lw), cy - r, cy + r);
    } else if (name == "star" || name == "star_off") {
        // The switched-off form is the same star in a dull colour, so a lit and an unlit star line
        // up exactly when shown in a row. The two hearts work the same way.
        Rgba col = name == "star" ? Rgba::hex(0xffcc22) : Rgba::hex(0xcfc6b8);
        c.star(cx, cy + r * 0.05f, r * 1.05f, r * 0.48f, outlined(col, lw));
    } else if (name == "lock") {
        // The shackle is a full ring. The lock's body, drawn next, starts just below the ring's
        // centre and hides its lower half.
        c.ring(cx, cy - r * 0.35f, r * 0.55f, r * 0.22f, Paint::solid(Rgba::hex(0x8a8f99)));
        c.roundRect(cx - r * 0.8f, cy - r * 0.3f, r * 1.6f, r * 1.25f, r * 0.25f,
                    outlined(Rgba::hex(0xf2b630), lw));
        c.circle(cx, cy + r * 0.2f, r * 0.17f, Paint::solid(kInk));
    } else if (name == "phone") {
        c.roundRect(cx - r, cy - r * 0.2f, r * 2, r * 1.1f, r * 0.3f, outlined(Rgba::hex(0xe84d4d), lw));
        c.roundRect(cx - r * 1.1f, cy - r * 0.75f, r * 2.2f, r * 0.45f, r * 0.22f,
                    outlined(Rgba::hex(0xe84d4d), lw));
        c.circle(cx, cy + r * 0.35f, r * 0.3f, Paint::solid(kWhite));
    } else if (name == "bin") {
        c.roundRect(cx - r * 0.7f, cy - r * 0.55f, r * 1.4f, r * 1.5f, r * 0.2f,
                    outlined(Rgba::hex(0x8fa3ad), lw));
        c.roundRect(cx - r * 0.9f, cy - r * 0.85f, r * 1.8f, r * 0.3f, r * 0.12f,
                    outlined(Rgba::hex(0x6e8591), lw));
        for (int i = -1; i <= 1; ++i)
            c.line(cx + float(i) * r * 0.35f, cy - r * 0.3f, cx + float(i) * r * 0.35f, cy + r * 0.7f, lw,
                   Paint::solid(Rgba::hex(0x4d5f68)));
    } else if (name == "clock") {
        c.circle(cx, cy, r, outlined(Rgba::hex(0xffffff), lw));
        c.line(cx, cy, cx, cy - r * 0.6f, lw * 1.2f, Paint::solid(kInk));
        c.line(cx, cy, cx + r * 0.45f, cy + r * 0.1f, lw * 1.2f, Paint::solid(kInk));
    } else if (name == "tick") {
        // Two strokes share the point (cx - 0.1 r, cy + 0.5 r), the corner of the tick.
        c.line(cx - r * 0.6f, cy, cx - r * 0.1f, cy + r * 0.5f, r * 0.35f,
               Paint::solid(Rgba::hex(0x3cb043)).line(kWhite, 0));
        c.line(cx - r * 0.1f, cy + r * 0.5f, cx + r * 0.7f, cy - r * 0.6f, r * 0.35f,
               Paint::solid(Rgba::hex(0x3cb043)));
    } else if (name == "cross" || name == "close") {
        if (name == "close") c.circle(cx, cy, r, outlined(Rgba::hex(0xe8505b), lw));
        Rgba col = name == "close" ? kWhite : Rgba::hex(0xe53935);
        // The close sign's arms must stay inside its disc: 0.45 along each axis ends at about 0.64
        // r. The bare cross has no disc and reaches to 0.99 r.
        float k = name == "close" ? 0.45f : 0.7f;
        c.line(cx - r * k, cy - r * k, cx + r * k, cy + r * k, r * 0.28f, Paint::solid(col));
        c.line(cx + r * k, cy - r * k, cx - r * k, cy + r * k, r * 0.28f, Paint::solid(col));
    } else if (name == "plus") {
        c.circle(cx, cy, r, outlined(Rgba::hex(0x66bb6a), lw));
        c.line(cx - r * 0.5f, cy, cx + r * 0.5f, cy, r * 0.3f, Paint::solid(kWhite));
        c.line(cx, cy - r * 0.5f, cx, cy + r * 0.5f, r * 0.3f, Paint::solid(kWhite));
    } else if (name.rfind("arrow_", 0) == 0) {
        // A name with this prefix that is not up, right or down points left, so a misspelt
        // direction shows as a left arrow, not as the grey disc for unknown names.
        float ang = name == "arrow_up"      ? 0.0f
                    : name == "arrow_right" ? 1.5708f
                    : name == "arrow_down"  ? 3.14159f
                                            : -1.5708f;
        // Turns a point of the upward arrow about (cx, cy). Because y grows downwards, a positive
        // angle turns clockwise: the tip (0, -r) at 1.5708 lands on (r, 0), to the right.
        auto rot = [&](float x, float y, std::vector<float>& v) {
            v.push_back(cx + x * std::cos(ang) - y * std::sin(ang));
            v.push_back(cy + x * std::sin(ang) + y * std::cos(ang));
        };
        std::vector<float> v;
        // The calls append the seven corners in order round the arrow, starting at the tip. The
        // comma operator runs them from left to right, which the polygon depends on.
        rot(0, -r, v), rot(r * 0.85f, 0, v), rot(r * 0.35f, 0, v), rot(r * 0.35f, r, v),
            rot(-r * 0.35f, r, v), rot(-r * 0.35f, 0, v), rot(-r * 0.85f, 0, v);
        c.polygon(v, outlined(Rgba::hex(0xffb300), lw));
    } else if (name == "excl") {
        c.circle(cx, cy, r, outlined(Rgba::hex(0xff3d3d), lw));
        label(c, "!", cx - r, cy - r, 2 * r, 2 * r, int(r * 1.5f), kWhite, Rgba{0, 0, 0, 0});
    } else if (name == "infinity") {
        // Two outlined loops side by side, in the power colour.
        Rgba col = Rgba::hex(0x4fc3f7);
        for (float side : {-1.0f, 1.0f}) {
            // The wide dark ring goes first and the narrower bright one on top leaves a dark rim.
            // The right loop is finished after the left one, so it lies over it where the two meet
            // near cx.
            c.ring(cx + side * r * 0.47f, cy, r * 0.5f, r * 0.34f, Paint::solid(col.darker(0.5f)));
            c.ring(cx + side * r * 0.47f, cy, r * 0.5f, r * 0.2f, Paint::gradient(col));
        }
    } else if (name == "question") {
        c.circle(cx, cy, r, outlined(Rgba::hex(0xffca28), lw));
        label(c, "?", cx - r, cy - r, 2 * r, 2 * r, int(r * 1.5f), kInk, Rgba{0, 0, 0, 0});
    } else if (name == "guest") {
        c.circle(cx, cy - r * 0.35f, r * 0.45f, outlined(Rgba::hex(0xffd3a6), lw));
        c.roundRect(cx - r * 0.75f, cy + r * 0.1f, r * 1.5f, r * 0.9f, r * 0.45f,
                    outlined(Rgba::hex(0x5a9be0), lw));
    } else if (name == "pause") {
        // Plain white without an outline, so it needs a coloured ground such as a button. The same
        // goes for replay, next, music, sound and menu.
        c.roundRect(cx - r * 0.5f, cy - r * 0.55f, r * 0.35f, r * 1.1f, r * 0.1f, Paint::solid(kWhite));
        c.roundRect(cx + r * 0.15f, cy - r * 0.55f, r * 0.35f, r * 1.1f, r * 0.1f, Paint::solid(kWhite));
    } else if (name == "replay" || name == "next") {
        if (name == "replay") {
            c.ring(cx, cy, r * 0.75f, r * 0.28f, Paint::solid(kWhite));
            c.polygon({cx + r * 0.35f, cy - r * 0.95f, cx + r * 0.95f, cy - r * 0.6f, cx + r * 0.3f,
                       cy - r * 0.25f},
                      Paint::solid(kWhite));
        } else {
            c.polygon({cx - r * 0.5f, cy - r * 0.7f, cx + r * 0.7f, cy, cx - r * 0.5f, cy + r * 0.7f},
                      Paint::solid(kWhite));
        }
    } else if (name == "map") {
        // The upper and lower edges step between 0.6 r and 0.8 r, which makes the sheet look
        // folded in three. The red stroke is the route across it.
        c.polygon({cx - r, cy - r * 0.6f, cx - r * 0.3f, cy - r * 0.8f, cx + r * 0.3f, cy - r * 0.6f, cx + r,
                   cy - r * 0.8f, cx + r, cy + r * 0.6f, cx + r * 0.3f, cy + r * 0.8f, cx - r * 0.3f,
                   cy + r * 0.6f, cx - r, cy + r * 0.8f},
                  outlined(Rgba::hex(0x9ccc65), lw));
        c.line(cx - r * 0.6f, cy + r * 0.3f, cx + r * 0.6f, cy - r * 0.3f, lw * 1.3f,
               Paint::solid(Rgba::hex(0xd84315)));
    } else if (name == "music" || name == "music_off") {
        c.circle(cx - r * 0.35f, cy + r * 0.5f, r * 0.3f, Paint::solid(kWhite));
        c.line(cx - r * 0.1f, cy + r * 0.5f, cx - r * 0.1f, cy - r * 0.7f, lw * 1.4f, Paint::solid(kWhite));
        c.line(cx - r * 0.1f, cy - r * 0.7f, cx + r * 0.55f, cy - r * 0.45f, lw * 2.0f, Paint::solid(kWhite));
        // The red stroke goes on last so that it crosses the whole note. The muted speaker is
        // marked the same way.
        if (name == "music_off")
            c.line(cx - r, cy - r, cx + r, cy + r, lw * 1.6f, Paint::solid(Rgba::hex(0xe53935)));
    } else if (name == "sound" || name == "sound_off") {
        c.polygon({cx - r * 0.8f, cy - r * 0.3f, cx - r * 0.4f, cy - r * 0.3f, cx + r * 0.1f, cy - r * 0.75f,
                   cx + r * 0.1f, cy + r * 0.75f, cx - r * 0.4f, cy + r * 0.3f, cx - r * 0.8f, cy + r * 0.3f},
                  Paint::solid(kWhite));
        c.ring(cx + r * 0.1f, cy, r * 0.7f, lw * 1.2f, Paint::solid(kWhite));
        if (name == "sound_off")
            c.line(cx - r, cy - r, cx + r, cy + r, lw * 1.6f, Paint::solid(Rgba::hex(0xe53935)));
    } else if (name == "video") {
        c.roundRect(cx - r, cy - r * 0.6f, r * 1.4f, r * 1.2f, r * 0.2f, outlined(Rgba::hex(0xff7043), lw));
        c.polygon({cx + r * 0.4f, cy - r * 0.1f, cx + r, cy - r * 0.5f, cx + r, cy + r * 0.5f, cx + r * 0.4f,
                   cy + r * 0.1f},
                  outlined(Rgba::hex(0xff7043), lw));
        c.polygon({cx - r * 0.5f, cy - r * 0.3f, cx + r * 0.05f, cy, cx - r * 0.5f, cy + r * 0.3f},
                  Paint::solid(kWhite));
    } else if (name == "trophy") {
        c.roundRect(cx - r * 0.6f, cy - r * 0.8f, r * 1.2f, r * 1.0f, r * 0.5f,
                    outlined(Rgba::hex(0xffc107), lw));
        c.roundRect(cx - r * 0.15f, cy + r * 0.1f, r * 0.3f, r * 0.5f, 0, Paint::solid(Rgba::hex(0xe0a000)));
        c.roundRect(cx - r * 0.55f, cy + r * 0.55f, r * 1.1f, r * 0.35f, r * 0.1f,
                    outlined(Rgba::hex(0x8d6e63), lw));
        c.ring(cx - r * 0.62f, cy - r * 0.4f, r * 0.3f, lw, Paint::solid(Rgba::hex(0xffc107)));
        c.ring(cx + r * 0.62f, cy - r * 0.4f, r * 0.3f, lw, Paint::solid(Rgba::hex(0xffc107)));
    } else if (name == "book" || name == "menu_book") {
        Rgba col = name == "book" ? Rgba::hex(0x42a5f5) : Rgba::hex(0xef6c00);
        c.roundRect(cx - r * 0.85f, cy - r * 0.8f, r * 1.7f, r * 1.6f, r * 0.15f, outlined(col, lw));
        c.roundRect(cx - r * 0.55f, cy - r * 0.55f, r * 1.1f, r * 0.3f, r * 0.1f, Paint::solid(kWhite));
        if (name == "menu_book") c.circle(cx, cy + r * 0.25f, r * 0.35f, outlined(kWhite, lw * 0.6f));
    } else if (name == "pot") {
        c.roundRect(cx - r * 0.85f, cy - r * 0.3f, r * 1.7f, r * 1.0f, r * 0.35f,
                    outlined(Rgba::hex(0x90a4ae), lw));
        c.roundRect(cx - r * 1.0f, cy - r * 0.5f, r * 2.0f, r * 0.3f, r * 0.15f,
                    outlined(Rgba::hex(0x78909c), lw));
        c.circle(cx, cy - r * 0.7f, r * 0.15f, Paint::solid(Rgba::hex(0x546e7a)));
    } else if (name == "gift" || name == "gift_big") {
        Rgba box = name == "gift" ? Rgba::hex(0x42a5f5) : Rgba::hex(0xab47bc);
        c.roundRect(cx - r * 0.85f, cy - r * 0.3f, r * 1.7f, r * 1.15f, r * 0.12f, outlined(box, lw));
        c.roundRect(cx - r, cy - r * 0.6f, r * 2, r * 0.42f, r * 0.1f, outlined(box.lighter(0.2f), lw));
        // The ribbon follows the box and the lid because it runs over both: from the lid's top at
        // -0.6 r it is 1.45 r long and ends at 0.85 r, the bottom of the box.
        c.roundRect(cx - r * 0.15f, cy - r * 0.6f, r * 0.3f, r * 1.45f, 2, Paint::solid(Rgba::hex(0xffd54f)));
        c.ellipse(cx - r * 0.35f, cy - r * 0.78f, r * 0.34f, r * 0.2f,
                  outlined(Rgba::hex(0xffd54f), lw * 0.7f));
        c.ellipse(cx + r * 0.35f, cy - r * 0.78f, r * 0.34f, r * 0.2f,
                  outlined(Rgba::hex(0xffd54f), lw * 0.7f));
    } else if (name == "wheel") {
        // Eight wedges of 0.785 radians, an eighth of a turn each, in two colours by turns. The
        // ring and the hub afterwards cover their outer edge and the point where they meet.
        for (int i = 0; i < 8; ++i)
            c.sector(cx, cy, r, float(i) * 0.785f, float(i + 1) * 0.785f,
                     Paint::solid(i % 2 ? Rgba::hex(0xffd54f) : Rgba::hex(0xe8505b)));
        c.ring(cx, cy, r, lw, Paint::solid(kInk));
        c.circle(cx, cy, r * 0.2f, Paint::solid(kWhite));
    } else if (name == "capsule" || name == "machine") {
        if (name == "machine") {
            c.roundRect(cx - r * 0.7f, cy + r * 0.1f, r * 1.4f, r * 0.9f, r * 0.2f,
                        outlined(Rgba::hex(0xe8505b), lw));
            c.circle(cx, cy - r * 0.35f, r * 0.65f, outlined(Rgba::hex(0xbbdefb), lw));
            c.circle(cx - r * 0.2f, cy - r * 0.3f, r * 0.2f, Paint::solid(Rgba::hex(0xffca28)));
            c.circle(cx + r * 0.22f, cy - r * 0.45f, r * 0.2f, Paint::solid(Rgba::hex(0x66bb6a)));
        } else {
            // Sector angles start at straight up and grow clockwise, as the prize wheel's sin and
            // -cos positions also assume. From -1.5708 to 1.5708 is therefore the upper half, in
            // red, and the second call is the white lower half.
            c.sector(cx, cy, r, -1.5708f, 1.5708f, Paint::solid(Rgba::hex(0xe8505b)));
            c.sector(cx, cy, r, 1.5708f, 4.7124f, Paint::solid(Rgba::hex(0xfafafa)));
            c.ring(cx, cy, r, lw, Paint::solid(kInk));
        }
    } else if (name == "carrot") {
        c.polygon({cx - r * 0.55f, cy - r * 0.45f, cx + r * 0.35f, cy - r * 0.45f, cx - r * 0.1f, cy + r},
                  outlined(Rgba::hex(0xff8f00), lw));
        c.ellipse(cx - r * 0.1f, cy - r * 0.7f, r * 0.25f, r * 0.35f, Paint::solid(Rgba::hex(0x43a047)));
        // The green arrow beside the carrot is a stem and a separate head; the head is drawn last
        // and hides the stem's upper end.
        c.line(cx + r * 0.45f, cy + r * 0.6f, cx + r * 0.45f, cy - r * 0.3f, lw * 1.6f,
               Paint::solid(Rgba::hex(0x43a047)));
        c.polygon(
            {cx + r * 0.15f, cy - r * 0.2f, cx + r * 0.45f, cy - r * 0.6f, cx + r * 0.75f, cy - r * 0.2f},
            Paint::solid(Rgba::hex(0x43a047)));
    } else if (name == "pumpkin") {
        c.ellipse(cx, cy + r * 0.1f, r * 0.95f, r * 0.75f, outlined(Rgba::hex(0xff8f00), lw));
        c.roundRect(cx - r * 0.1f, cy - r * 0.9f, r * 0.2f, r * 0.35f, r * 0.05f,
                    Paint::solid(Rgba::hex(0x5d4037)));
        c.polygon(
            {cx - r * 0.5f, cy - r * 0.05f, cx - r * 0.2f, cy - r * 0.05f, cx - r * 0.35f, cy - r * 0.35f},
            Paint::solid(kInk));
        c.polygon(
            {cx + r * 0.2f, cy - r * 0.05f, cx + r * 0.5f, cy - r * 0.05f, cx + r * 0.35f, cy - r * 0.35f},
            Paint::solid(kInk));
        c.roundRect(cx - r * 0.45f, cy + r * 0.25f, r * 0.9f, r * 0.2f, r * 0.1f, Paint::solid(kInk));
    } else if (name == "calendar") {
        c.roundRect(cx - r * 0.85f, cy - r * 0.7f, r * 1.7f, r * 1.55f, r * 0.2f, outlined(kWhite, lw));
        c.roundRect(cx - r * 0.85f, cy - r * 0.7f, r * 1.7f, r * 0.45f, r * 0.2f,
                    Paint::solid(Rgba::hex(0xe53935)));
        label(c, "7", cx - r, cy - r * 0.2f, 2 * r, r, int(r * 0.9f), kInk, Rgba{0, 0, 0, 0});
    } else if (name == "gear") {
        // The gear is an eight-pointed star with shallow notches, the inner radius being 0.72 of
        // the outer one.
        c.star(cx, cy, r, r * 0.72f, outlined(Rgba::hex(0xb0bec5), lw), 8);
        c.circle(cx, cy, r * 0.3f, Paint::solid(Rgba::hex(0x607d8b)));
    } else if (name == "game") {
        c.roundRect(cx - r, cy - r * 0.5f, r * 2, r * 1.1f, r * 0.5f, outlined(Rgba::hex(0x7e57c2), lw));
        c.line(cx - r * 0.6f, cy, cx - r * 0.2f, cy, lw * 1.3f, Paint::solid(kWhite));
        c.line(cx - r * 0.4f, cy - r * 0.2f, cx - r * 0.4f, cy + r * 0.2f, lw * 1.3f, Paint::solid(kWhite));
        c.circle(cx + r * 0.45f, cy, r * 0.14f, Paint::solid(kWhite));
    } else if (name == "menu" || name == "menu_close") {
        for (int i = -1; i <= 1; ++i)
            c.line(cx - r * 0.55f, cy + float(i) * r * 0.4f, cx + r * 0.55f, cy + float(i) * r * 0.4f,
                   lw * 1.6f, Paint::solid(kWhite));
        if (name == "menu_close")
            c.circle(cx + r * 0.7f, cy - r * 0.7f, r * 0.22f, Paint::solid(Rgba::hex(0xffeb3b)));
    } else {
        // An unknown or empty name still draws something: a grey disc. Callers for whom the icon
        // is optional have to test the parameter before they call.
        c.circle(cx, cy, r, outlined(Rgba::hex(0x9e9e9e), lw));
    }
}

// FoodPainter reports whether it had a drawing for the id, and its work is then the whole picture.
// The rest runs for other ids and derives shape, colour and letter from the id alone, so the same
// id looks the same in each build.
void Painter::food(Canvas& c, int id) const {
    // Every ingredient has its own drawing; a new one without a drawing yet gets a lettered shape.
    if (FoodPainter(c).draw(id)) return;
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42f;
    Rgba col = hueColor(id * 7 + 3, 0.6f, 0.95f);
    Paint p = outlined(col, std::max(2.0f, r * 0.08f), 0.25f);
    // The id's remainder picks one of eight outlines: id 12 gives 4, a six-pointed star. Ids next
    // to each other therefore differ in shape as well as in hue.
    switch (id % 8) {
    case 0:
        c.circle(cx, cy, r, p);
        break;
    case 1:
        c.roundRect(cx - r, cy - r, 2 * r, 2 * r, r * 0.35f, p);
        break;
    case 2:
        c.polygon({cx, cy - r, cx + r, cy + r * 0.8f, cx - r, cy + r * 0.8f}, p);
        break;
    case 3:
        c.ellipse(cx, cy, r, r * 0.7f, p);
        break;
    case 4:
        c.star(cx, cy, r, r * 0.62f, p, 6);
        break;
    case 5:
        c.polygon({cx, cy - r, cx + r * 0.75f, cy, cx, cy + r, cx - r * 0.75f, cy}, p);
        break;
    case 6:
        c.star(cx, cy, r, r * 0.86f, p, 8);
        break;
    default:
        // A regular hexagon with its points left and right: the other corners lie at half of r
        // across and 0.87 r, the sine of 60 degrees, up or down.
        c.polygon({cx - r * 0.5f, cy - r * 0.87f, cx + r * 0.5f, cy - r * 0.87f, cx + r, cy, cx + r * 0.5f,
                   cy + r * 0.87f, cx - r * 0.5f, cy + r * 0.87f, cx - r, cy},
                  p);
        break;
    }
    // The gloss goes between the shape and the letter, so the letter stays fully readable.
    c.ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.25f, r * 0.13f, Paint::solid(Rgba{1, 1, 1, 0.5f}));
    std::string name = ingredientName(id);
    // One byte is taken as the initial, which is a whole character because the name is English. If
    // the name is empty, the id's last two digits are shown, so 1207 appears as 7.
    std::string initial = name.empty() ? std::to_string(id % 100) : name.substr(0, 1);
    label(c, initial, cx - r, cy - r * 0.8f, 2 * r, 1.6f * r, int(r * 1.05f), kWhite, col.darker(0.6f));
}

// Draws a finished dish. The kitchenware decides the form of the food and the dish number its two
// colours and the tag, so dishes from the same ware differ by colour and number.
void Painter::dish(Canvas& c, int dishId, int ware) const {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h * 0.62f;
    // The one id with a picture of its own: a charred lump under grey smoke on the usual plate,
    // marked with the number of the ware. It returns early, because the arithmetic below is meant
    // for ids counted from 1000.
    if (dishId == 10000) {
        c.ellipse(cx, cy, w * 0.46f, h * 0.3f,
                  Paint::gradient(Rgba::hex(0xf4f4f4), 0.05f).line(Rgba::hex(0x9aa5ad), 2));
        c.ellipse(cx, cy, w * 0.33f, h * 0.2f, Paint::solid(Rgba::hex(0xe3e8ec)));
        c.ellipse(cx, cy - h * 0.1f, w * 0.28f, h * 0.2f,
                  Paint::gradient(Rgba::hex(0x3a2f2a)).line(Rgba::hex(0x1b1512), 2));
        // The term i * i * 6 lifts the two outer puffs six pixels above the middle one.
        for (int i = -1; i <= 1; ++i)
            c.circle(cx + float(i) * w * 0.12f, cy - h * 0.42f - float(i * i) * 6, h * 0.08f,
                     Paint::solid(Rgba{0.5f, 0.5f, 0.5f, 0.55f}));
        label(c, std::to_string(ware), cx + w * 0.22f, h * 0.02f, w * 0.22f, h * 0.22f, int(h * 0.16f),
              kWhite, kInk);
        return;
    }
    // Dish 1012 becomes number 12: its tag reads 12 and its colours are hue numbers 61 and 136.
    // The different factors keep the main colour and the topping from moving together.
    int n = dishId - 1000;
    plated(c, ware, hueColor(n * 5 + 1, 0.6f, 0.95f), hueColor(n * 11 + 4, 0.55f, 0.9f));
    // Dish number tag, so the player (and a tester) can tell dishes apart.
    c.roundRect(w * 0.64f, h * 0.03f, w * 0.32f, h * 0.22f, h * 0.1f,
                Paint::solid(Rgba{1, 1, 1, 0.9f}).line(Rgba::hex(0x9aa5ad), 1.5f));
    label(c, std::to_string(n), w * 0.64f, h * 0.03f, w * 0.32f, h * 0.22f, int(h * 0.17f), kInk,
          Rgba{0, 0, 0, 0});
}

// Shared by dish() and the encyclopedia. a is the main colour and b the topping, but b shows only
// on the cake, the skewers and the ice cream, and the cauldron's stew uses neither. A ware outside
// 1 to 9 comes out as ice cream.
void Painter::plated(Canvas& c, int ware, Rgba a, Rgba b) const {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h * 0.62f;
    // The same two ellipses are repeated in dish() for id 10000; change both, or the plates will
    // no longer match.
    c.ellipse(cx, cy, w * 0.46f, h * 0.3f,
              Paint::gradient(Rgba::hex(0xf4f4f4), 0.05f).line(Rgba::hex(0x9aa5ad), 2));
    c.ellipse(cx, cy, w * 0.33f, h * 0.2f, Paint::solid(Rgba::hex(0xe3e8ec)));
    // The food's centre is a tenth of the height above the plate's, so it seems to stand on the
    // plate and the front rim stays visible.
    float fy = cy - h * 0.1f;
    switch (ware) {
    case 1: // frying pan: a round fried dish
        c.ellipse(cx, fy, w * 0.3f, h * 0.2f, outlined(a, 2));
        c.circle(cx, fy - h * 0.02f, h * 0.1f, Paint::solid(Rgba::hex(0xffd54f)));
        break;
    case 2: // pot: a bowl of soup
        // The sector is the lower half of a disc, a bowl with a flat top. The flat ellipse after
        // it is the soup's surface and hides the straight cut.
        c.sector(cx, fy - h * 0.04f, w * 0.3f, 1.5708f, 4.7124f, outlined(Rgba::hex(0xffffff), 2));
        c.ellipse(cx, fy - h * 0.04f, w * 0.28f, h * 0.08f, Paint::solid(a));
        break;
    case 3: // oven: a cake slice
        c.polygon({cx - w * 0.28f, fy + h * 0.12f, cx + w * 0.28f, fy + h * 0.12f, cx + w * 0.18f,
                   fy - h * 0.2f, cx - w * 0.18f, fy - h * 0.2f},
                  outlined(a, 2));
        c.roundRect(cx - w * 0.2f, fy - h * 0.24f, w * 0.4f, h * 0.1f, 4, Paint::solid(b));
        break;
    case 4: // grill: skewers
        for (int i = -1; i <= 1; ++i) {
            // Each stick leans to the right, from its lower end to its upper one. The meat is
            // drawn after it and leaves both ends showing; the middle skewer takes the topping
            // colour.
            c.line(cx + float(i) * w * 0.15f - w * 0.05f, fy + h * 0.15f,
                   cx + float(i) * w * 0.15f + w * 0.05f, fy - h * 0.3f, 3,
                   Paint::solid(Rgba::hex(0x8d6e63)));
            c.roundRect(cx + float(i) * w * 0.15f - w * 0.05f, fy - h * 0.18f, w * 0.1f, h * 0.25f, 5,
                        outlined(i ? a : b, 2));
        }
        break;
    case 5: // steamer: buns
        for (int i = -1; i <= 1; ++i)
            c.circle(cx + float(i) * w * 0.17f, fy - float(i == 0) * h * 0.05f, w * 0.11f,
                     outlined(Rgba::hex(0xfff3e0), 2));
        c.circle(cx, fy - h * 0.06f, w * 0.04f, Paint::solid(a));
        break;
    case 6: // cauldron: a spooky stew
        c.ellipse(cx, fy, w * 0.28f, h * 0.2f, outlined(Rgba::hex(0x7e57c2), 2));
        c.circle(cx - w * 0.08f, fy - h * 0.05f, h * 0.06f, Paint::solid(Rgba::hex(0xff8f00)));
        c.circle(cx + w * 0.1f, fy + h * 0.02f, h * 0.05f, Paint::solid(Rgba::hex(0x9ccc65)));
        break;
    case 7: // wok: noodles
        c.ellipse(cx, fy, w * 0.3f, h * 0.18f, outlined(Rgba::hex(0xffe082), 2));
        // The strands are 0.08 of the width apart at the top and 0.06 at the bottom, so they draw
        // together, and the extra 4 pixels give them a slant.
        for (int i = -2; i <= 2; ++i)
            c.line(cx + float(i) * w * 0.08f, fy - h * 0.1f, cx + float(i) * w * 0.06f + 4, fy + h * 0.1f, 3,
                   Paint::solid(Rgba::hex(0xf9a825)));
        c.circle(cx, fy - h * 0.05f, h * 0.06f, Paint::solid(a));
        break;
    case 8: // fryer: fries in a cup
        // The fries come before the cup. They end at 0.02 h above the food's centre while the
        // cup's rim is at 0.12 h, so the cup hides their lower ends.
        for (int i = -2; i <= 2; ++i)
            c.roundRect(cx + float(i) * w * 0.06f - 3, fy - h * 0.32f, 7, h * 0.3f, 3,
                        Paint::solid(Rgba::hex(0xffd54f)).line(Rgba::hex(0xc49000), 1));
        c.polygon({cx - w * 0.2f, fy - h * 0.12f, cx + w * 0.2f, fy - h * 0.12f, cx + w * 0.15f,
                   fy + h * 0.15f, cx - w * 0.15f, fy + h * 0.15f},
                  outlined(a, 2));
        break;
    case 9: // blender: a smoothie glass
        c.polygon({cx - w * 0.15f, fy - h * 0.35f, cx + w * 0.15f, fy - h * 0.35f, cx + w * 0.1f,
                   fy + h * 0.12f, cx - w * 0.1f, fy + h * 0.12f},
                  outlined(a, 2));
        c.line(cx + w * 0.05f, fy - h * 0.35f, cx + w * 0.12f, fy - h * 0.5f, 3,
               Paint::solid(Rgba::hex(0xe53935)));
        break;
    default: // ice-cream machine: scoops in a cup
        // The cone is drawn before the scoops so that they cover its straight upper edge.
        c.polygon({cx - w * 0.14f, fy, cx + w * 0.14f, fy, cx, fy + h * 0.2f},
                  outlined(Rgba::hex(0xd7a86e), 2));
        c.circle(cx - w * 0.07f, fy - h * 0.08f, w * 0.1f, outlined(a, 2));
        c.circle(cx + w * 0.07f, fy - h * 0.1f, w * 0.1f, outlined(b, 2));
        break;
    }
}

// The id holds a group in the hundreds and an entry from 1 in the rest: 105 is the fifth food and
// 203 the third tool, and other groups are treated as tales. The subject is drawn on a smaller
// square canvas, so plated(), item() and icon() can be reused unchanged, and is then copied to the
// middle of the card.
void Painter::encyclopediaPicture(Canvas& c, int id) const {
    const float w = float(c.width()), h = float(c.height()), s = std::min(w, h), cx = w / 2;
    const int group = id / 100, n = id % 100;
    // Foods: the entry's dish on its kitchenware's plate (ware, food colour, topping colour).
    struct Plate {
        int ware;
        // A b of 0 means that the dish has no topping colour of its own; a is then passed for
        // both. Black can therefore not be given as a topping.
        uint32_t a, b;
    };
    // Indexed by the entry number minus one, so a new food belongs at the end. When the table
    // grows, its size and the upper limit of the clamp below have to grow with it.
    static const Plate kFoods[21] = {
        {1, 0xfff3c4, 0},        {2, 0xe57373, 0},        {8, 0xe53935, 0},        {5, 0xf48fb1, 0},
        {4, 0x8d4a2f, 0x7cb342}, {2, 0xfff3e0, 0},        {3, 0xd7a86e, 0xffe082}, {2, 0x7cb342, 0},
        {7, 0x8bc34a, 0},        {2, 0xffcc80, 0},        {1, 0x8d4a2f, 0},        {1, 0xffcc80, 0},
        {2, 0xff8a65, 0},        {3, 0xffb74d, 0x90caf9}, {2, 0xffe082, 0},        {2, 0xd7ccc8, 0},
        {4, 0xffcc80, 0xffb74d}, {3, 0xff9800, 0xfff3e0}, {1, 0xff7043, 0},        {5, 0xff8a65, 0},
        {3, 0xf8bbd0, 0xe91e63}};
    // Tales: a scene colour behind each.
    static const uint32_t kTaleSky[9] = {0xffe0b2, 0x90a4ae, 0xd1c4e9, 0x283593, 0xfff9c4,
                                         0x1a237e, 0xc8e6c9, 0xffccbc, 0xffcdd2};
    // An entry number outside 1 to 9 takes the first or the last scene colour, so the index stays
    // within the table.
    Rgba back = group == 1   ? Rgba::hex(0xfff8e1)
                : group == 2 ? Rgba::hex(0xe3f2fd)
                             : Rgba::hex(kTaleSky[std::clamp(n - 1, 0, 8)]);
    c.roundRect(4, 4, w - 8, h - 8, 18, Paint::gradient(back, 0.1f).line(back.darker(0.4f), 3));
    // On a 200 by 200 card the inner canvas is 168, and the copy at the end starts at 100 - 84 =
    // 16 on both axes, which leaves an even frame.
    const int inner = int(s * 0.84f);
    Canvas art(inner, inner);
    if (group == 1) {
        const Plate& p = kFoods[std::clamp(n - 1, 0, 20)];
        plated(art, p.ware, Rgba::hex(p.a), Rgba::hex(p.b ? p.b : p.a));
    } else if (group == 2 && n <= 6) {
        // The tools skip the cauldron, so the sixth entry is 5007 and not 5006. The entry number
        // indexes the table directly, which means this group's ids have to start at 201.
        static const int kWares[6] = {5001, 5002, 5003, 5004, 5005, 5007};
        item(art, kWares[n - 1], false);
    } else if (group == 2) {
        const float a = float(inner), m = a / 2;
        if (n == 7) { // the chef's knife
            art.polygon({a * 0.2f, m + a * 0.06f, a * 0.62f, m - a * 0.16f, a * 0.66f, m + a * 0.06f},
                        outlined(Rgba::hex(0xcfd8dc), 2));
            art.roundRect(a * 0.62f, m - a * 0.02f, a * 0.22f, a * 0.1f, a * 0.04f,
                          outlined(Rgba::hex(0x6d4c41), 2));
        } else if (n == 8) { // the wooden spoon
            art.line(a * 0.3f, a * 0.75f, a * 0.58f, a * 0.38f, a * 0.06f, Paint::solid(Rgba::hex(0xa1887f)));
            art.ellipse(a * 0.64f, a * 0.3f, a * 0.12f, a * 0.16f, outlined(Rgba::hex(0xbcaaa4), 2));
        } else { // the spice rack: a shelf of three jars
            art.roundRect(a * 0.12f, a * 0.66f, a * 0.76f, a * 0.08f, 3, outlined(Rgba::hex(0x8d6e63), 2));
            for (int i = 0; i < 3; ++i) {
                Rgba jar = hueColor(i * 4 + 1, 0.55f, 0.85f);
                // The jars start at 0.18 of the width and repeat every 0.23, so the last one ends
                // at 0.82, inside the shelf's end at 0.88. The lids are drawn after the jars and
                // cover their upper rims.
                art.roundRect(a * (0.18f + 0.23f * float(i)), a * 0.36f, a * 0.18f, a * 0.3f, a * 0.04f,
                              outlined(jar, 2));
                art.roundRect(a * (0.18f + 0.23f * float(i)), a * 0.3f, a * 0.18f, a * 0.07f, 2,
                              Paint::solid(Rgba::hex(0x5d4037)));
            }
        }
    } else {
        const float a = float(inner), m = a / 2;
        // Tales 2, 4, 6, 7 and 8 have scenes of their own; the others show one large icon from the
        // table in the default branch.
        switch (n) {
        case 2: // rain over a queue: a cloud and its drops
            for (float dx : {-0.18f, 0.0f, 0.18f})
                art.circle(m + a * dx, m - a * 0.1f - (dx == 0.0f ? a * 0.06f : 0.0f), a * 0.17f,
                           Paint::solid(Rgba::hex(0xeceff1)));
            // The lower end of each drop lies 0.05 further left than the upper one, which makes
            // the rain slant.
            for (float dx : {-0.2f, -0.05f, 0.1f, 0.25f})
                art.line(m + a * dx, m + a * 0.16f, m + a * dx - a * 0.05f, m + a * 0.32f, a * 0.035f,
                         Paint::solid(Rgba::hex(0x4fc3f7)));
            break;
        case 4: // festival night: a lantern under the stars
            art.line(m, a * 0.12f, m, a * 0.28f, 2, Paint::solid(Rgba::hex(0xffe082)));
            art.ellipse(m, a * 0.5f, a * 0.2f, a * 0.24f, outlined(Rgba::hex(0xe53935), 2));
            art.roundRect(m - a * 0.1f, a * 0.23f, a * 0.2f, a * 0.06f, 2, Paint::solid(Rgba::hex(0xffb300)));
            art.roundRect(m - a * 0.1f, a * 0.71f, a * 0.2f, a * 0.06f, 2, Paint::solid(Rgba::hex(0xffb300)));
            for (float sx : {0.15f, 0.82f, 0.78f})
                art.star(a * sx, a * (sx > 0.8f ? 0.2f : 0.3f), a * 0.05f, a * 0.02f,
                         Paint::solid(Rgba::hex(0xfff59d)));
            break;
        case 6: // a midnight snack: the moon over a bowl
            art.circle(m + a * 0.18f, a * 0.28f, a * 0.14f, Paint::solid(Rgba::hex(0xfff59d)));
            // A second circle in this scene's own sky colour bites into the moon and leaves a
            // crescent. Reading it from kTaleSky keeps the two in step if the sky changes.
            art.circle(m + a * 0.25f, a * 0.24f, a * 0.12f, Paint::solid(Rgba::hex(kTaleSky[5])));
            icon(art, "pot", m, a * 0.62f, a * 0.5f);
            break;
        case 7: { // the lost cat
            Rgba fur = Rgba::hex(0xffb74d);
            // The ears go before the head, which covers their inner corners, as with the capsule
            // toys.
            ears(art, m, {a * 0.26f, m - a * 0.02f, a * 0.2f, m - a * 0.34f, a * 0.04f, m - a * 0.14f},
                 outlined(fur, 2));
            art.circle(m, m + a * 0.04f, a * 0.26f, outlined(fur, 2));
            art.circle(m - a * 0.1f, m, a * 0.035f, Paint::solid(kInk));
            art.circle(m + a * 0.1f, m, a * 0.035f, Paint::solid(kInk));
            art.polygon({m - a * 0.03f, m + a * 0.08f, m + a * 0.03f, m + a * 0.08f, m, m + a * 0.12f},
                        Paint::solid(Rgba::hex(0xf06292)));
            break;
        }
        // The middle guest is the last in the loop and stands a little lower, so it appears in
        // front of the other two.
        case 8: // a full house: three guests side by side
            for (float dx : {-0.26f, 0.26f, 0.0f})
                icon(art, "guest", m + a * dx, m + (dx == 0.0f ? a * 0.04f : 0.0f), a * 0.42f);
            break;
        default: {
            // The empty names belong to the entries with their own case above and are not reached
            // from here. The clamp sends a number past 9 to the last icon and 0 to the first.
            static const char* kIcons[9] = {"guest", "", "book", "", "star", "", "", "", "gift_big"};
            icon(art, kIcons[std::clamp(n - 1, 0, 8)], m, m, a * 0.8f);
            break;
        }
        }
    }
    c.blit(art, int(cx) - inner / 2, int(h / 2) - inner / 2);
}

// One frame of a guest. The type chooses shirt, skin and headgear, and the frame chooses the mood
// and the bounce. Body, head, hair, face and mood marks are laid on in that order.
void Painter::guest(Canvas& c, int type, int frame) const {
    float w = float(c.width()), h = float(c.height()), cx = w / 2;
    // Mood by frame range: 1-3 calm, 4-6 impatient, 7-9 angry, 10-19 happy.
    int mood = frame <= 3 ? 0 : frame <= 6 ? 1 : frame <= 9 ? 2 : 3;
    // Frames 1, 2 and 3 shift the figure by -2, 0 and 2 pixels, and the cycle repeats. The body's
    // height shrinks by the same amount as its top moves down, so its lower edge stays on the
    // image's bottom edge.
    float bob = float((frame - 1) % 3) * 2.0f - 2.0f;
    // Happy guests hop instead. The absolute value keeps the offset at or above the resting place:
    // frame 10 gives 0 and frame 12 gives about -9.9, nearly the full ten pixels up.
    if (mood == 3) bob = -std::fabs(std::sin(float(frame - 10) * 0.7f)) * 10.0f;
    // The shirts and skins are parallel tables of nine entries, indexed by the same number; they
    // must keep the same length as the remainder taken below.
    static const uint32_t shirts[] = {0x4f9de0, 0xe05f5f, 0x5fbf6a, 0xf2a93b, 0x9b6fd6,
                                      0x2bb3a8, 0xe0709e, 0x7d8cc4, 0xc9a227};
    static const uint32_t skins[] = {0xffd9b3, 0xf1c27d, 0xe0ac69, 0xffe0bd, 0xc68642,
                                     0xffd9b3, 0xf1c27d, 0xffe0bd, 0xe0ac69};
    bool special = type == 99;
    // Types count from 1 and repeat after nine, so type 10 has the clothes of type 1. The special
    // guest borrows skin 0 and has its own shirt colour.
    int t = special ? 0 : (type - 1) % 9;
    Rgba shirt = special ? Rgba::hex(0xffd54f) : Rgba::hex(shirts[t]);
    Rgba skin = Rgba::hex(skins[t]);
    // A bust: the figure stands on the counter's back edge with its order box just above its head.
    float headR = w * 0.27f, headY = h * 0.4f + bob;
    // Body
    c.roundRect(cx - w * 0.36f, h * 0.6f + bob, w * 0.72f, h * 0.4f - bob, w * 0.25f, outlined(shirt, 3));
    if (special)
        c.star(cx, h * 0.78f + bob, w * 0.12f, w * 0.06f, Paint::solid(Rgba::hex(0xe53935)));
    else
        c.circle(cx, h * 0.76f + bob, w * 0.05f, Paint::solid(shirt.lighter(0.5f)));
    // Head
    c.circle(cx, headY, headR, outlined(skin, 3, 0.08f));
    // Hair or hat per type
    Rgba hair = Rgba::hex(t % 3 == 0 ? 0x4e342e : t % 3 == 1 ? 0x212121 : 0xa1662f);
    // t ends at 8, so the 9 passed for the special guest always lands in the default branch with
    // the crown.
    switch (special ? 9 : t) {
    case 0:
        // The hair spans 1.5 radians to either side of straight up, just short of the head's upper
        // half. The eyes are drawn later and stay on top of it.
        c.sector(cx, headY, headR, -1.5f, 1.5f, Paint::solid(hair));
        break;
    case 1:
        c.roundRect(cx - headR * 0.9f, headY - headR * 1.25f, headR * 1.8f, headR * 0.6f, 8,
                    outlined(Rgba::hex(0x37474f), 2));
        break;
    case 2:
        for (int i = -2; i <= 2; ++i)
            c.circle(cx + float(i) * headR * 0.38f, headY - headR * 0.85f, headR * 0.28f, Paint::solid(hair));
        break;
    case 3:
        c.polygon(
            {cx - headR, headY - headR * 0.5f, cx, headY - headR * 1.6f, cx + headR, headY - headR * 0.5f},
            outlined(Rgba::hex(0xe53935), 2));
        break;
    case 4:
        c.ellipse(cx, headY - headR * 0.8f, headR * 1.1f, headR * 0.35f, Paint::solid(Rgba::hex(0xffeb3b)));
        break;
    case 5:
        c.sector(cx, headY, headR * 1.05f, -1.9f, 1.9f, Paint::solid(Rgba::hex(0xff7043)));
        break;
    case 6:
        c.circle(cx, headY - headR * 1.05f, headR * 0.35f, Paint::solid(hair));
        c.sector(cx, headY, headR, -1.4f, 1.4f, Paint::solid(hair));
        break;
    case 7:
        c.roundRect(cx - headR * 0.6f, headY - headR * 1.7f, headR * 1.2f, headR * 0.9f, 4,
                    Paint::solid(Rgba::hex(0x212121)));
        c.roundRect(cx - headR, headY - headR * 0.9f, headR * 2, headR * 0.2f, 3,
                    Paint::solid(Rgba::hex(0x212121)));
        break;
    case 8:
        c.sector(cx, headY, headR, -1.6f, 1.6f, Paint::solid(Rgba::hex(0xeeeeee)));
        break;
    default: // special guest: a crown
        c.polygon({cx - headR * 0.8f, headY - headR * 0.7f, cx - headR * 0.8f, headY - headR * 1.5f,
                   cx - headR * 0.3f, headY - headR * 1.05f, cx, headY - headR * 1.6f, cx + headR * 0.3f,
                   headY - headR * 1.05f, cx + headR * 0.8f, headY - headR * 1.5f, cx + headR * 0.8f,
                   headY - headR * 0.7f},
                  outlined(Rgba::hex(0xffc107), 2));
        break;
    }
    // Face
    float ex = headR * 0.38f, ey = headY - headR * 0.05f;
    if (mood == 2) {
        // The outer ends of the brows are five pixels higher than the inner ones, which gives the
        // angry look.
        c.line(cx - ex - 6, ey - 10, cx - ex + 6, ey - 5, 3, Paint::solid(kInk));
        c.line(cx + ex + 6, ey - 10, cx + ex - 6, ey - 5, 3, Paint::solid(kInk));
    }
    if (mood == 3) {
        // A happy eye is a ring whose lower part is painted over with skin, so the patch has to
        // follow both rings.
        c.ring(cx - ex, ey + 2, 6, 2.5f, Paint::solid(kInk));
        c.ring(cx + ex, ey + 2, 6, 2.5f, Paint::solid(kInk));
        c.roundRect(cx - ex - 2, ey + 4, 2 * ex + 4, 8, 3,
                    Paint::solid(skin)); // hides the lower half: closed happy eyes
    } else {
        c.circle(cx - ex, ey, 4.5f, Paint::solid(kInk));
        c.circle(cx + ex, ey, 4.5f, Paint::solid(kInk));
    }
    float my = headY + headR * 0.45f;
    // The mouth follows the mood. Sectors around the downward direction look like a smile, wider
    // for the happy mood, and the one around the upward direction like a frown. The impatient
    // mouth is a line whose right end flips by two pixels between odd and even frames, so it seems
    // to twitch.
    if (mood == 0)
        c.sector(cx, my - 3, headR * 0.25f, 1.9f, 4.4f, Paint::solid(Rgba::hex(0xc0504d)));
    else if (mood == 1)
        c.line(cx - headR * 0.22f, my, cx + headR * 0.22f, my + (frame % 2 ? 2.0f : -2.0f), 3,
               Paint::solid(kInk));
    else if (mood == 2)
        c.sector(cx, my + 6, headR * 0.22f, -1.3f, 1.3f, Paint::solid(Rgba::hex(0x8b1a1a)));
    else
        c.sector(cx, my - 4, headR * 0.32f, 1.6f, 4.7f, Paint::solid(Rgba::hex(0xd84343)));
    // Cheeks and mood marks
    if (mood == 3 || mood == 0) {
        c.circle(cx - headR * 0.62f, headY + headR * 0.25f, 5, Paint::solid(Rgba{1, 0.45f, 0.5f, 0.5f}));
        c.circle(cx + headR * 0.62f, headY + headR * 0.25f, 5, Paint::solid(Rgba{1, 0.45f, 0.5f, 0.5f}));
    }
    // The small blue drop beside the head is sweat, the mark of the impatient frames.
    if (mood == 1)
        c.ellipse(cx + headR * 0.8f, headY - headR * 0.5f, 4, 7, Paint::solid(Rgba::hex(0x64b5f6)));
    if (mood == 2) {
        float vx = cx + headR * 0.85f, vy = headY - headR * 0.85f;
        c.line(vx - 8, vy, vx + 8, vy, 3, Paint::solid(Rgba::hex(0xe53935)));
        c.line(vx, vy - 8, vx, vy + 8, 3, Paint::solid(Rgba::hex(0xe53935)));
        // Flushed face (only the face: a tint over the whole frame would show as a box on screen).
        c.circle(cx, headY, headR - 2, Paint::solid(Rgba{1, 0.2f, 0.1f, 0.16f}));
    }
    // The heart shows on the even happy frames only, 10, 12 and so on to 18, so it blinks while
    // the animation plays.
    if (mood == 3 && frame % 2 == 0) icon(c, "heart", w * 0.82f, h * 0.12f, w * 0.22f);
    // Collar and buttons instead of a number: the guests differ by hair, hat, skin and shirt.
    c.polygon({cx - w * 0.14f, h * 0.6f + bob, cx, h * 0.68f + bob, cx + w * 0.14f, h * 0.6f + bob},
              Paint::solid(kWhite.withAlpha(0.85f)).line(shirt.darker(0.35f), 1.5f));
    // The special guest wears a star on the chest instead, so the two buttons at 0.84 and 0.91 of
    // the height are left out.
    if (!special)
        for (int i = 0; i < 2; ++i)
            c.circle(cx, h * (0.84f + 0.07f * float(i)) + bob, w * 0.025f, Paint::solid(shirt.darker(0.35f)));
}

// Picks the drawing by number range: kitchenware from 5001, drinks and snacks from 2001 and 2501,
// telephones from 3100, lucky cats from 3200. Each range returns when it is done, and an id
// outside them shows its number as text.
void Painter::item(Canvas& c, int id, bool button) const {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h / 2, s = std::min(w, h);
    // The light button tile is painted before the ranges are tested, so it lies behind whichever
    // item follows.
    if (button) c.roundRect(2, 2, w - 4, h - 4, s * 0.2f, outlined(Rgba::hex(0xfff1d6), 2.5f, 0.08f));
    if (id >= 5001 && id <= 5010) {
        // in id order: pan, pot, oven, grill, steamer, cauldron, wok, fryer, blender, ice cream
        int k = id - 5001;
        Rgba col = hueColor(k * 3 + 2, 0.35f, 0.75f);
        switch (k) {
        case 0:
            c.circle(cx - s * 0.05f, cy, s * 0.3f, outlined(Rgba::hex(0x455a64), 2));
            c.line(cx + s * 0.2f, cy, cx + s * 0.45f, cy - s * 0.1f, s * 0.08f,
                   Paint::solid(Rgba::hex(0x6d4c41)));
            break;
        case 1:
            icon(c, "pot", cx, cy, s * 0.85f);
            break;
        case 2:
            c.roundRect(cx - s * 0.35f, cy - s * 0.32f, s * 0.7f, s * 0.64f, 6,
                        outlined(Rgba::hex(0xcfd8dc), 2));
            c.roundRect(cx - s * 0.25f, cy - s * 0.12f, s * 0.5f, s * 0.35f, 4,
                        Paint::solid(Rgba::hex(0xff8a65)));
            break;
        case 3:
            c.roundRect(cx - s * 0.36f, cy - s * 0.1f, s * 0.72f, s * 0.3f, 5,
                        outlined(Rgba::hex(0x37474f), 2));
            for (int i = -2; i <= 2; ++i)
                c.line(cx + float(i) * s * 0.13f, cy - s * 0.3f, cx + float(i) * s * 0.13f, cy - s * 0.1f, 3,
                       Paint::solid(Rgba::hex(0xff7043)));
            break;
        case 4:
            for (int i = 0; i < 3; ++i)
                c.roundRect(cx - s * 0.32f, cy - s * 0.3f + float(i) * s * 0.2f, s * 0.64f, s * 0.18f, 6,
                            outlined(Rgba::hex(0xd7a86e), 2));
            break;
        case 5:
            c.ellipse(cx, cy + s * 0.05f, s * 0.36f, s * 0.28f, outlined(Rgba::hex(0x424242), 2));
            c.ellipse(cx, cy - s * 0.15f, s * 0.3f, s * 0.08f, Paint::solid(Rgba::hex(0x9ccc65)));
            break;
        case 6:
            // The sector is centred on straight down and slightly narrower than a half disc, which
            // gives the wok its shallow, round bottom.
            c.sector(cx, cy - s * 0.1f, s * 0.36f, 1.7f, 4.58f, outlined(Rgba::hex(0x546e7a), 2));
            c.line(cx - s * 0.36f, cy - s * 0.1f, cx - s * 0.48f, cy - s * 0.2f, s * 0.06f,
                   Paint::solid(Rgba::hex(0x6d4c41)));
            break;
        case 7:
            c.roundRect(cx - s * 0.32f, cy - s * 0.2f, s * 0.64f, s * 0.45f, 6,
                        outlined(Rgba::hex(0xb0bec5), 2));
            c.roundRect(cx - s * 0.22f, cy - s * 0.3f, s * 0.44f, s * 0.15f, 3,
                        Paint::solid(Rgba::hex(0xffd54f)));
            break;
        case 8:
            c.polygon({cx - s * 0.2f, cy - s * 0.35f, cx + s * 0.2f, cy - s * 0.35f, cx + s * 0.15f,
                       cy + s * 0.15f, cx - s * 0.15f, cy + s * 0.15f},
                      outlined(Rgba::hex(0xb3e5fc), 2));
            c.roundRect(cx - s * 0.22f, cy + s * 0.15f, s * 0.44f, s * 0.2f, 4,
                        Paint::solid(Rgba::hex(0x607d8b)));
            break;
        default:
            c.roundRect(cx - s * 0.28f, cy - s * 0.35f, s * 0.56f, s * 0.7f, 8,
                        outlined(Rgba::hex(0xf8bbd0), 2));
            c.circle(cx, cy - s * 0.05f, s * 0.12f, Paint::solid(Rgba::hex(0xffffff)));
            break;
        }
        (void)col;
        return;
    }
    if ((id >= 2001 && id <= 2017) || (id >= 2501 && id <= 2511)) { // drinks and snacks
        // The drawing comes from FoodPainter alone; there is no lettered shape here as there is in
        // food().
        FoodPainter(c).draw(id);
        return;
    }
    if (id >= 3100 && id < 3200) { // telephone by level
        icon(c, "phone", cx, cy, s * 0.8f);
        // The last two digits are the level: 3103 is level 3. Level 0 shows the plain telephone
        // without a badge.
        int lv = id - 3100;
        if (lv > 0) { // the level on a dark badge, readable on the light cells
            c.circle(w * 0.79f, h * 0.79f, s * 0.17f, outlined(Rgba::hex(0x6d4c41), 2));
            // The text box is 0.38 wide from 0.6, so its middle is at 0.79, the centre of the
            // badge. Move the two together. The cat's badge follows the same rule around 0.8.
            label(c, std::to_string(lv), w * 0.6f, h * 0.6f, w * 0.38f, h * 0.38f, int(s * 0.28f), kWhite,
                  kInk);
        }
        return;
    }
    if (id >= 3200 && id < 3300) { // lucky cat by level
        int lv = id - 3200;
        // Level 0 turns the cat grey and, as with the telephone, leaves out the badge; from level
        // 1 on it is cream.
        Rgba col = lv == 0 ? Rgba::hex(0xbdbdbd) : Rgba::hex(0xfffaf0);
        c.roundRect(cx - s * 0.3f, cy - s * 0.05f, s * 0.6f, s * 0.45f, s * 0.2f, outlined(col, 2, 0.05f));
        c.circle(cx, cy - s * 0.15f, s * 0.25f, outlined(col, 2, 0.05f));
        ears(c, cx, {s * 0.24f, cy - s * 0.25f, s * 0.2f, cy - s * 0.45f, s * 0.06f, cy - s * 0.36f},
             outlined(col, 2));
        c.circle(cx - s * 0.09f, cy - s * 0.17f, s * 0.03f, Paint::solid(kInk));
        c.circle(cx + s * 0.09f, cy - s * 0.17f, s * 0.03f, Paint::solid(kInk));
        // The raised paw: a narrow upright capsule to the right of the head, drawn after the body
        // so that its lower end lies over the shoulder.
        c.roundRect(cx + s * 0.2f, cy - s * 0.45f, s * 0.12f, s * 0.3f, s * 0.06f, outlined(col, 2));
        icon(c, "coin", cx, cy + s * 0.2f, s * 0.3f);
        if (lv > 0) { // the level on a dark badge, readable on the light cells
            c.circle(w * 0.8f, h * 0.8f, s * 0.16f, outlined(Rgba::hex(0x6d4c41), 2));
            label(c, std::to_string(lv), w * 0.62f, h * 0.62f, w * 0.36f, h * 0.36f, int(s * 0.26f), kWhite,
                  kInk);
        }
        return;
    }
    // An id without a range is still recognisable in the finished pack, because its number is
    // written across the image.
    label(c, std::to_string(id), 0, 0, w, h, int(s * 0.3f), kInk, Rgba{0, 0, 0, 0});
}

// Paints one tile of the scrolling map: ground, patches, road, trees and flowers. Everything
// depends on the tile number, the size and the level path, with no clock or outside random source,
// so a rebuild gives the same tile.
void Painter::tile(Canvas& c, int n) const {
    float w = float(c.width()), h = float(c.height());
    // Green landscape whose shade drifts from tile to tile so the scroll reads as progress. Tiles
    // stack upwards: a tile's top edge has the shade of the next tile's bottom edge, so no seam shows.
    auto edge = [](int k) {
        static const float kShade[4] = {0.0f, 0.2f, 0.4f, 0.2f};
        // The shades repeat every four edges. The double remainder keeps the index positive: k =
        // -1 gives (-1 + 4) % 4 = 3, where a plain % would stay at -1.
        return Rgba::hex(0x8fd16a).mix(Rgba::hex(0x5fb35a), kShade[((k % 4) + 4) % 4]);
    };
    Rgba grass = edge(n).mix(edge(n - 1), 0.5f);
    // The distance function returns -1 everywhere, so the whole rectangle counts as inside and
    // only the gradient matters. Tile 2 runs from shade 0.4 at the top to 0.2 at the bottom, and
    // tile 3 above it starts its own bottom edge at 0.4.
    c.fillShape(
        0, 0, w, h, [](float, float) { return -1.0f; }, Paint{edge(n), edge(n - 1)}, 0, h);
    // Meadow patches, trees and flowers at fixed, number-seeded places.
    uint32_t seed = uint32_t(n) * 2654435761u;
    // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. The
    // upper 24 bits divided by 2 to the 24th give a value from 0 up to but not including 1. The
    // seed is shared, so adding or removing a call moves everything placed after it.
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    // Patches, trees and flowers keep clear of the top and bottom edges, where they would be cut.
    for (int i = 0; i < 8; ++i)
        c.ellipse(rnd() * w, 80 + rnd() * (h - 160), 60 + rnd() * 80, 30 + rnd() * 40,
                  Paint::solid(grass.lighter(0.12f).withAlpha(0.6f)));
    // The road through the level buttons of every place the tile is used (the map repeats tiles 1-3
    // at its top), continuing past the tile's edges so it joins the next tile's road.
    std::vector<int> uses{n - 1};
    // uses holds places counted from the bottom of the map, from 0. Tile 2 appears at place 1 and
    // again at place 12, so both stretches of road are drawn on it.
    if (n <= 3) uses.push_back(n + 10);
    // Each colour is drawn for all pieces before the next begins: borders 78 wide, then sand 64
    // wide, which leaves 7 on either side. Doing both per segment would lay the border of one
    // segment across the sand of the one before.
    const Paint border = Paint::solid(Rgba::hex(0xd1ad6c)), sand = Paint::solid(Rgba::hex(0xf3d9a4));
    std::vector<std::vector<std::pair<float, float>>> pieces;
    for (int use : uses) {
        std::vector<std::pair<float, float>> piece;
        float bottom = h * float(use);
        for (size_t i = 0; i < levelPath_.size(); ++i) {
            // The path's heights grow upwards from the bottom of the map while the canvas grows
            // downwards. With h = 1000, place 1 and a level at height 1300, y is 1000 - (1300 -
            // 1000) = 700.
            float y = h - (levelPath_[i].second - bottom);
            // Levels up to a quarter of a tile outside are kept, so the road runs on over the edge
            // towards its neighbour. A level further away than that is dropped, together with the
            // stretch leading to it.
            bool near = y > -h * 0.25f && y < h * 1.25f;
            // The path's x values are given for a map 640 wide and are scaled to the tile's real
            // width.
            if (near) piece.emplace_back(levelPath_[i].first * w / 640.0f, y);
        }
        // A piece may be empty or have a single point. The loops below test i + 1 < size(), which
        // is simply false then, where size() - 1 would wrap round for an empty one.
        pieces.push_back(piece);
    }
    if (levelPath_.empty()) {
        // Without the level table: a winding path, the same at both edges.
        std::vector<std::pair<float, float>> piece;
        for (int i = 0; i <= 40; ++i) {
            // The 41 points run from y = -12 to h + 12, so the road's ends lie outside the
            // picture.
            float y = (h + 24) * float(i) / 40.0f - 12;
            // The sine makes one full turn per tile, and adding the whole number n does not change
            // it. The road is therefore at w / 2 at the top and the bottom of each tile and meets
            // its neighbour.
            piece.emplace_back(w / 2 + std::sin((y / h + float(n)) * 3.14159f * 2) * w * 0.25f, y);
        }
        pieces.push_back(piece);
    }
    for (const auto* paint : {&border, &sand})
        for (const auto& piece : pieces)
            for (size_t i = 0; i + 1 < piece.size(); ++i)
                c.line(piece[i].first, piece[i].second, piece[i + 1].first, piece[i + 1].second,
                       paint == &border ? 78.0f : 64.0f, *paint);
    // Tells whether a point is far enough from the road, by measuring its distance to each segment
    // of each piece. It is used for the trees.
    auto offRoad = [&](float x, float y) {
        for (const auto& piece : pieces)
            for (size_t i = 0; i + 1 < piece.size(); ++i) {
                float ax = piece[i].first, ay = piece[i].second, bx = piece[i + 1].first,
                      by = piece[i + 1].second;
                float dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
                // t is the nearest point's position along the segment, held between its two ends.
                // len is the squared length; two equal points make it 0, and the test then avoids
                // a division by zero.
                float t = len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0f, 1.0f) : 0;
                // A road 78 wide reaches 39 from its middle and a tree's crown has a radius of 24.
                // Together they make 63, so a distance of 80 keeps them apart.
                if (std::hypot(x - ax - t * dx, y - ay - t * dy) < 80) return false;
            }
        return true;
    };
    for (int i = 0; i < 10; ++i) {
        float x = rnd() * w, y = 50 + rnd() * (h - 100);
        // A tree that would touch the road is left out, not moved, so a tile has ten trees at
        // most. Its random numbers are already spent, so the later trees keep their places.
        if (!offRoad(x, y)) continue;
        // Shadow, trunk and crown from the ground up. The crown reaches 32 above y and the shadow
        // 30 below; with y kept 50 from the edges the tree stays whole.
        c.ellipse(x, y + 22, 26, 8, Paint::solid(Rgba{0, 0, 0, 0.12f}));
        c.roundRect(x - 5, y, 10, 26, 3, Paint::solid(Rgba::hex(0x8d6e63)));
        c.circle(x, y - 8, 24, outlined(Rgba::hex(0x43a047), 2.5f));
    }
    // A margin of 8 is enough for dots with a radius of 4. Adding n to the hue number changes the
    // order of the flower colours from tile to tile.
    for (int i = 0; i < 16; ++i)
        c.circle(rnd() * w, 8 + rnd() * (h - 16), 4, Paint::solid(hueColor(i + n, 0.5f, 1.0f)));
}

// Turns one ImageSpec into a finished canvas. The kinds are tested in order and the first match
// draws, so narrower tests, such as a panel or cell with a recipe or a dark cell, must stay above
// the plain ones. Nothing is kept between calls.
Canvas Painter::paint(const ImageSpec& desc) const {
    Canvas c(desc.width, desc.height);
    const float w = float(desc.width), h = float(desc.height), s = std::min(w, h);
    const std::string& k = desc.kind;
    std::string theme = desc.param("theme");
    Rgba fam = familyColor(desc.sheet, theme);
    // The spec's own colour beats both theme and sheet. An unreadable value falls back to
    // 0xf08a3c, the colour familyColor() gives to unlisted sheets.
    if (desc.params.count("color")) fam = Rgba::hex(parseHex(desc.param("color"), 0xf08a3c));
    // Lines are 4 percent of the shorter side but at least 2 pixels: an image of 100 gets 4 and
    // one of 30 gets 2.
    float lw = std::max(2.0f, s * 0.04f);
    // Missing arguments count as 0, so a picture without numbers in its pattern can still go
    // through the branches that read them.
    int a0 = desc.args.empty() ? 0 : desc.args[0];
    int a1 = desc.args.size() > 1 ? desc.args[1] : 0;

    if (k == "food")
        food(c, a0);
    else if (k == "dish")
        dish(c, a0, a1);
    else if (k == "guest")
        guest(c, a0, a1);
    else if (k == "item" || k == "ware") {
        // base lets file numbers that start low reach an item range: an argument of 3 with a base
        // of 5000 draws item 5003, the oven.
        int id = a0 + desc.intParam("base", 0);
        item(c, id, desc.intParam("button") != 0);
    } else if (k == "tile")
        tile(c, a0);
    else if (k == "icon")
        icon(c, desc.param("icon"), w / 2, h / 2, s);
    else if (k == "text") {
        std::string words = textFor(desc);
        std::string style = desc.param("style", "button");
        // These are the values for the default button style, and an unknown style keeps them. The
        // styles below replace only what differs.
        Rgba fill = kWhite, outline = fam.darker(0.55f);
        int size = int(h * 0.62f);
        if (style == "title")
            size = int(h * 0.7f);
        else if (style == "caption") {
            fill = Rgba::hex(0x5a3a22);
            outline = Rgba{1, 1, 1, 0.9f};
            size = int(h * 0.42f);
        } else if (style == "label") {
            fill = fam.darker(0.45f);
            outline = Rgba{1, 1, 1, 0.85f};
        } else if (style == "stamp") {
            // The stamp's frame is painted here, before the words, which are drawn at the end of
            // the branch. Zero alpha then turns off the outline of the red letters.
            c.roundRect(2, 2, w - 4, h - 4, h * 0.3f,
                        Paint::solid(Rgba::hex(0xffffff).withAlpha(0.85f)).line(Rgba::hex(0xe53935), 3));
            fill = Rgba::hex(0xe53935);
            outline = Rgba{0, 0, 0, 0};
            size = int(h * 0.5f);
        }
        // size=N: one size for a family of images (a row of tabs reads uneven when each word fills its own)
        if (desc.params.count("size")) size = std::min(size, desc.intParam("size"));
        // With a height of 120 and band=40, the words get a box from y = 80, 38 high, at size 24.
        // The band sets its own size and ignores the size parameter; a band as tall as the image
        // or taller is ignored.
        if (int band = desc.intParam("band"); band > 0 && band < desc.height)
            // Words at the bottom of an image as tall as the round button it is centred on.
            label(c, words, 2, h - float(band), w - 4, float(band) - 2, int(float(band) * 0.62f), fill,
                  outline);
        else
            label(c, words, 4, 2, w - 8, h - 4, size, fill, outline);
    } else if ((k == "panel" || k == "cell") && desc.params.count("recipe")) {
        // The recipe cards. Both keep the places the screens put their pictures at: the food menu's card
        // (440x560 around (320, 687)) has eight ingredient slots, the kitchenware's plate and a
        // spotlight for the dish; the order card has the dish's plate on the left and the recipe's strip.
        Rgba paper = Rgba::hex(0xfff6e5), tan = Rgba::hex(0xe9d3b0);
        if (desc.param("recipe") == "menu") {
            // The same layering as the plain panel: a soft shadow, the coloured frame, the paper
            // from y = 90 on, which leaves a title strip above, and a light streak along the top.
            c.roundRect(6, 10, w - 12, h - 12, 34, Paint::solid(Rgba{0, 0, 0, 0.18f}));
            c.roundRect(4, 4, w - 8, h - 12, 32, Paint::gradient(fam, 0.12f).line(fam.darker(0.5f), 5));
            c.roundRect(22, 90, w - 44, h - 126, 22,
                        Paint::gradient(paper, 0.04f).line(fam.darker(0.25f), 3));
            c.roundRect(40, 18, w - 80, 14, 7, Paint::solid(Rgba{1, 1, 1, 0.35f}));
            // Screen x = 320 is the card's middle, 220 here. The two pale discs centred on it are
            // the dish's spotlight.
            c.circle(220, 212, 86, Paint::solid(Rgba::hex(0xffe9b0).withAlpha(0.7f)));
            c.circle(220, 212, 64, Paint::solid(Rgba::hex(0xfff3d2)));
            c.line(48, 384, w - 48, 384, 2, Paint::solid(tan));
            // Two rows of four slots with centres 65 apart, from 67 to 262. At 58 wide they leave
            // gaps of 7. The numbers are pixels of the 440 by 560 card and do not scale.
            for (int i = 0; i < 8; ++i)
                c.roundRect(67 + 65 * float(i % 4) - 29, (i < 4 ? 422.0f : 492.0f) - 29, 58, 58, 12,
                            Paint::solid(Rgba::hex(0xf7ead2)).line(tan, 2));
            // The kitchenware's plate starts at 365 - 40 = 325, clear of the last slot, which ends
            // at 291. Its y of 457 is midway between the two rows at 422 and 492.
            c.circle(365, 457, 40, Paint::solid(Rgba::hex(0xf7ead2)).line(fam.darker(0.2f), 3));
        } else {
            // Used for a recipe value other than "menu". Unlike the menu card, its inner parts are
            // placed in fractions of the size.
            c.roundRect(3, 5, w - 6, h - 6, 20, Paint::solid(Rgba{0, 0, 0, 0.18f}));
            c.roundRect(2, 2, w - 4, h - 6, 20, Paint::gradient(paper, 0.05f).line(fam.darker(0.3f), 3));
            // the dish's plate (the screen puts the dish's base at 0.2 of the height, 0.23 of the width)
            c.circle(w * 0.23f, h * 0.55f, h * 0.36f, Paint::solid(Rgba::hex(0xffe9b0).withAlpha(0.8f)));
            // Dashes of 4 pixels every 9 form the dotted line between the dish and the recipe's
            // strip.
            for (float y = h * 0.18f; y < h * 0.84f; y += 9)
                c.line(w * 0.31f, y, w * 0.31f, y + 4, 2, Paint::solid(tan));
            c.roundRect(w * 0.32f, h * 0.2f, w * 0.65f, h * 0.6f, h * 0.18f,
                        Paint::solid(Rgba::hex(0xf7ead2)));
        }
    } else if (k == "panel") {
        // side=N: the paper's margin left and right (a grid the screen lays out nearly panel-wide)
        const float side = float(desc.intParam("side", 22));
        c.roundRect(6, 10, w - 12, h - 12, 34, Paint::solid(Rgba{0, 0, 0, 0.18f}));
        c.roundRect(4, 4, w - 8, h - 12, 32, Paint::gradient(fam, 0.12f).line(fam.darker(0.5f), 5));
        // side moves both edges of the paper: at w = 600 the default 22 gives 22 to 578, and
        // side=10 gives 10 to 590. The top at 90 and the bottom at h - 36 stay where they are.
        c.roundRect(side, 90, w - 2 * side, h - 126, 22,
                    Paint::gradient(Rgba::hex(0xfff6e5), 0.04f).line(fam.darker(0.25f), 3));
        c.roundRect(40, 18, w - 80, 14, 7, Paint::solid(Rgba{1, 1, 1, 0.35f}));
        // The height test limits the scene to tall panels; a smaller panel of this theme keeps
        // plain paper, where the scene would take up the room for its content.
        if (theme == "halloween" && h > 600) {
            // The event list's panel: a night scene in the room over its words (the upper quarter of
            // the paper), bunting along the top, a moon, bats and a row of pumpkins.
            const float top = 96, bottom = h * 0.32f;
            c.roundRect(28, top, w - 56, bottom - top, 18,
                        Paint{Rgba::hex(0x4a2f7a), Rgba::hex(0x8a63c4)}.line(fam.darker(0.2f), 2));
            for (int i = 0; i < 14; ++i) {
                // Fourteen pennants share the width between 44 and w - 44, each narrowed by 2 on
                // both sides so that they do not touch. The cord is drawn afterwards, over their
                // upper edges.
                const float x0 = 44 + float(i) * (w - 88) / 14, x1 = x0 + (w - 88) / 14;
                c.polygon({x0 + 2, top + 6, x1 - 2, top + 6, (x0 + x1) / 2, top + 30},
                          Paint::solid(i % 2 ? Rgba::hex(0xff8f00) : Rgba::hex(0xb388ff)));
            }
            c.line(40, top + 6, w - 40, top + 6, 2, Paint::solid(Rgba::hex(0x3b2a20)));
            c.circle(w * 0.8f, top + 78, 34, Paint::solid(Rgba::hex(0xfff3c4)));
            // A disc in a night colour, shifted by 14 and -10, covers part of the moon and leaves
            // a crescent.
            c.circle(w * 0.8f + 14, top + 68, 30, Paint::solid(Rgba::hex(0x5a3a8c)));
            for (auto [bx, by, bs] : {std::array<float, 3>{w * 0.22f, top + 70, 1.0f},
                                      std::array<float, 3>{w * 0.34f, top + 52, 0.7f},
                                      std::array<float, 3>{w * 0.62f, top + 84, 0.8f}}) {
                // One wing of the bat; the next call mirrors it about bx, and the small disc joins
                // the two. bs scales the whole bat, so the smaller ones look further away.
                c.polygon({bx, by + 4 * bs, bx - 26 * bs, by - 8 * bs, bx - 16 * bs, by + 2 * bs,
                           bx - 10 * bs, by + 10 * bs},
                          Paint::solid(Rgba::hex(0x2a1840)));
                c.polygon({bx, by + 4 * bs, bx + 26 * bs, by - 8 * bs, bx + 16 * bs, by + 2 * bs,
                           bx + 10 * bs, by + 10 * bs},
                          Paint::solid(Rgba::hex(0x2a1840)));
                c.circle(bx, by + 4 * bs, 6 * bs, Paint::solid(Rgba::hex(0x2a1840)));
            }
            // The strip of ground goes first so that the pumpkins stand on it. They run from 0.14
            // to 0.86 of the width, and every second one is smaller and four pixels lower.
            c.roundRect(28, bottom - 34, w - 56, 34, 12, Paint::solid(Rgba::hex(0x3a2560)));
            for (int i = 0; i < 5; ++i)
                icon(c, "pumpkin", w * (0.14f + 0.18f * float(i)), bottom - 30 + float(i % 2) * 4,
                     i % 2 ? 44.0f : 56.0f);
        }
    } else if (k == "button" || k == "pill" || k == "mapbtn") {
        if (k == "mapbtn") {
            // The shadow is the same disc three pixels lower, so a thin dark edge shows under the
            // button.
            c.circle(w / 2, h / 2 + 3, s * 0.46f, Paint::solid(Rgba{0, 0, 0, 0.2f}));
            c.circle(w / 2, h / 2, s * 0.46f, outlined(fam, lw));
            c.ellipse(w / 2, h * 0.3f, s * 0.3f, s * 0.12f, Paint::solid(Rgba{1, 1, 1, 0.35f}));
            // A button with a text image centred on it shows its words low: the icon moves up.
            if (desc.intParam("labelled"))
                icon(c, desc.param("icon"), w / 2, h * 0.4f, s * 0.5f);
            else
                icon(c, desc.param("icon"), w / 2, h / 2, s * 0.62f);
        } else {
            // A pill ignores the colour parameter. A button uses the family colour only if the
            // spec names a colour; otherwise it gets the common orange, whatever its sheet or
            // theme.
            Rgba col = k == "pill" ? Rgba::hex(0x6d4c41).withAlpha(0.85f)
                                   : (desc.params.count("color") ? fam : Rgba::hex(0xffb238));
            // The shadow ends at h - 1 and the button's face at h - 5, so four pixels of shadow
            // remain below it.
            c.roundRect(2, 5, w - 4, h - 6, h * 0.45f, Paint::solid(Rgba{0, 0, 0, 0.22f}));
            c.roundRect(2, 2, w - 4, h - 7, h * 0.45f, Paint::gradient(col, 0.2f).line(col.darker(0.5f), lw));
            c.roundRect(h * 0.35f, 7, w - h * 0.7f, h * 0.2f, h * 0.1f, Paint::solid(Rgba{1, 1, 1, 0.35f}));
            // The test is needed because icon() draws a grey disc for an empty name.
            if (desc.params.count("icon")) icon(c, desc.param("icon"), w / 2, h / 2, s * 0.7f);
        }
    } else if (k == "tab") {
        bool on = desc.intParam("on") != 0;
        Rgba col = on ? fam : Rgba::hex(0xcfc3b0);
        // The tab reaches the lower edge of the image without a margin, so it can sit directly on
        // what is below it. The colour alone tells the chosen tab from the others.
        c.roundRect(2, 2, w - 4, h - 2, h * 0.35f, Paint::gradient(col, 0.15f).line(col.darker(0.45f), lw));
    } else if (k == "cell" && desc.intParam("dark")) {
        // A dark frame for white words: the roulette's prize list, two rows of five slots, each with
        // its description at the top (where the screen puts it) and the prize's picture under it.
        static const char* kIcons[10] = {"power_plus", "power", "power", "coin", "coin",
                                         "cash",       "cash",  "cash",  "gift", "gift_big"};
        c.roundRect(3, 5, w - 6, h - 6, 24, Paint::solid(Rgba{0, 0, 0, 0.2f}));
        c.roundRect(2, 2, w - 4, h - 6, 24, Paint::gradient(fam, 0.12f).line(fam.darker(0.45f), 4));
        for (int i = 0; i < 10; ++i) {
            // With w = 600 the slot centres fall at 60, 180, 300, 420 and 540. A wider or narrower
            // image spreads or squeezes them between 60 and w - 60, while the slots stay 110 wide.
            float sx = 60 + 120 * float(i % 5) * (w - 120) / 480, top = i < 5 ? h * 0.03f : h * 0.52f;
            float sh = h * 0.44f;
            c.roundRect(sx - 55, top, 110, sh, 14,
                        Paint::solid(fam.darker(0.3f)).line(fam.lighter(0.25f), 2));
            // The icon sits low in the slot, at 0.72 of its height, which leaves the upper part
            // free for the description. The order of kIcons is the same as on the wheel; change
            // both tables together.
            icon(c, kIcons[i], sx, top + sh * 0.72f, sh * 0.42f);
        }
    } else if (k == "cell") {
        Rgba col = desc.intParam("lock") ? Rgba::hex(0xd9d2c5) : Rgba::hex(0xfffaf0);
        // footer=N: a band of N pixels in the family colour along the bottom edge, for the numbers the
        // screen writes across it (light text on the band, the cell's own height to the image's edge).
        const float footer = float(desc.intParam("footer")), r = std::min(24.0f, s * 0.18f);
        // Without a footer the cell stops at h - 4 and its shadow shows below. With one it runs on
        // to h - 1, so that the band ends at the image's edge.
        const float tall = footer > 0 ? h - 3 : h - 6;
        c.roundRect(3, 5, w - 6, tall, r, Paint::solid(Rgba{0, 0, 0, 0.12f}));
        // A selected cell differs by its border alone, orange and 5 wide instead of 3, so it
        // covers the same area as an unselected one.
        c.roundRect(2, 2, w - 4, tall, r,
                    Paint::gradient(col, 0.04f)
                        .line(desc.intParam("select") ? Rgba::hex(0xffb300) : fam.darker(0.2f),
                              desc.intParam("select") ? 5.0f : 3.0f));
        if (footer > 0)
            c.roundRect(4, tall - footer, w - 8, footer, std::min(r, footer / 2),
                        Paint::gradient(fam.darker(0.25f), 0.1f));
        // plate=X,Y,W,H: a dark plate under light figures the screen writes there (the card's bonus)
        float px = 0, py = 0, pw = 0, ph = 0;
        // Four numbers have to be read for the plate to be drawn; a missing or incomplete value
        // gives fewer and the cell stays without one.
        if (std::sscanf(desc.param("plate").c_str(), "%f,%f,%f,%f", &px, &py, &pw, &ph) == 4)
            c.roundRect(px, py, pw, ph, ph / 3,
                        Paint::gradient(fam.darker(0.3f), 0.1f).line(fam.darker(0.5f), 2));
        // The lock comes last so that it lies over the footer and the plate.
        if (desc.intParam("lock")) icon(c, "lock", w / 2, h / 2, s * 0.4f);
    } else if (k == "backdrop") {
        // Backdrops are drawn wider than the 640-unit design so that every screen from 9:21 to 3:4 is
        // covered; the composition stays in a 780-wide middle (x0 .. x0 + 780) and the sides continue it.
        const float mid = std::min(w, 780.0f), x0 = (w - mid) / 2;
        // Turns a fraction of the middle part into pixels. For w = 1000 the middle starts at 110,
        // so X(0) is 110 and X(0.5) is 500. Fractions below 0 or above 1 reach into the sides.
        auto X = [&](float f) { return x0 + f * mid; };
        if (theme == "kitchen") {
            // Warm kitchen wall with tiles and a window.
            c.fillShape(
                0, 0, w, h, [](float, float) { return -1.0f; },
                Paint{Rgba::hex(0xffe3b8), Rgba::hex(0xf2c48d)}, 0, h);
            for (float y = 40; y < h; y += 60) c.line(0, y, w, y, 2, Paint::solid(Rgba::hex(0xe8b980)));
            // The first line is chosen so that one falls at X(0) + 30 whatever the width: for w =
            // 1000 they start at 140 mod 60 = 20 and pass through 140. The tiles thus keep their
            // place behind the window.
            for (float x = std::fmod(X(0) + 30, 60.0f); x < w; x += 60)
                c.line(x, 0, x, h, 2, Paint::solid(Rgba::hex(0xedc08c)));
            c.roundRect(X(0.3f), h * 0.12f, mid * 0.4f, h * 0.28f, 16,
                        Paint{Rgba::hex(0xbfe6ff), Rgba::hex(0x8fd0f5)}.line(Rgba::hex(0x8d6e63), 10));
            c.line(X(0.5f), h * 0.12f, X(0.5f), h * 0.4f, 8, Paint::solid(Rgba::hex(0x8d6e63)));
            // Hanging pans and a shelf with jars beside the window, out to the sides of a wide screen.
            for (float side : {-1.0f, 1.0f}) {
                // The shelves hang at 0.36 of the middle's width to either side of the centre. The
                // jars after them stand on the shelf's top at 0.3 h, with the lids above.
                float sx = X(0.5f) + side * mid * 0.36f;
                c.roundRect(sx - 70, h * 0.3f, 140, 14, 5,
                            Paint::solid(Rgba::hex(0xa66c3c)).line(Rgba::hex(0x7a4a28), 2));
                for (int j = 0; j < 3; ++j) {
                    float jx = sx - 45 + float(j) * 45;
                    c.roundRect(
                        jx - 15, h * 0.3f - 44, 30, 44, 8,
                        Paint::solid(hueColor(j * 3 + (side > 0 ? 1 : 5), 0.45f, 0.95f).withAlpha(0.9f))
                            .line(Rgba::hex(0x7a4a28), 2));
                    c.roundRect(jx - 17, h * 0.3f - 50, 34, 9, 3, Paint::solid(Rgba::hex(0x8d6e63)));
                }
                // The pans go outwards from the shelf until they are 60 pixels outside the image.
                // For w = 780 the first would be at 840.8, just too far, so there are none; for w
                // = 1000 there is one on each side.
                for (float px = sx + side * 170; px > -60 && px < w + 60; px += side * 160) {
                    c.line(px, h * 0.08f, px, h * 0.14f, 3, Paint::solid(Rgba::hex(0x6d4c41)));
                    c.circle(px, h * 0.2f, 34, outlined(Rgba::hex(0x90a4ae), 4));
                    c.roundRect(px - 5, h * 0.1f, 10, h * 0.07f, 4, Paint::solid(Rgba::hex(0x5d4037)));
                }
            }
            // The worktop is drawn last and hides the lower ends of the wall's lines.
            c.roundRect(0, h - 60, w, 60, 0, Paint::solid(Rgba::hex(0xc98a4b)));
        } else {
            Rgba top = theme == "capsule" ? Rgba::hex(0xd9c2f0) : Rgba::hex(0x9ee0ff);
            Rgba bottom = theme == "capsule" ? Rgba::hex(0xa57fd6) : Rgba::hex(0x8fd16a);
            // The theme sets the two colours of the ground; the lower edge gets 40 percent of the
            // bottom colour, so the change stays soft.
            c.fillShape(
                0, 0, w, h, [](float, float) { return -1.0f; }, Paint{top, top.mix(bottom, 0.4f)}, 0, h);
            if (theme == "title") {
                c.ellipse(X(0.5f), h * 0.92f, w * 0.75f, h * 0.22f, Paint::gradient(Rgba::hex(0x7cc85a)));
                // Trees and bushes along the meadow, out to the edges of a wide screen.
                for (float side : {-1.0f, 1.0f})
                    for (int i = 0; i < 4; ++i) {
                        // The trees begin near the edge of the middle part and go outwards in
                        // steps of 95. On a narrow image the outer ones fall wholly or partly
                        // outside, and on a wide one they fill the sides.
                        float tx = X(0.5f) + side * (mid * 0.42f + float(i) * 95.0f);
                        float ty = h * (0.8f - 0.015f * float(i % 2));
                        c.roundRect(tx - 9, ty - 10, 18, 70, 5, Paint::solid(Rgba::hex(0x8d6e63)));
                        c.circle(tx, ty - 30, 46 - float(i % 2) * 8, outlined(Rgba::hex(0x43a047), 3));
                    }
                // Soft clouds, the sun with its rays.
                for (auto [fx, fy, zoom] :
                     {std::array<float, 3>{0.12f, 0.3f, 1.0f}, std::array<float, 3>{0.7f, 0.29f, 0.8f},
                      std::array<float, 3>{-0.2f, 0.14f, 0.9f}, std::array<float, 3>{1.15f, 0.33f, 0.85f}})
                    for (auto [dx, dy, r] :
                         {std::array<float, 3>{-46, 8, 30}, std::array<float, 3>{0, -6, 42},
                          std::array<float, 3>{48, 6, 32}})
                        c.circle(X(fx) + dx * zoom, h * fy + dy * zoom, r * zoom,
                                 Paint::solid(Rgba{1, 1, 1, 0.85f}));
                // Twelve rays, one every 30 degrees and 0.22 radians wide. They start at the sun's
                // centre, so the disc of radius 60 that follows hides their inner part.
                for (int i = 0; i < 12; ++i)
                    c.sector(X(0.85f), h * 0.1f, 100, float(i) * 0.5236f, float(i) * 0.5236f + 0.22f,
                             Paint::solid(Rgba::hex(0xfff59d).withAlpha(0.55f)));
                c.circle(X(0.85f), h * 0.1f, 60, Paint::solid(Rgba::hex(0xfff176)));
                // The restaurant: chimney, tiled roof, striped awning with a scalloped edge, framed windows
                // with flower boxes, a sign with a pot over the door, a step and a path to the meadow.
                c.roundRect(X(0.66f), h * 0.37f, mid * 0.06f, h * 0.08f, 4,
                            Paint::gradient(Rgba::hex(0xa1887f)).line(Rgba::hex(0x5d4037), 4));
                c.roundRect(X(0.22f), h * 0.48f, mid * 0.56f, h * 0.3f, 20,
                            Paint::gradient(Rgba::hex(0xfff3e0)).line(Rgba::hex(0x8d6e63), 6));
                // The roof comes after the wall and overlaps its top by a hundredth of the height,
                // which hides the wall's upper border.
                c.polygon({X(0.16f), h * 0.49f, X(0.5f), h * 0.36f, X(0.84f), h * 0.49f},
                          Paint::gradient(Rgba::hex(0xe8505b)).line(Rgba::hex(0x8b2c2c), 6));
                for (int row = 1; row < 4; ++row) {
                    // The roof is 0.13 h high and 0.34 of the middle wide on each side, and the
                    // rows divide both by four. Row 2 lies at 0.425 h with a half width of 0.17,
                    // so each line ends on the slope.
                    const float y = h * (0.36f + 0.0325f * float(row)), half = mid * 0.34f * float(row) / 4;
                    c.line(X(0.5f) - half, y, X(0.5f) + half, y, 3, Paint::solid(Rgba::hex(0xc43e48)));
                }
                c.circle(X(0.5f), h * 0.43f, mid * 0.045f, outlined(Rgba::hex(0xfff3e0), 4));
                c.line(X(0.5f) - mid * 0.045f, h * 0.43f, X(0.5f) + mid * 0.045f, h * 0.43f, 3,
                       Paint::solid(Rgba::hex(0x8d6e63)));
                c.line(X(0.5f), h * 0.43f - mid * 0.045f, X(0.5f), h * 0.43f + mid * 0.045f, 3,
                       Paint::solid(Rgba::hex(0x8d6e63)));
                for (int i = 0; i < 6; ++i) {
                    const Rgba stripe = i % 2 ? kWhite : Rgba::hex(0xe8505b);
                    // Six stripes of 0.0933 add up to 0.56, the width of the wall. The circles
                    // under them have half a stripe as their radius, which gives the scalloped
                    // edge.
                    const float sx = X(0.22f) + float(i) * mid * 0.0933f;
                    c.roundRect(sx, h * 0.49f, mid * 0.0933f, h * 0.035f, 6, Paint::solid(stripe));
                    c.circle(sx + mid * 0.0467f, h * 0.525f, mid * 0.0467f, Paint::solid(stripe));
                }
                // The windows cover 0.27 to 0.39 and 0.61 to 0.73, mirror images about the middle.
                // Frame, bars, flower box and flowers follow from back to front.
                for (float wx : {0.27f, 0.61f}) {
                    c.roundRect(X(wx), h * 0.56f, mid * 0.12f, h * 0.07f, 8,
                                Paint{Rgba::hex(0xd8f1ff), Rgba::hex(0x9fd6f5)}.line(Rgba::hex(0x8d6e63), 4));
                    c.line(X(wx + 0.06f), h * 0.56f, X(wx + 0.06f), h * 0.63f, 4,
                           Paint::solid(Rgba::hex(0x8d6e63)));
                    c.line(X(wx), h * 0.595f, X(wx + 0.12f), h * 0.595f, 4,
                           Paint::solid(Rgba::hex(0x8d6e63)));
                    c.roundRect(X(wx) - 6, h * 0.632f, mid * 0.12f + 12, h * 0.018f, 4,
                                Paint::gradient(Rgba::hex(0xa1662f)).line(Rgba::hex(0x6d4426), 2));
                    // Four flowers 0.03 apart, starting half a step in, fill the window's width of
                    // 0.12 evenly.
                    for (int f = 0; f < 4; ++f)
                        c.circle(X(wx) + mid * (0.015f + 0.03f * float(f)), h * 0.628f, 9,
                                 Paint::solid(f % 2 ? Rgba::hex(0xffd54f) : Rgba::hex(0xff7aa2)));
                }
                c.roundRect(X(0.4f), h * 0.575f, mid * 0.2f, h * 0.045f, 10,
                            Paint::gradient(Rgba::hex(0xa1662f)).line(Rgba::hex(0x6d4426), 4));
                icon(c, "pot", X(0.5f), h * 0.597f, h * 0.05f);
                c.roundRect(X(0.44f), h * 0.64f, mid * 0.12f, h * 0.14f, 8,
                            Paint::gradient(Rgba::hex(0xa1662f)).line(Rgba::hex(0x6d4426), 4));
                c.roundRect(X(0.465f), h * 0.655f, mid * 0.07f, h * 0.035f, 6,
                            Paint::solid(Rgba::hex(0xd8f1ff)).line(Rgba::hex(0x6d4426), 3));
                c.circle(X(0.54f), h * 0.715f, 6, Paint::solid(Rgba::hex(0xffd54f)));
                c.roundRect(X(0.42f), h * 0.775f, mid * 0.16f, h * 0.012f, 4,
                            Paint::solid(Rgba::hex(0xbcaaa4)).line(Rgba::hex(0x8d6e63), 2));
                // The path starts as wide as the door, 0.44 to 0.56, and widens to 0.38 to 0.62 at
                // the bottom edge, which makes it seem to come forward.
                c.polygon({X(0.44f), h * 0.787f, X(0.56f), h * 0.787f, X(0.62f), h, X(0.38f), h},
                          Paint{Rgba::hex(0xe6cfa3), Rgba::hex(0xd9b98a)});
                // The bushes hide the foot of the wall but leave the step free: the inner ones end
                // at 0.405 and 0.595, and the step runs from 0.42 to 0.58.
                for (float bx : {0.25f, 0.36f, 0.64f, 0.75f})
                    c.circle(X(bx), h * 0.775f, mid * 0.045f, outlined(Rgba::hex(0x66bb6a), 3));
            } else {
                // Multiples of 37 and 53 taken modulo 100 scatter the pale discs without a random
                // source: number 1 is at 37 and 53 percent, number 3 at 11 and 59.
                for (int i = 0; i < 14; ++i)
                    c.circle(w * float((i * 37) % 100) / 100.0f, h * float((i * 53) % 100) / 100.0f,
                             18 + float(i % 4) * 8, Paint::solid(Rgba{1, 1, 1, 0.18f}));
            }
        }
    } else if (k == "floor") {
        // Wooden boards with staggered joints, a little lighter and darker from row to row.
        c.fillShape(
            0, 0, w, h, [](float, float) { return -1.0f; }, Paint{Rgba::hex(0xb07a4a), Rgba::hex(0x8d5a33)},
            0, h);
        const float board = 34;
        for (int row = 0; float(row) * board < h; ++row) {
            float y = float(row) * board;
            Rgba tone = Rgba::hex(row % 2 ? 0xa06a3e : 0xb98552);
            // Each board is a pixel short at its top and bottom, so the darker ground and the line
            // at its upper edge show as the seam. The last row may run past the image.
            c.roundRect(0, y + 1, w, board - 2, 3, Paint::gradient(tone, 0.08f));
            c.line(0, y, w, y, 2, Paint::solid(Rgba::hex(0x6d4426)));
            // Joints repeat every 160 pixels and start at 0, 97, 34 and 131 in the first four
            // rows, so they do not line up from one board to the next.
            for (float x = float((row * 97) % 160); x < w; x += 160)
                c.line(x, y, x, y + board, 2, Paint::solid(Rgba::hex(0x7a4a28)));
        }
    } else if (k == "counter") {
        bool top = desc.intParam("top") != 0;
        c.roundRect(0, 0, w, h, top ? 8.0f : 12.0f,
                    Paint{Rgba::hex(0xe8b27a), Rgba::hex(0xb87a45)}.line(Rgba::hex(0x7a4a28), 4));
        if (!top) {
            c.roundRect(0, 0, w, h * 0.18f, 6, Paint::solid(Rgba::hex(0xf6d2a2)));
            // Door panels 90 wide every 130 pixels leave 40 between them; the last may be cut off
            // by the image's edge. The counter's top variant has neither these nor the light front
            // edge.
            for (float x = 60; x < w; x += 130)
                c.roundRect(x, h * 0.3f, 90, h * 0.55f, 8,
                            Paint::solid(Rgba::hex(0xa66c3c)).line(Rgba::hex(0x7a4a28), 2));
        }
    } else if (k == "shelf") {
        // Wooden kitchen shelving: a warm frame with a darker back, or a plank with a lit top edge.
        if (desc.intParam("trim")) {
            // A plank on two brackets, its lit top edge and a shadow along its front.
            for (float bx : {w * 0.12f, w * 0.88f})
                c.polygon({bx - 6, h * 0.55f, bx + 6, h * 0.55f, bx, h - 1},
                          Paint::solid(Rgba::hex(0x6d4426)));
            // The plank ends a little below 0.62 of the height and is drawn after the brackets, so
            // it hides their upper ends at 0.55.
            c.roundRect(2, 2, w - 4, h * 0.62f, std::min(10.0f, h * 0.25f),
                        Paint::gradient(Rgba::hex(0xb07a4a), 0.15f).line(Rgba::hex(0x6d4426), 3));
            c.roundRect(6, 4, w - 12, std::max(3.0f, h * 0.14f), 3, Paint::solid(Rgba::hex(0xe0b07c)));
            c.roundRect(8, h * 0.62f - 2, w - 16, 4, 2, Paint::solid(Rgba{0, 0, 0, 0.2f}));
        } else {
            c.roundRect(2, 2, w - 4, h - 4, std::min(14.0f, h * 0.1f),
                        Paint::solid(Rgba::hex(0xc98a4b)).line(Rgba::hex(0x6d4426), 4));
            c.roundRect(12, 12, w - 24, h - 24, 8, Paint{Rgba::hex(0x9c6535), Rgba::hex(0x8a5630)});
            // Back boards with their grain, a shadow under the top, and a carved top rail.
            for (float x = 12 + 36; x < w - 14; x += 36)
                c.line(x, 14, x, h - 14, 2, Paint::solid(Rgba::hex(0x7d4c27)));
            for (int i = 0; i < 6; ++i) {
                // The remainders spread the six marks over the back board. The max() keeps the
                // divisor at 1 or more on small images, where w - 44 or h - 60 would be zero or
                // negative.
                float gx = 22 + float((i * 53) % int(std::max(1.0f, w - 44))),
                      gy = 30 + float((i * 71) % int(std::max(1.0f, h - 60)));
                // A fill with zero alpha and a visible line leaves just the outline of the
                // ellipse, a ring of grain.
                c.ellipse(gx, gy, 6, 16,
                          Paint::solid(Rgba{0, 0, 0, 0.0f}).line(Rgba::hex(0x7d4c27).withAlpha(0.7f), 1.5f));
            }
            c.roundRect(12, 12, w - 24, 18, 6, Paint::solid(Rgba{0, 0, 0, 0.18f}));
            c.roundRect(2, 2, w - 4, 12, 5, Paint::solid(Rgba::hex(0xe0a868)).line(Rgba::hex(0x6d4426), 2));
        }
    } else if (k == "levelbtn") {
        bool locked = desc.intParam("locked") != 0;
        // A locked button is grey whatever its theme; for an open one the first argument is the
        // number of stars that are lit.
        Rgba col =
            locked ? Rgba::hex(0xb0b0b0) : (theme == "halloween" ? Rgba::hex(0xff8f00) : Rgba::hex(0xffb238));
        if (theme == "halloween") {
            // A pumpkin with its stars over it like a crown: the event list writes the number low on
            // the button, where the map's buttons carry their stars.
            const float cy = h * 0.56f, r = s * 0.37f;
            c.ellipse(w / 2, h * 0.92f, w * 0.34f, h * 0.07f, Paint::solid(Rgba{0, 0, 0, 0.2f}));
            c.ellipse(w / 2, cy, r * 1.08f, r, outlined(col, lw));
            // Two narrower outlines inside the first make the pumpkin's ribs. The fill is fully
            // transparent, so the body's shading stays visible.
            for (float rib : {0.35f, 0.72f})
                c.ellipse(w / 2, cy, r * 1.08f * rib, r * 0.97f,
                          Paint::solid(Rgba{0, 0, 0, 0}).line(col.darker(0.22f), 1.5f));
            c.ellipse(w / 2, cy - r * 0.55f, s * 0.2f, s * 0.07f, Paint::solid(Rgba{1, 1, 1, 0.35f}));
            // A locked level shows the lock in place of the stars and ignores the star count. For
            // an open one with a0 = 2, the first two stars are lit and the third is dull; the
            // middle star sits highest.
            if (locked)
                icon(c, "lock", w / 2, cy, s * 0.42f);
            else
                for (int i = 0; i < 3; ++i)
                    icon(c, i < a0 ? "star" : "star_off", w / 2 + float(i - 1) * s * 0.27f,
                         h * (i == 1 ? 0.12f : 0.16f), s * 0.26f);
        } else {
            c.ellipse(w / 2, h * 0.86f, w * 0.36f, h * 0.1f, Paint::solid(Rgba{0, 0, 0, 0.2f}));
            c.circle(w / 2, h * 0.46f, s * 0.4f, outlined(col, lw));
            c.ellipse(w / 2, h * 0.3f, s * 0.24f, s * 0.09f, Paint::solid(Rgba{1, 1, 1, 0.4f}));
            // The same choice as on the pumpkin, with the stars along the lower edge instead of
            // above.
            if (locked)
                icon(c, "lock", w / 2, h * 0.46f, s * 0.45f);
            else
                for (int i = 0; i < 3; ++i)
                    icon(c, i < a0 ? "star" : "star_off", w / 2 + float(i - 1) * s * 0.27f,
                         h * 0.86f - (i == 1 ? s * 0.05f : 0), s * 0.3f);
        }
    } else if (k == "glow" || k == "halo") {
        Rgba col = k == "halo" ? Rgba::hex(0xfff59d) : fam;
        c.fillShape(
            0, 0, w, h,
            [=](float px, float py) {
                float nx = (px - w / 2) / (w / 2), ny = (py - h / 2) / (h / 2);
                return std::sqrt(nx * nx + ny * ny) - 1.0f;
            },
            Paint::solid(col.withAlpha(0.0f)), 0, h);
        // Ten ellipses of alpha 0.09, the largest first, lie on top of each other. The rim is
        // covered once, at 0.09, and the centre ten times, which blends to about 0.61, so the
        // light fades outwards.
        for (int i = 10; i >= 1; --i)
            c.ellipse(w / 2, h / 2, w / 2 * float(i) / 10, h / 2 * float(i) / 10,
                      Paint::solid(col.withAlpha(0.09f)));
        if (k == "halo")
            for (int i = 0; i < 12; ++i)
                c.sector(w / 2, h / 2, s * 0.5f, float(i) * 0.5236f, float(i) * 0.5236f + 0.2f,
                         Paint::solid(Rgba{1, 1, 1, 0.3f}));
    } else if (k == "marker") {
        c.circle(w / 2, h * 0.4f, s * 0.38f, outlined(Rgba::hex(0xffffff), lw));
        // The tail has the same white fill as the disc and is drawn over its lower border, so the
        // two join into one pin.
        c.polygon({w * 0.35f, h * 0.62f, w * 0.65f, h * 0.62f, w / 2, h * 0.95f},
                  Paint::solid(Rgba::hex(0xffffff)).line(fam.darker(0.4f), 2));
        // The argument is the marker's number from the file name. 101 to 106 and 201 to 204 have
        // their own icons, and another number shows the capsule machine.
        std::string ic = a0 == 101   ? "coin"
                         : a0 == 102 ? "cash"
                         : a0 == 103 ? "power"
                         : a0 == 104 ? "power_plus"
                         : a0 == 105 ? "star"
                         : a0 == 106 ? "trophy"
                         : a0 == 201 ? "wheel"
                         : a0 == 202 ? "carrot"
                         : a0 == 203 ? "book"
                         : a0 == 204 ? "capsule"
                                     : "machine";
        icon(c, ic, w / 2, h * 0.4f, s * 0.55f);
    } else if (k == "cloud") {
        // A soft blue rim drawn under the puffs, so the cloud reads on light ground too.
        float seedOff = float(a0 % 4) * 0.05f, rim = std::max(2.0f, s * 0.025f);
        // Called twice: first in blue at the full size, then in white with each radius smaller by
        // rim. Drawing all the blue shapes before the white ones keeps the blue to the outside and
        // off the joins between the puffs.
        auto puffs = [&](float grow, const Paint& p) {
            c.ellipse(w * 0.5f, h * 0.62f, w * 0.45f - rim + grow, h * 0.3f - rim + grow, p);
            c.circle(w * (0.32f + seedOff), h * 0.45f, h * 0.3f - rim + grow, p);
            c.circle(w * (0.58f - seedOff), h * 0.38f, h * 0.36f - rim + grow, p);
        };
        puffs(rim, Paint::solid(Rgba::hex(0xb9cfe6, 0.95f)));
        puffs(0, Paint::solid(Rgba{1, 1, 1, 0.98f}));
        c.ellipse(w * 0.5f, h * 0.8f, w * 0.38f, h * 0.08f, Paint::solid(Rgba::hex(0xd3e2f2, 0.9f)));
    } else if (k == "ribbon") {
        Rgba col = desc.params.count("color") ? fam : Rgba::hex(0xe8505b);
        // The two notched tails reach in to 0.12 and 0.88 of the width. The band starts at 0.06
        // and is drawn afterwards, so it covers their inner ends.
        c.polygon(
            {0, h * 0.25f, w * 0.12f, h * 0.25f, w * 0.12f, h * 0.95f, 0, h * 0.95f, w * 0.05f, h * 0.6f},
            Paint::solid(col.darker(0.3f)));
        c.polygon(
            {w, h * 0.25f, w * 0.88f, h * 0.25f, w * 0.88f, h * 0.95f, w, h * 0.95f, w * 0.95f, h * 0.6f},
            Paint::solid(col.darker(0.3f)));
        c.roundRect(w * 0.06f, 2, w * 0.88f, h * 0.8f, h * 0.2f, outlined(col, lw));
    } else if (k == "tag") {
        c.roundRect(2, 2, w - 4, h - 4, h * 0.45f, outlined(Rgba::hex(0xff3d3d), 2));
        // The word is taken straight from the spec, "NEW" if there is none, and is not looked up
        // in the text table.
        label(c, desc.param("label", "NEW"), 4, 2, w - 8, h - 4, int(h * 0.6f), kWhite, Rgba::hex(0x8b1a1a));
    } else if (k == "smoke") {
        // Frame a0 of `frames`: the puff swells, rises and thins out as the animation plays.
        int frames = std::max(1, desc.intParam("frames", 1));
        // Frames count from 1, and t runs from 0 to 1 over them: frame 3 of 5 gives 0.5, so grow
        // is 0.925, rise 0.06 and the alpha 0.575. A single frame uses 0, which avoids dividing by
        // zero.
        float t = frames > 1 ? float(std::clamp(a0, 1, frames) - 1) / float(frames - 1) : 0.0f;
        float grow = 0.7f + 0.45f * t, rise = 0.12f * t;
        Paint puff = Paint::solid(Rgba{0.92f, 0.92f, 0.95f, 0.85f - 0.55f * t})
                         .line(Rgba{0.7f, 0.7f, 0.76f, 0.6f - 0.45f * t}, std::max(1.5f, s * 0.02f));
        // i % 3 chooses the column and i / 2, a whole-number division, the row: 0, 0, 1, 1, 2. The
        // five circles overlap into one puff that narrows upwards.
        for (int i = 0; i < 5; ++i)
            c.circle(w * (0.5f + (0.16f * float(i % 3) - 0.16f) * grow),
                     h * (0.6f - rise - (0.12f * float(i / 2) - 0.08f) * grow),
                     s * (0.2f - 0.018f * float(i)) * grow, puff);
    } else if (k == "fill") {
        c.roundRect(0, 0, w, h, 10, Paint::gradient(fam, 0.12f));
    } else if (k == "clear") {
        // In eight-bit channels 0.004 * 255 is 1.02, so the alpha is stored as 1, the smallest
        // value above zero.
        c.roundRect(0, 0, w, h, 0,
                    Paint::solid(Rgba{0, 0, 0, 0.004f})); // touch area: invisible but not empty
    } else if (k == "shade") {
        c.roundRect(0, 0, w, h, std::min(24.0f, s * 0.18f), Paint::solid(Rgba{0, 0, 0, 0.45f}));
    } else if (k == "slot") {
        c.circle(w / 2, h / 2, s * 0.46f, Paint::solid(Rgba{1, 1, 1, 0.55f}).line(Rgba::hex(0xb0bec5), 3));
    } else if (k == "speech") {
        bool urgent = desc.intParam("urgent") != 0, guide = desc.intParam("guide") != 0;
        // Urgent goes before guide when both are set. The guide's bubble is dark and slightly
        // transparent, and it gets no pointer below.
        Rgba col = urgent  ? Rgba::hex(0xffcdd2)
                   : guide ? Rgba::hex(0x37474f).withAlpha(0.88f)
                           : Rgba::hex(0xffffff);
        Paint p = Paint::solid(col).line(urgent ? Rgba::hex(0xe53935) : Rgba::hex(0x90a4ae), 3);
        c.roundRect(2, 2, w - 4, h * 0.82f, s * 0.2f, p);
        // The pointer has no border of its own and starts inside the bubble, so it covers a piece
        // of the lower border and the two look like one shape.
        if (!guide) c.polygon({w * 0.42f, h * 0.8f, w * 0.58f, h * 0.8f, w / 2, h - 2}, Paint::solid(col));
    } else if (k == "bar") {
        // The filling is inset by 3 on each side, so that laid over a frame of the same size it
        // leaves the frame's edge in view.
        if (desc.intParam("fill"))
            c.roundRect(3, 3, w - 6, h - 6, (h - 6) / 2, Paint::gradient(Rgba::hex(0x66d96a), 0.2f));
        else
            c.roundRect(0, 0, w, h, h / 2,
                        Paint::solid(Rgba::hex(0x5d4037).withAlpha(0.75f)).line(Rgba::hex(0x3e2723), 2));
        // Marks at the thirds. The last is at 0.99 and is moved two pixels back like the others,
        // which keeps it inside the image.
        if (desc.intParam("marks"))
            for (float f : {0.33f, 0.66f, 0.99f})
                c.line(w * f - 2, 4, w * f - 2, h - 4, 2, Paint::solid(kWhite));
    } else if (k == "medal" || k == "badge") {
        bool grey = desc.intParam("grey") != 0;
        // The same grey parameter also turns the finished picture to greyscale at the end of
        // paint(), so the medal's ribbons lose their colour too.
        Rgba col = grey ? Rgba::hex(0xbdbdbd) : hueColor(a0 * 3 + 1, 0.55f, 0.95f);
        if (k == "medal") {
            // The two ribbons cross behind the medal; the disc drawn next covers their lower ends.
            c.polygon({w * 0.3f, 0, w * 0.45f, 0, w * 0.55f, h * 0.45f, w * 0.4f, h * 0.45f},
                      Paint::solid(Rgba::hex(0x42a5f5)));
            c.polygon({w * 0.7f, 0, w * 0.55f, 0, w * 0.45f, h * 0.45f, w * 0.6f, h * 0.45f},
                      Paint::solid(Rgba::hex(0xe53935)));
        }
        c.circle(w / 2, h * 0.6f, s * 0.36f, outlined(col, lw));
        icon(c, "star", w / 2, h * 0.6f, s * 0.45f);
        if (k == "badge")
            label(c, std::to_string(a0), w * 0.55f, h * 0.5f, w * 0.45f, h * 0.5f, int(s * 0.35f), kWhite,
                  kInk);
    } else if (k == "capsule") {
        if (desc.intParam("ball"))
            // fit / cx (percent): a smaller ball, off centre, for a place near a panel's edge
            icon(c, "capsule", w * float(desc.intParam("cx", 50)) / 100, h / 2,
                 s * float(desc.intParam("fit", 100)) / 100);
        else {
            c.roundRect(4, 4, w - 8, h - 8, s * 0.2f,
                        Paint::solid(hueColor(a0, 0.25f, 1.0f)).line(Rgba::hex(0x9575cd), 3));
            // The toy's name is read in English for every language, because capsuleToy() looks for
            // English words in it.
            capsuleToy(c, texts_.get("nd_name_" + std::to_string(a0), "en"), w, h);
        }
    } else if (k == "card") {
        encyclopediaPicture(c, a0);
    } else if (k == "wheel") {
        // Ten segments, each showing its prize. Turned by 36 x n degrees the wheel brings segment n to
        // the pointer below it, so segment n sits 36 x n degrees anticlockwise from the bottom.
        static const char* kIcons[10] = {"power_plus", "power", "power", "coin", "coin",
                                         "cash",       "cash",  "cash",  "gift", "gift_big"};
        // Runs parallel to kIcons, one entry per segment. An empty string marks a prize without an
        // amount, the two gifts.
        static const char* kAmounts[10] = {"MAX+1", "+1", "+6", "200", "1500", "+1", "+3", "+8", "", ""};
        float r = s * 0.47f, cx = w / 2, cy = h / 2;
        c.circle(cx, cy + 4, r + 2, Paint::solid(Rgba{0, 0, 0, 0.25f}));
        for (int i = 0; i < 10; ++i) {
            // The angle counts clockwise from the top, so segment 0 is centred at half a turn, the
            // bottom, and segment 5 at the top. One segment is 0.62832 radians, or 36 degrees, and
            // the sector takes half of that on either side.
            float mid = 3.14159f - float(i) * 0.62832f;
            c.sector(
                cx, cy, r, mid - 0.31416f, mid + 0.31416f,
                Paint::solid(i % 2 ? Rgba::hex(0xfff3c4) : Rgba::hex(0xffb0a6)).line(Rgba::hex(0xd9484f), 2));
        }
        c.ring(cx, cy, r, std::max(6.0f, s * 0.035f), Paint::solid(Rgba::hex(0xe8505b)));
        for (int i = 0; i < 10; ++i) {
            // The borders between segments lie half a segment from their middles; a small lamp is
            // set on the rim at each.
            float edge = 3.14159f - float(i) * 0.62832f + 0.31416f;
            c.circle(cx + std::sin(edge) * (r - s * 0.018f), cy - std::cos(edge) * (r - s * 0.018f),
                     s * 0.014f, Paint::solid(Rgba::hex(0xfff59d)));
        }
        for (int i = 0; i < 10; ++i) {
            float mid = 3.14159f - float(i) * 0.62832f;
            // Sine for x and minus cosine for y turn an angle counted clockwise from the top into
            // a position. The icon sits at two thirds of the radius.
            float ix = cx + std::sin(mid) * r * 0.66f, iy = cy - std::cos(mid) * r * 0.66f;
            // With an amount, the icon is smaller and moves up to make room for the figures;
            // without one it is larger and centred.
            bool amount = kAmounts[i][0] != 0;
            icon(c, kIcons[i], ix, iy - (amount ? s * 0.03f : 0), s * (amount ? 0.13f : 0.17f));
            if (amount)
                label(c, kAmounts[i], ix - s * 0.1f, iy + s * 0.025f, s * 0.2f, s * 0.07f, int(s * 0.06f),
                      Rgba::hex(0x8b1a1a), kWhite);
        }
        if (a0 >= 2) {
            // Blurred spin frames: a translucent veil with motion streaks.
            c.circle(cx, cy, r - 10, Paint::solid(Rgba{1, 0.9f, 0.8f, 0.5f}));
            // Adding a0 to the radii shifts the streaks by a pixel from one frame to the next. The
            // hub is drawn after the veil and stays sharp.
            for (int i = 0; i < 6; ++i)
                c.ring(cx, cy, r * (0.3f + 0.1f * float(i)) + float(a0), 3,
                       Paint::solid(Rgba{1, 1, 1, 0.45f}));
        }
        c.circle(cx, cy, s * 0.09f, outlined(Rgba::hex(0xffd54f), 3));
        c.circle(cx, cy, s * 0.035f, Paint::solid(Rgba::hex(0xe8505b)));
    } else if (k == "pointer") {
        // Stands under the wheel and points up into it; the frames swing it a little.
        float ang = std::sin(float(a0) * 0.8f) * 0.18f;
        // The pivot is the centre of the red disc. The swing is a sine of the frame number, at
        // most 0.18 radians or about 10 degrees, and frame 0 stands upright.
        float cx = w / 2, cy = h * 0.7f;
        std::vector<float> v;
        auto rot = [&](float x, float y) {
            v.push_back(cx + x * std::cos(ang) - y * std::sin(ang));
            v.push_back(cy + x * std::sin(ang) + y * std::cos(ang));
        };
        // Two base corners level with the pivot and a tip 0.66 h above it. The disc is drawn
        // afterwards and hides the base, so the pointer seems to turn behind it.
        rot(-w * 0.26f, 0), rot(w * 0.26f, 0), rot(0, -h * 0.66f);
        c.polygon(v, outlined(Rgba::hex(0xffd54f), 3));
        c.circle(cx, cy, w * 0.28f, outlined(Rgba::hex(0xe8505b), 3));
        c.circle(cx, cy, w * 0.1f, Paint::solid(Rgba::hex(0xfff59d)));
    } else if (k == "prize" && desc.intParam("coins")) {
        // The store's coin packs grow with their price: a coin, a stack, a heap, a sack, then a chest
        // spilling over, each plainly more than the one before.
        c.circle(w / 2, h / 2, s * 0.45f, Paint::solid(Rgba{1, 1, 1, 0.7f}).line(fam.darker(0.2f), 2));
        const Rgba gold = Rgba::hex(0xffc928), rim = Rgba::hex(0xb37800);
        // A coin lying flat, seen from the front and a little above: its edge under its face.
        auto flat = [&](float x, float y, float rx) {
            // The upright radius is 0.4 of the sideways one, which gives the view from a little
            // above. The darker ellipse three pixels lower is the coin's edge.
            const float ry = rx * 0.4f;
            c.ellipse(x, y + 3, rx, ry, Paint::solid(Rgba::hex(0xd99a00)).line(rim, 1.2f));
            c.ellipse(x, y, rx, ry, Paint::gradient(gold, 0.25f).line(rim, 1.2f));
            c.ellipse(x, y, rx * 0.6f, ry * 0.6f, Paint::solid(Rgba::hex(0xffe27a)));
        };
        auto stack = [&](float x, float base, int n, float rx) {
            // The coins are laid from the bottom up, 4.5 pixels apart, so each covers the face of
            // the one below and only the edges show. Six coins raise the top by 22.5.
            for (int i = 0; i < n; ++i) flat(x, base - 4.5f * float(i), rx);
        };
        auto disc = [&](float x, float y, float r) {
            c.circle(x, y, r, outlined(gold, 1.5f));
            c.circle(x, y, r * 0.62f, Paint::solid(Rgba::hex(0xffdf5e)));
        };
        auto sparkle = [&](float x, float y, float r) {
            c.star(x, y, r, r * 0.3f, Paint::solid(Rgba::hex(0xfffbe0)).line(Rgba::hex(0xffb300), 1), 4);
        };
        // A missing argument counts as 0 and gives the smallest pack, a single coin.
        if (a0 <= 0) {
            icon(c, "coin", w / 2, h / 2, s * 0.55f);
        } else if (a0 == 1) {
            // The places are fractions of the image but the coins' radii are pixels, so on a
            // larger canvas the coins move apart and do not grow.
            stack(w * 0.42f, h * 0.74f, 6, 17);
            icon(c, "coin", w * 0.64f, h * 0.64f, s * 0.38f);
        } else if (a0 == 2) {
            // a heap: rows of flat coins, five at the bottom up to one on top, before two stacks
            stack(w * 0.3f, h * 0.7f, 5, 12);
            stack(w * 0.7f, h * 0.7f, 6, 12);
            // Row 0 has five coins, from -32 to 32 around the middle, and row 1 has four, from -24
            // to 24. Each row sits over the gaps of the one below and nine pixels higher.
            for (int row = 0; row < 5; ++row)
                for (int i = 0; i <= 4 - row; ++i)
                    flat(w / 2 + (float(i) - float(4 - row) / 2) * 16, h * 0.86f - 9 * float(row), 10);
            sparkle(w * 0.66f, h * 0.3f, 7);
        } else if (a0 == 3) {
            // a sack tied at the neck, a dollar on it and coins at its foot
            const Rgba sack = Rgba::hex(0xc8935a);
            c.ellipse(w / 2, h * 0.66f, 30, 26, outlined(sack, 2));
            c.polygon(
                {w / 2 - 12, h * 0.42f, w / 2 + 12, h * 0.42f, w / 2 + 18, h * 0.2f, w / 2 - 18, h * 0.2f},
                outlined(sack, 2));
            // The cord covers the place where the round sack meets its flared neck, so it must
            // follow both shapes.
            c.roundRect(w / 2 - 15, h * 0.36f, 30, 7, 3, outlined(Rgba::hex(0x8d5a2b), 1.5f));
            c.circle(w / 2, h * 0.68f, 13, outlined(gold, 1.5f));
            label(c, "$", w / 2 - 13, h * 0.68f - 13, 26, 26, 18, rim, Rgba{0, 0, 0, 0});
            stack(w * 0.2f, h * 0.9f, 3, 11);
            flat(w * 0.8f, h * 0.92f, 11);
            disc(w * 0.84f, h * 0.74f, 10);
            sparkle(w * 0.3f, h * 0.26f, 7);
        } else {
            // a chest with its lid thrown back and coins heaped over its rim; the larger packs spill more
            const Rgba wood = Rgba::hex(0x9a5f2e), band = Rgba::hex(0xf2b632);
            // The chest is built from back to front: the open lid, its dark inside, the coins,
            // then the front, which hides the lower part of the heap.
            c.roundRect(w * 0.18f, h * 0.16f, w * 0.64f, h * 0.26f, 6, outlined(wood.darker(0.2f), 2));
            c.roundRect(w * 0.22f, h * 0.2f, w * 0.56f, h * 0.18f, 4, Paint::solid(wood.darker(0.45f)));
            // Rows of 6, 5, 4 and 3 coins; the half step added per row keeps the heap centred.
            for (int row = 0; row < 4; ++row)
                for (int i = 0; i < 6 - row; ++i)
                    disc(w * 0.22f + (float(i) + float(row) / 2) * w * 0.112f, h * 0.52f - 9 * float(row), 8);
            c.roundRect(w * 0.14f, h * 0.5f, w * 0.72f, h * 0.4f, 6, outlined(wood, 2));
            c.roundRect(w * 0.12f, h * 0.48f, w * 0.76f, 8, 3, outlined(band, 1.5f));
            for (float x : {w * 0.24f, w * 0.76f})
                c.roundRect(x - 4, h * 0.5f, 8, h * 0.4f, 2, outlined(band, 1.5f));
            c.roundRect(w / 2 - 8, h * 0.58f, 16, 18, 3, outlined(band, 1.5f));
            c.circle(w / 2, h * 0.66f, 2.5f, Paint::solid(wood.darker(0.5f)));
            flat(w * 0.1f, h * 0.9f, 9);
            // The stack beside the chest has 2 coins for pack 4, 3 for pack 5 and 4 from pack 6
            // on, where the min() stops it growing.
            stack(w * 0.9f, h * 0.92f, 2 + std::min(a0 - 4, 2), 9);
            sparkle(w * 0.2f, h * 0.3f, 8);
            sparkle(w * 0.84f, h * 0.36f, 6);
            if (a0 > 4) sparkle(w * 0.5f, h * 0.1f, 7);
        }
    } else if (k == "prize") {
        c.circle(w / 2, h / 2, s * 0.45f, Paint::solid(Rgba{1, 1, 1, 0.7f}).line(fam.darker(0.2f), 2));
        std::string ic;
        int count = 1;
        // Power prizes repeat the icon 1 to 4 times by the remainder of a0: 0 gives one, 3 gives
        // four and 4 starts again at one. Sign-in and other prizes show a single icon, chosen by
        // steps of a0.
        if (desc.intParam("power"))
            ic = "power", count = 1 + a0 % 4;
        else if (desc.intParam("signin"))
            ic = a0 <= 2 ? "coin" : a0 <= 5 ? "cash" : a0 == 6 ? "power" : a0 <= 8 ? "power_plus" : "trophy";
        else
            ic = a0 <= 2 ? "power" : a0 <= 4 ? "coin" : a0 <= 7 ? "cash" : a0 == 8 ? "power_plus" : "star";
        // The icons are centred as a group: four of them sit at -0.21, -0.07, 0.07 and 0.21 of s,
        // with every second one raised a little. A single icon gets no offset.
        for (int i = 0; i < count; ++i)
            icon(c, ic, w / 2 + float(i - (count - 1) / 2.0f) * s * 0.14f, h / 2 - float(i % 2) * s * 0.06f,
                 s * 0.55f);
    } else if (k == "hintpic") {
        // The hint's picture in the upper part of the image (the buttons lie over its lower part): a
        // lit disc with the icon, rays and sparkles around it.
        std::string ic = a0 == 1   ? "wheel"
                         : a0 == 2 ? "cash"
                         : a0 == 3 ? "power"
                         : a0 == 4 ? "star"
                                   : "arrow_up";
        float cx = w / 2, cy = h * 0.28f, r = std::min(w, h) * 0.38f;
        // The rays start at the centre and are 1.3 r long, so after the disc of radius r only
        // their outer ends show.
        for (int i = 0; i < 12; ++i)
            c.sector(cx, cy, r * 1.3f, float(i) * 0.5236f, float(i) * 0.5236f + 0.2f,
                     Paint::solid(fam.lighter(0.5f).withAlpha(0.5f)));
        c.circle(cx, cy, r, Paint::gradient(fam.lighter(0.6f), 0.1f).line(fam.darker(0.1f), 4));
        c.circle(cx, cy, r * 0.8f, Paint::solid(Rgba{1, 1, 1, 0.55f}));
        icon(c, ic, cx, cy, r * 1.45f);
        // Four sparkles 1.7 radians apart, slightly more than a quarter turn, so they look
        // scattered instead of set in a square.
        for (int i = 0; i < 4; ++i)
            c.star(cx + std::cos(float(i) * 1.7f + 0.4f) * r * 1.15f,
                   cy + std::sin(float(i) * 1.7f + 0.4f) * r * 1.1f, 9, 4, Paint::solid(Rgba::hex(0xffe066)));
    } else if (k == "dot") {
        c.circle(w / 2, h / 2, s * 0.42f, outlined(fam, 1.5f));
    } else if (k == "check") {
        c.roundRect(3, 3, w - 6, h - 6, s * 0.2f, Paint::solid(kWhite).line(Rgba::hex(0x8d6e63), 3));
    } else if (k == "disc") {
        c.circle(w / 2, h / 2, s * 0.46f, Paint::gradient(fam, 0.1f).line(fam.darker(0.4f), 2));
    } else if (k == "clockhand") {
        c.ring(w / 2, h / 2, s * 0.46f, 4, Paint::solid(kInk));
        // The hand points straight up from the image's centre, so turning the image about its
        // centre turns the hand about its own end.
        c.line(w / 2, h / 2, w / 2, h * 0.15f, 4, Paint::solid(kInk));
    } else if (k == "deco") {
        // Map decorations: houses, ponds, windmills, fences in turn.
        switch (a0 % 4) {
        case 0:
            c.roundRect(w * 0.2f, h * 0.45f, w * 0.6f, h * 0.45f, 8, outlined(Rgba::hex(0xfff3e0), 3));
            c.polygon({w * 0.1f, h * 0.48f, w * 0.5f, h * 0.15f, w * 0.9f, h * 0.48f},
                      outlined(hueColor(a0), 3));
            c.roundRect(w * 0.43f, h * 0.62f, w * 0.14f, h * 0.28f, 4, Paint::solid(Rgba::hex(0x8d6e63)));
            break;
        case 1:
            // The pond's pale blue border stands for its shore, and the flat white ellipse is the
            // light on the water.
            c.ellipse(w / 2, h * 0.6f, w * 0.45f, h * 0.3f,
                      Paint::gradient(Rgba::hex(0x64b5f6)).line(Rgba::hex(0x90caf9), 5));
            c.ellipse(w * 0.35f, h * 0.55f, w * 0.1f, h * 0.04f, Paint::solid(Rgba{1, 1, 1, 0.6f}));
            break;
        case 2: {
            // A windmill: the tower, a door, and four lattice sails on a hub at the tower's top.
            float hx = w / 2, hy = h * 0.4f, sail = std::min(w, h) * 0.36f;
            // The tower narrows towards the hub. Its cap and the sails are added afterwards and
            // cover the top edge.
            c.polygon({w * 0.36f, h * 0.95f, w * 0.64f, h * 0.95f, w * 0.57f, hy, w * 0.43f, hy},
                      outlined(Rgba::hex(0xf5f0e6), 3));
            c.roundRect(w * 0.46f, h * 0.8f, w * 0.08f, h * 0.15f, 4, Paint::solid(Rgba::hex(0x8d6e63)));
            c.polygon({w * 0.4f, hy + 2, hx, hy - h * 0.12f, w * 0.6f, hy + 2},
                      outlined(Rgba::hex(0xe8505b), 2));
            for (int i = 0; i < 4; ++i) {
                // The sails stand a quarter turn apart, and the start at 0.6 radians tilts the
                // cross. (ca, sa) points along a sail.
                float a = 0.6f + float(i) * 1.5708f, ca = std::cos(a), sa = std::sin(a);
                float px = -sa, py = ca; // across the sail
                // The cloth starts at 18 percent of the sail's length and ends at its tip. It is
                // offset to one side of the spar by 0.24 of the length, along (px, py).
                float x1 = hx + ca * sail * 0.18f, y1 = hy + sa * sail * 0.18f;
                float x2 = hx + ca * sail, y2 = hy + sa * sail;
                c.line(hx, hy, x2, y2, 4, Paint::solid(Rgba::hex(0x6d4c41)));
                c.polygon({x1, y1, x2, y2, x2 + px * sail * 0.24f, y2 + py * sail * 0.24f,
                           x1 + px * sail * 0.24f, y1 + py * sail * 0.24f},
                          Paint::solid(Rgba::hex(0xfff3e0).withAlpha(0.9f)).line(Rgba::hex(0x8d6e63), 2));
            }
            // The hub hides the point where the four spars meet, so it comes after the loop.
            c.circle(hx, hy, sail * 0.1f, outlined(Rgba::hex(0x8d6e63), 2));
            break;
        }
        default:
            for (int i = 0; i < 5; ++i)
                c.roundRect(w * (0.1f + 0.17f * float(i)), h * 0.4f, w * 0.08f, h * 0.45f, 4,
                            outlined(Rgba::hex(0xd7a86e), 2));
            // The rail lies over the posts, which run from 0.1 to 0.86 of the width, and sticks
            // out on both sides.
            c.roundRect(w * 0.05f, h * 0.5f, w * 0.9f, h * 0.06f, 2, Paint::solid(Rgba::hex(0xa1662f)));
            break;
        }
    } else if (k == "logo") {
        // The loading screen's picture: the shop's sign over a steaming pot, dishes around it.
        float cx = w / 2;
        // Sixteen rays at steps of 0.3927 radians, a sixteenth of a turn. The large disc covers
        // all but their outer ends.
        for (int i = 0; i < 16; ++i)
            c.sector(cx, h * 0.42f, w * 0.5f, float(i) * 0.3927f, float(i) * 0.3927f + 0.18f,
                     Paint::solid(Rgba::hex(0xffe0a3).withAlpha(0.6f)));
        c.circle(cx, h * 0.42f, w * 0.34f,
                 Paint::gradient(Rgba::hex(0xfff1d6), 0.06f).line(Rgba::hex(0xffb238), 6));
        icon(c, "pot", cx, h * 0.44f, w * 0.36f);
        for (int i = 0; i < 3; ++i)
            c.circle(cx - w * 0.06f + float(i) * w * 0.06f, h * 0.25f - float(i % 2) * 8, 10 + float(i) * 3,
                     Paint::solid(Rgba{1, 1, 1, 0.8f}).line(Rgba::hex(0xd0d7de), 2));
        static const char* kAround[4] = {"carrot", "heart", "coin", "star"};
        for (int i = 0; i < 4; ++i) {
            // Here the angle counts clockwise from the right, since cosine gives x. The four
            // values fall upper left, upper right, lower right and lower left, around the disc.
            float a = -2.5f + float(i) * 1.65f;
            icon(c, kAround[i], cx + std::cos(a) * w * 0.41f, h * 0.42f + std::sin(a) * w * 0.36f, w * 0.13f);
        }
        c.roundRect(w * 0.12f, h * 0.7f, w * 0.76f, h * 0.16f, h * 0.08f, outlined(Rgba::hex(0xffb238), 6));
        // The word on the sign is written in the code and does not pass through the text table, so
        // the logo is the same in each language.
        label(c, "Tavok", w * 0.12f, h * 0.7f, w * 0.76f, h * 0.16f, int(h * 0.11f), kWhite,
              Rgba::hex(0x8b4a00));
        // The three dots have an alpha of 0.4, 0.7 and 1.0, from left to right.
        for (int i = 0; i < 3; ++i)
            c.circle(cx - 30 + float(i) * 30, h * 0.93f, 8,
                     Paint::solid(Rgba::hex(0xffb238).withAlpha(0.4f + 0.3f * float(i))));
    } else if (k == "mask") {
        // An even dark veil: the tutorial lays several around its target, and the gap between them
        // is the hole (a hole in the picture itself would show in every one of them).
        c.fillShape(
            0, 0, w, h, [](float, float) { return -1.0f; }, Paint::solid(Rgba{0, 0, 0, 0.6f}), 0, h);
    } else {
        // A kind that matches none of the tests gets a plain rounded box in the family colour, so
        // the image exists and can be spotted.
        c.roundRect(2, 2, w - 4, h - 4, s * 0.2f, outlined(fam, lw));
    }
    // This works on the finished picture whatever its kind, so a grey version needs no drawing of
    // its own. It has to stay last, or shapes added later would keep their colour.
    if (desc.intParam("grey")) c.greyscale();
    return c;
}

} // namespace assetgen
