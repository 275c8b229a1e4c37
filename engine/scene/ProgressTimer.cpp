/*
 * Turns a percentage into a shape in a unit square and draws that part of a sprite. Two free
 * functions compute the shape, a rectangle for bars and a fan for radial timers, and draw maps its
 * points through the corners of the sprite's quad to get positions and texels. The timer keeps its
 * own size, copied from the sprite by setSprite, while draw reads texture, flips, colour and blend
 * mode from the sprite each time.
 */
#include "engine/scene/ProgressTimer.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tk {

// Builds a rectangle centred on the midpoint, then shifts it into the square. At 25 %, midpoint
// (0, 0.5) and rate (1, 0), half is (0.125, 0.5), so x runs from -0.125 to 0.125 and is shifted to
// 0..0.25, while y stays 0..1.
Rect progressBarRect(float percentage, Vec2 midpoint, Vec2 rate) {
    float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    rate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
    midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    // half extent along each axis; an axis that does not change stays whole
    Vec2 half((1 - rate.x + alpha * rate.x) / 2, (1 - rate.y + alpha * rate.y) / 2);
    Vec2 lo = midpoint - half, hi = midpoint + half;
    // growth that would leave the square is pushed back inside it
    auto fit = [](float& a, float& b) {
        // The other end must move before this one is reset, or the overshoot is lost and the bar
        // comes out too short.
        if (a < 0) b -= a, a = 0;
        if (b > 1) a -= b - 1, b = 1;
        // An extent is at most 1, so only rounding can leave a below 0 here.
        a = std::max(a, 0.0f);
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// At 25 % around the centre the result is (0.5, 0.5), (0.5, 1), the corner (1, 1) and the end
// point (1, 0.5).
std::vector<Vec2> progressRadialPolygon(float percentage, Vec2 m, bool reverse) {
    float p = std::clamp(percentage, 0.0f, 100.0f);
    if (p <= 0) return {};
    m = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
    if (reverse) {
        // a counter-clockwise sweep is the mirror image of a clockwise one
        auto pts = progressRadialPolygon(p, Vec2(1 - m.x, m.y), false);
        for (auto& q : pts) q.x = 1 - q.x;
        return pts;
    }
    constexpr float twoPi = 2 * std::numbers::pi_v<float>;
    float sweep = twoPi * p / 100.0f;
    // Passing x before y to atan2 measures the angle clockwise from straight up; the left half
    // comes out negative and is lifted by a full turn, giving 0 up to 2 pi.
    auto clockwiseFromUp = [&](Vec2 q) {
        float a = std::atan2(q.x - m.x, q.y - m.y);
        return a < 0 ? a + twoPi : a;
    };
    std::vector<Vec2> pts{m, Vec2(m.x, 1)};
    // The corners are listed in clockwise order, so those inside the sweep are added in fan order.
    // A corner at angle 0 lies on the starting ray and is left out.
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = clockwiseFromUp(corner);
        if (a > 0 && a < sweep) pts.push_back(corner);
    }
    // A full turn closes on its starting point directly instead of relying on the sine and cosine
    // of a rounded 2 pi.
    if (p >= 100) {
        pts.push_back(Vec2(m.x, 1));
        return pts;
    }
    Vec2 dir(std::sin(sweep), std::cos(sweep));
    // The ray leaves the square at the nearest side it points towards, hence the smallest t.
    // Near-zero components are skipped because their side is almost parallel to the ray and the
    // division would blow up.
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) t = std::min(t, (1 - m.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -m.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - m.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -m.y / dir.y);
    Vec2 end = m + dir * t;
    pts.push_back(Vec2(std::clamp(end.x, 0.0f, 1.0f), std::clamp(end.y, 0.0f, 1.0f)));
    return pts;
}

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite) {
    RefPtr<ProgressTimer> p(new ProgressTimer());
    if (!p->initWithSprite(std::move(sprite))) return nullptr;
    return p;
}

bool ProgressTimer::initWithSprite(RefPtr<Sprite> sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(std::move(sprite));
    return true;
}

// A null sprite is allowed: the size becomes zero and draw returns early.
void ProgressTimer::setSprite(RefPtr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    noteChange();
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    float p = std::clamp(percentage, 0.0f, 100.0f);
    // Compares the clamped value, so setting 120 on a full timer reports no change.
    if (p == percentage_) return;
    percentage_ = p;
    noteChange();
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    rate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    if (!sprite_ || percentage_ <= 0 || displayedOpacity_ == 0) return;
    Texture2D* tex = sprite_->getTexture();
    const Rect& rect = sprite_->getTextureRect();
    if (!tex || rect.size.width <= 0 || rect.size.height <= 0) return;
    SpriteFrame* frame = sprite_->getSpriteFrame();
    SpriteQuad q =
        computeSpriteQuad({rect, frame && frame->isRotated(), frame ? frame->getOffset() : Vec2(), size_,
                           tex->getContentSize(), sprite_->isFlippedX(), sprite_->isFlippedY()});
    // The sprite is not a child, so its opacity and colour are multiplied in here: 128 over 128
    // gives 64.
    uint8_t opacity = static_cast<uint8_t>(displayedOpacity_ * sprite_->getOpacity() / 255);
    Color3B c{uint8_t(displayedColor_.r * sprite_->getColor().r / 255),
              uint8_t(displayedColor_.g * sprite_->getColor().g / 255),
              uint8_t(displayedColor_.b * sprite_->getColor().b / 255)};
    Color4B col = spriteVertexColor(c, opacity, tex->hasPremultipliedAlpha());
    // position and texel are both affine over the quad, so a unit-square point maps through its corners
    auto vertexAt = [&](Vec2 u) {
        // Corner 0 is the origin, corner 1 the end of the x axis and corner 2 the end of the y
        // axis; u = (0.25, 1) lies a quarter of the way along the edge opposite corners 0 and 1.
        Vec2 pos = q.pos[0] + (q.pos[1] - q.pos[0]) * u.x + (q.pos[2] - q.pos[0]) * u.y;
        Vec2 uv = q.uv[0] + (q.uv[1] - q.uv[0]) * u.x + (q.uv[2] - q.uv[0]) * u.y;
        return Vertex{world.apply(pos), col, uv};
    };
    BlendMode mode = sprite_->getBlendMode();
    if (type_ == Type::BAR) {
        Rect r = progressBarRect(percentage_, midpoint_, rate_);
        if (r.size.width <= 0 || r.size.height <= 0) return;
        Vertex v[4] = {vertexAt({r.getMinX(), r.getMinY()}), vertexAt({r.getMaxX(), r.getMinY()}),
                       vertexAt({r.getMinX(), r.getMaxY()}), vertexAt({r.getMaxX(), r.getMaxY()})};
        renderer.drawQuad(tex, mode, v);
        return;
    }
    auto pts = progressRadialPolygon(percentage_, midpoint_, reverse_);
    if (pts.size() < 3) return;
    std::vector<Vertex> verts;
    verts.reserve(pts.size());
    for (auto& p : pts) verts.push_back(vertexAt(p));
    std::vector<int> idx;
    // Each triangle shares point 0, the midpoint: four points give (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    renderer.drawTriangles(tex, mode, verts.data(), verts.size(), idx.data(), idx.size());
}

void ProgressTimer::describe(NodeInfo& info) const {
    info.percentage = percentage_;
    if (sprite_) info.image = sprite_->getImageName();
}

} // namespace tk
