/*
 * Draws small particle textures and frame animations in code and returns them, with their
 * descriptions, as files held in memory. A particle effect becomes a plist of emitter settings
 * plus a 64x64 PNG, both driven by one row of kLooks. An armature becomes a PNG sheet, a plist
 * locating the frames on it and an XML listing the movements: the frames are drawn first, then
 * packed, then described, and frameName gives the plist and the XML the same sprite names. Callers
 * pick a name or spec from the constant tables, pass it back in and receive the OutFiles.
 */
#include "tools/assetgen/EffectWriter.h"
#include "engine/render/formats/Plist.h"
#include "tools/assetgen/SheetPacker.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Encodes a canvas as PNG by letting SDL_image save to a temporary file and reading that file
// back. If the surface or the save fails, the string is empty and error holds the message; a
// successful save leaves error as it was.
std::string pngBytes(const Canvas& c, std::string& error) {
    auto rgba = c.toBytes();
    // The surface borrows the pixels of rgba instead of copying them, so rgba has to stay alive
    // and unresized until SDL_FreeSurface. On a little-endian machine ABGR8888 means the byte
    // order R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.width(), c.height(), 32, c.width() * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    std::string out;
    if (!s) {
        error = SDL_GetError();
        return out;
    }
    SDL_RWops* rw = SDL_RWFromFP(tmpfile(), SDL_TRUE);
    // The final 0 keeps the stream open after saving, which the read-back needs.
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        // The position after writing is the size of the PNG, so it has to be taken before seeking
        // back to the start.
        Sint64 n = SDL_RWtell(rw);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        out.resize(size_t(n));
        SDL_RWread(rw, out.data(), 1, size_t(n));
    } else {
        error = IMG_GetError();
    }
    // SDL_TRUE above handed the FILE to the stream, so this closes it too, and a tmpfile is
    // removed when closed.
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// The settings that differ between effects. name is the lookup key, start and finish are 0xRRGGBB,
// and rate serves to size the particle limit without being written itself. The rows below are
// positional, so a field added here needs a value at the same place in each row.
struct ParticleLook {
    const char* name;
    const char* texture;
    uint32_t start, finish;
    float life, speed, angleVar, gravityY, size, endSize, duration, rate;
    int blendAdd;
};

// Paths need the three-character "lz/" prefix and names the ".plist" ending, because particle()
// cuts both off by length. The name also selects the texture by substring; the four rows with
// blendAdd 1 match no icon and get the white spark.
const ParticleLook kLooks[] = {
    {"lz/0429_star.plist", "lz/0429_star.png", 0xfff59d, 0xffb300, 0.8f, 120, 180, -60, 36, 8, 0.4f, 60, 1},
    {"lz/particle_cash.plist", "lz/particle_cash.png", 0x9cff9c, 0x2e7d32, 1.0f, 220, 40, -400, 34, 20, 0.3f,
     40, 0},
    {"lz/particle_chengjiutishi3.plist", "lz/particle_chengjiutishi3.png", 0xffffff, 0xffd54f, 0.7f, 60, 180,
     0, 40, 4, 0.6f, 30, 1},
    {"lz/particle_dedaojinbi.plist", "lz/particle_dedaojinbi.png", 0xffe082, 0xffa000, 1.0f, 240, 45, -420,
     32, 18, 0.3f, 40, 0},
    {"lz/particle_dianjishicai3.plist", "lz/particle_dianjishicai3.png", 0xffffff, 0xfff176, 0.35f, 180, 180,
     0, 24, 2, 0.1f, 120, 1},
    {"lz/particle_jinbi10.plist", "lz/particle_jinbi10.png", 0xffe082, 0xffc107, 0.8f, 200, 50, -500, 30, 22,
     0.25f, 40, 0},
    {"lz/particle_jinbifei2.plist", "lz/particle_jinbifei2.png", 0xfff8e1, 0xffca28, 0.6f, 90, 180, 0, 26, 6,
     0.5f, 40, 1},
    {"lz/particle_tili.plist", "lz/particle_tili.png", 0x80deea, 0x0288d1, 0.9f, 160, 60, -300, 32, 14, 0.3f,
     40, 0},
};

} // namespace

// Collects the names once, on the first call and in table order; the returned reference stays
// valid for later calls.
const std::vector<std::string>& EffectWriter::particleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& l : kLooks) v.push_back(l.name);
        return v;
    }();
    return names;
}

// Looks up the row, draws the texture, then fills the plist from the row and from values shared by
// all effects. The plist comes first in the result and the PNG second; a name not in kLooks sets
// error and gives an empty vector.
std::vector<OutFile> EffectWriter::particle(const std::string& plistName, const Painter& painter,
                                            std::string& error) {
    const ParticleLook* look = nullptr;
    for (const auto& l : kLooks)
        if (plistName == l.name) look = &l;
    if (!look) {
        error = "no particle effect named " + plistName;
        return {};
    }
    // Texture: a coin, a note, a spark or a bolt, drawn white-ish so the colours tint it.
    Canvas tex(64, 64);
    std::string n = plistName;
    // "particle_jinbifei2" contains "jinbi" but not "jinbi10", so it falls through to the spark
    // instead of taking the coin.
    if (n.find("cash") != std::string::npos)
        painter.icon(tex, "cash", 32, 32, 64);
    else if (n.find("jinbi10") != std::string::npos || n.find("dedaojinbi") != std::string::npos)
        painter.icon(tex, "coin", 32, 32, 64);
    else if (n.find("tili") != std::string::npos)
        painter.icon(tex, "power", 32, 32, 64);
    else {
        // Stacked discs of radius 32 down to 4 make a soft glow: the rim is covered once, at alpha
        // 0.14, and the centre eight times, reaching about 1 - 0.86^8 = 0.70.
        for (int i = 8; i >= 1; --i) tex.circle(32, 32, 4.0f * float(i), Paint::solid(Rgba{1, 1, 1, 0.14f}));
        tex.star(32, 32, 30, 8, Paint::solid(Rgba{1, 1, 1, 0.9f}), 4);
    }
    // Drops "lz/", since the plist and its texture lie in the same directory.
    std::string texName = std::string(look->texture).substr(3);
    tk::PlistValue root = tk::PlistValue::dict();
    // Writes one colour as four keys with channels in 0..1. For "finishColor" and 0xffb300, Red is
    // 1.0, Green is 179 / 255 = 0.70 and Blue is 0.
    auto col = [&](const char* prefix, uint32_t rgb, double alpha) {
        root[std::string(prefix) + "Red"] = double((rgb >> 16) & 255) / 255.0;
        root[std::string(prefix) + "Green"] = double((rgb >> 8) & 255) / 255.0;
        root[std::string(prefix) + "Blue"] = double(rgb & 255) / 255.0;
        root[std::string(prefix) + "Alpha"] = alpha;
    };
    // The 9 is the "lz/" prefix plus ".plist", so "lz/particle_cash.plist" (22 characters) keeps
    // 13 and gives "particle_cash".
    root["configName"] = std::string(plistName.substr(3, plistName.size() - 9));
    root["emitterType"] = 0;
    // rate * life is the number alive at once; the factor 1.5 leaves room for the 25% lifespan
    // variance, and the 4 keeps very small effects above zero. particle_cash gives int(40 * 1.0 *
    // 1.5) + 4 = 64.
    root["maxParticles"] = int(look->rate * look->life * 1.5f) + 4;
    root["duration"] = double(look->duration);
    root["particleLifespan"] = double(look->life);
    root["particleLifespanVariance"] = double(look->life * 0.25f);
    root["angle"] = 90.0;
    root["angleVariance"] = double(look->angleVar);
    root["speed"] = double(look->speed);
    root["speedVariance"] = double(look->speed * 0.3f);
    root["gravityx"] = 0.0;
    root["gravityy"] = double(look->gravityY);
    root["radialAcceleration"] = 0.0;
    root["radialAccelVariance"] = 0.0;
    root["tangentialAcceleration"] = 0.0;
    root["tangentialAccelVariance"] = 0.0;
    root["sourcePositionx"] = 0.0;
    root["sourcePositiony"] = 0.0;
    root["sourcePositionVariancex"] = 8.0;
    root["sourcePositionVariancey"] = 8.0;
    root["startParticleSize"] = double(look->size);
    root["startParticleSizeVariance"] = double(look->size * 0.25f);
    root["finishParticleSize"] = double(look->endSize);
    root["finishParticleSizeVariance"] = 0.0;
    root["rotationStart"] = 0.0;
    root["rotationStartVariance"] = 180.0;
    root["rotationEnd"] = 0.0;
    root["rotationEndVariance"] = 180.0;
    // Alpha runs from 1 to 0, so particles fade out over their life while the colour moves from
    // start to finish. The zero variances keep the table's colours exact.
    col("startColor", look->start, 1.0);
    col("startColorVariance", 0, 0.0);
    col("finishColor", look->finish, 0.0);
    col("finishColorVariance", 0, 0.0);
    // The two factors belong together as pairs, 770 with 1 or 1 with 771, so both lines must test
    // the same flag.
    root["blendFuncSource"] = look->blendAdd ? 770 : 1;
    root["blendFuncDestination"] = look->blendAdd ? 1 : 771;
    root["maxRadius"] = 0.0;
    root["maxRadiusVariance"] = 0.0;
    root["minRadius"] = 0.0;
    root["rotatePerSecond"] = 0.0;
    root["rotatePerSecondVariance"] = 0.0;
    root["textureFileName"] = texName;
    std::vector<OutFile> out;
    out.push_back({plistName, tk::writePlist(root)});
    out.push_back({look->texture, pngBytes(tex, error)});
    return out;
}

// The armature name selects the drawing in drawArmatureFrame, and for the coin piles its last
// digit is the number of coins. Those three rows alone set scatterFrames; the others leave it at 0
// and get just the "play" movement.
const std::vector<EffectWriter::ArmatureSpec>& EffectWriter::armatures() {
    static const std::vector<ArmatureSpec> all{
        {"skeleton/smoke", "smoke", 10, 0.06f, 0, 160, 160},
        {"skeleton/Hheiyan", "Hheiyan", 10, 0.06f, 0, 160, 160},
        {"skeleton/jinbi_1", "jinbidonghua1", 8, 0.06f, 0, 120, 120, 6},
        {"skeleton/jinbi_3", "jinbidonghua3", 8, 0.06f, 0, 140, 130, 6},
        {"skeleton/jinbi_5", "jinbidonghua5", 8, 0.06f, 0, 160, 140, 6},
        {"skeleton/Shanguangdonghua_1007", "shanguang", 12, 0.07f, 1, 180, 90},
        {"skeleton/Guangquan_1008", "guangxiaodonghua", 12, 0.07f, 1, 420, 420},
        {"skeleton/Shanliang_1008", "shanliang", 12, 0.07f, 1, 300, 300},
        {"skeleton/Yyanwudonghua_1007new", "yanwudonghua", 12, 0.06f, 0, 420, 300},
        {"skeleton/Shoushihezixiao_1109", "hezidonghua5x_1015_xiao", 8, 0.1f, 1, 90, 90},
        {"skeleton/hezidonghua_1015", "hezidonghua_1015", 8, 0.1f, 1, 110, 110},
        {"skeleton/Niudanjidonghua", "Niudanjidedonghua", 12, 0.08f, 1, 360, 460},
        {"skeleton/New donghua_1007", "new!", 8, 0.06f, 0, 120, 70},
    };
    return all;
}

// Builds the sprite name from the armature name, with characters other than letters, digits and
// '_' replaced, and a number counted from 1: "new!" with i = 0 gives "new__01.png". Scatter frames
// continue the numbering, so with 8 play frames the first scatter frame is "_09.png". The cast is
// needed because isalnum is undefined for negative char values.
std::string EffectWriter::frameName(const ArmatureSpec& desc, int i) {
    std::string base;
    for (char ch : desc.armature) base += (isalnum(static_cast<unsigned char>(ch)) || ch == '_') ? ch : '_';
    char buf[32];
    std::snprintf(buf, sizeof buf, "_%02d.png", i + 1);
    return base + buf;
}

// A frame of the "scatter" movement at time t in [0, 1): coins leap out of the pile and fade.
static void drawScatterFrame(Canvas& c, const EffectWriter::ArmatureSpec& desc, float t, const Painter& p) {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, s = std::min(w, h);
    // Relies on the armature name ending in a digit, as in "jinbidonghua3". Two more coins fly
    // than lay in the pile.
    int coins = std::max(1, desc.armature.back() - '0');
    for (int i = 0; i < coins + 2; ++i) {
        // Spreads the coins evenly from -0.5 to 0.5: with 3 in the pile, 5 fly at -0.5, -0.25, 0,
        // 0.25 and 0.5.
        float dir = (float(i) - float(coins + 1) / 2) / float(coins + 1);
        // Multiplying by 3 modulo 5 shuffles the heights, so neighbours leap differently: 0.25,
        // 0.49, 0.33, 0.57 and 0.41 of the canvas height.
        float leap = 0.25f + 0.08f * float((i * 3) % 5);
        // The square root makes the coins burst apart quickly and then slow down. 2.8 is just
        // under pi, so each one rises and falls almost back to the pile's line at 0.7 of the
        // height.
        float x = cx + dir * w * 0.85f * std::sqrt(t), y = h * 0.7f - std::sin(t * 2.8f) * h * leap;
        // Each coin gets a canvas of its own because fade() acts on the whole canvas; fading c
        // directly would dim the earlier coins again with each later one.
        Canvas coin(c.width(), c.height());
        p.icon(coin, "coin", x, y, s * (0.4f - 0.15f * t));
        coin.fade(1 - t);
        c.blit(coin, 0, 0);
    }
}

// Draws one frame of the "play" movement at time t in [0, 1), with the picture chosen by armature
// name. Sizes scale with the canvas, mostly through its shorter side s. A name that matches no
// branch ends up as the "NEW!" badge.
static void drawArmatureFrame(Canvas& c, const EffectWriter::ArmatureSpec& desc, float t, const Painter& p) {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h / 2, s = std::min(w, h);
    const std::string& a = desc.armature;
    if (a == "smoke" || a == "Hheiyan" || a == "yanwudonghua") {
        Rgba col = a == "Hheiyan" ? Rgba{0.2f, 0.18f, 0.18f, 0.8f} : Rgba{0.95f, 0.95f, 0.97f, 0.85f};
        for (int i = 0; i < 6; ++i) {
            // Six puffs 60 degrees apart sit on a flattened ring that widens from 0.1 to 0.4 of s,
            // while each puff grows and fades towards a fifth of its starting alpha.
            float ang = float(i) * 1.047f, r = s * (0.1f + 0.3f * t);
            c.circle(cx + std::cos(ang) * r, cy + std::sin(ang) * r * 0.6f, s * (0.12f + 0.1f * t),
                     Paint::solid(col.withAlpha(col.a * (1 - t * 0.8f))));
        }
    } else if (a.rfind("jinbidonghua", 0) == 0) {
        int coins = a.back() - '0';
        // Two hops per movement, the second lower: the lift is 0.19 of s at t = 0.25 and 0.06 at t
        // = 0.75. At t = 0 the pile is at rest.
        float bounce = std::fabs(std::sin(t * 3.14159f * 2)) * (1 - t) * s * 0.25f;
        for (int i = 0; i < coins; ++i) {
            float x = cx + (float(i) - float(coins - 1) / 2) * s * 0.16f,
                  y = h * 0.7f - float(i % 2) * s * 0.1f - bounce;
            p.icon(c, "coin", x, y, s * 0.4f);
        }
    } else if (a == "shanguang" || a == "shanliang" || a == "guangxiaodonghua") {
        // One full turn per cycle, so the step from the last frame back to the first matches the
        // others and the loop shows no jump.
        float rot = t * 6.283f;
        for (int i = 0; i < 8; ++i)
            c.sector(cx, cy, s * 0.48f, rot + float(i) * 0.785f, rot + float(i) * 0.785f + 0.25f,
                     Paint::solid(Rgba{1, 0.95f, 0.6f, 0.35f}));
        c.star(cx, cy, s * (0.15f + 0.05f * std::sin(t * 6.283f)), s * 0.05f,
               Paint::solid(Rgba{1, 1, 1, 0.9f}), 4);
    } else if (a.rfind("hezidonghua", 0) == 0) {
        // Shears the box: the top edge stays put while the bottom edge swings by up to 0.12 of s,
        // about 13 pixels on the 110 pixel canvas. The lid uses the absolute value, so it lifts on
        // both swings, and the question mark follows at half the shift.
        float wob = std::sin(t * 6.283f) * 0.12f;
        float bw = s * 0.6f;
        std::vector<float> box{cx - bw / 2,           cy - bw / 4, cx + bw / 2,           cy - bw / 4,
                               cx + bw / 2 + wob * s, cy + bw / 2, cx - bw / 2 + wob * s, cy + bw / 2};
        c.polygon(box, Paint::gradient(Rgba::hex(0xe8505b)).line(Rgba::hex(0x8b1a1a), 2));
        c.roundRect(cx - bw * 0.55f, cy - bw * 0.42f - std::fabs(wob) * s * 0.3f, bw * 1.1f, bw * 0.22f, 4,
                    Paint::gradient(Rgba::hex(0xff7a7a)).line(Rgba::hex(0x8b1a1a), 2));
        c.roundRect(cx - bw * 0.08f, cy - bw * 0.42f, bw * 0.16f, bw * 0.92f, 2,
                    Paint::solid(Rgba::hex(0xffd54f)));
        p.icon(c, "question", cx + wob * s * 0.5f, cy + bw * 0.15f, bw * 0.45f);
    } else if (a == "Niudanjidedonghua") {
        c.roundRect(cx - w * 0.38f, h * 0.5f, w * 0.76f, h * 0.45f, 24,
                    Paint::gradient(Rgba::hex(0xe8505b)).line(Rgba::hex(0x8b1a1a), 4));
        // the band under the globe and the cap on top of it
        c.roundRect(cx - w * 0.3f, h * 0.49f, w * 0.6f, h * 0.04f, 6,
                    Paint::gradient(Rgba::hex(0xffd54f)).line(Rgba::hex(0x8d6e63), 2));
        c.roundRect(cx - w * 0.1f, h * 0.32f - w * 0.36f - 14, w * 0.2f, 24, 8,
                    Paint::gradient(Rgba::hex(0xe8505b)).line(Rgba::hex(0x8b1a1a), 3));
        // Drawn after the body, band and cap so that it overlaps them, and before the capsules so
        // that they show in front of it.
        c.circle(cx, h * 0.32f, w * 0.36f,
                 Paint::solid(Rgba{0.85f, 0.95f, 1, 0.85f}).line(Rgba::hex(0x607d8b), 4));
        // capsules heaped in the bottom of the globe (rows of 3, 4, 5, 3 from the bottom, drawn from the
        // back), jostled while the knob turns
        const int rows[4] = {3, 4, 5, 3};
        for (int r = 3; r >= 0; --r)
            for (int i = 0; i < rows[r]; ++i) {
                // r * 5 + i gives each capsule its own phase, as no row holds more than 5. The
                // shift stays within 5 pixels and is zero in the first frame, the rest pose; the
                // absolute value below makes capsules hop up and never sink.
                const float jig = std::sin(t * 6.283f * 2 + float(r * 5 + i) * 1.7f) * (t > 0 ? 5.0f : 0.0f);
                p.icon(c, "capsule", cx + (float(i) - float(rows[r] - 1) / 2) * w * 0.125f + jig,
                       h * 0.32f + w * (0.27f - 0.1f * float(r)) - std::fabs(jig) * 0.6f, w * 0.16f);
            }
        c.ellipse(cx - w * 0.16f, h * 0.32f - w * 0.22f, w * 0.07f, w * 0.035f,
                  Paint::solid(Rgba{1, 1, 1, 0.7f}));
        // The bar across the knob turns once per cycle, in step with the two jostles of the
        // capsules.
        float knob = t * 6.283f;
        c.circle(cx, h * 0.68f, w * 0.1f, Paint::solid(Rgba::hex(0xffd54f)).line(Rgba::hex(0x8d6e63), 3));
        c.line(cx - std::cos(knob) * w * 0.08f, h * 0.68f - std::sin(knob) * w * 0.08f,
               cx + std::cos(knob) * w * 0.08f, h * 0.68f + std::sin(knob) * w * 0.08f, 6,
               Paint::solid(Rgba::hex(0x8d6e63)));
        c.roundRect(cx - w * 0.12f, h * 0.82f, w * 0.24f, h * 0.08f, 8, Paint::solid(Rgba::hex(0x3e2723)));
    } else { // new!
        // Pops the badge from 0.6 to 1.1 of its size by t = 2/3 and then holds it. At 1.1 the
        // width is 0.99 of the canvas, so a larger peak would cut off the sides.
        float k = 0.6f + 0.5f * std::sin(std::min(1.0f, t * 1.5f) * 3.14159f * 0.5f);
        c.roundRect(cx - w * 0.45f * k, cy - h * 0.4f * k, w * 0.9f * k, h * 0.8f * k, h * 0.3f * k,
                    Paint::gradient(Rgba::hex(0xff3d3d)).line(Rgba::hex(0x8b1a1a), 2));
        p.label(c, "NEW!", cx - w * 0.4f * k, cy - h * 0.35f * k, w * 0.8f * k, h * 0.7f * k,
                int(h * 0.5f * k), Rgba{1, 1, 1, 1}, Rgba::hex(0x8b1a1a));
        c.star(cx + w * 0.4f * k, cy - h * 0.35f * k, s * 0.15f, s * 0.06f,
               Paint::solid(Rgba::hex(0xffeb3b)));
    }
}

// Produces the sheet, its plist and the XML for one spec. frames, sizes and the packed rectangles
// share one index, play frames first and scatter frames after them, and frameName relies on that
// order. If packing fails the result is empty.
std::vector<OutFile> EffectWriter::armature(const ArmatureSpec& desc, const Painter& painter,
                                            std::string& error) {
    std::vector<Canvas> frames;
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < desc.frames; ++i) {
        Canvas c(desc.width, desc.height);
        // t stops one step short of 1, because a frame at 1 would repeat the first one in a cyclic
        // movement.
        drawArmatureFrame(c, desc, float(i) / float(desc.frames), painter);
        sizes.push_back({c.width(), c.height()});
        frames.push_back(std::move(c));
    }
    for (int i = 0; i < desc.scatterFrames; ++i) {
        Canvas c(desc.width, desc.height);
        // Leaves out both ends: t = 0 would show the coins still unmoved and t = 1 fully faded
        // ones. Six frames run from 1/7 to 6/7.
        drawScatterFrame(c, desc, float(i + 1) / float(desc.scatterFrames + 1), painter);
        sizes.push_back({c.width(), c.height()});
        frames.push_back(std::move(c));
    }
    auto packed = SheetPacker::pack(sizes, 2048, 2, error);
    if (!packed) return {};
    Canvas sheet(packed->width, packed->height);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
    std::string base = desc.file.substr(desc.file.rfind('/') + 1);
    tk::PlistValue root = tk::PlistValue::dict();
    tk::PlistValue& fr = root["frames"];
    fr = tk::PlistValue::dict();
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedRect& r = packed->rects[i];
        sheet.blit(frames[i], r.x, r.y);
        tk::PlistValue f = tk::PlistValue::dict();
        char buf[96];
        std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", r.x, r.y, r.w, r.h);
        f["frame"] = std::string(buf);
        // Frames are stored whole, neither trimmed nor turned, so the offset is zero and the
        // source rectangle covers the full frame.
        f["offset"] = std::string("{0,0}");
        f["rotated"] = false;
        std::snprintf(buf, sizeof buf, "{{0,0},{%d,%d}}", r.w, r.h);
        f["sourceColorRect"] = std::string(buf);
        std::snprintf(buf, sizeof buf, "{%d,%d}", r.w, r.h);
        f["sourceSize"] = std::string(buf);
        fr[frameName(desc, int(i))] = f;
    }
    // Added after the last use of fr, so that inserting a key into root cannot disturb that
    // reference.
    tk::PlistValue& meta = root["metadata"];
    meta = tk::PlistValue::dict();
    meta["format"] = 2;
    meta["realTextureFileName"] = base + ".png";
    char sz[48];
    std::snprintf(sz, sizeof sz, "{%d,%d}", packed->width, packed->height);
    meta["size"] = std::string(sz);
    meta["textureFileName"] = base + ".png";
    // The description: one armature, a movement that steps through the frames (and the scatter).
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton name=\"" + base + "\">\n";
    char head[256];
    // The armature name goes in unchanged and unescaped, unlike in sprite names, so it must hold
    // no XML special characters and has to fit in head along with the tags.
    std::snprintf(
        head, sizeof head,
        "  <armature name=\"%s\">\n    <movement name=\"play\" frameDuration=\"%.3f\" loop=\"%d\">\n",
        desc.armature.c_str(), double(desc.frameDuration), desc.loop);
    xml += head;
    for (int i = 0; i < desc.frames; ++i) xml += "      <frame sprite=\"" + frameName(desc, i) + "\"/>\n";
    xml += "    </movement>\n";
    if (desc.scatterFrames > 0) {
        std::snprintf(head, sizeof head,
                      "    <movement name=\"scatter\" frameDuration=\"%.3f\" loop=\"0\">\n",
                      double(desc.frameDuration));
        xml += head;
        // Starts at desc.frames because the scatter frames were appended behind the play frames.
        for (int i = desc.frames; i < desc.frames + desc.scatterFrames; ++i)
            xml += "      <frame sprite=\"" + frameName(desc, i) + "\"/>\n";
        xml += "    </movement>\n";
    }
    xml += "  </armature>\n</skeleton>\n";
    std::vector<OutFile> out;
    out.push_back({desc.file + ".png", pngBytes(sheet, error)});
    out.push_back({desc.file + ".plist", tk::writePlist(root)});
    out.push_back({desc.file + ".xml", xml});
    return out;
}

} // namespace assetgen
