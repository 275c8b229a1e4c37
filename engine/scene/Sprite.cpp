/*
 * Keeps a node's picture as a sprite frame plus a copy of its rectangle, rotation and trim offset,
 * and turns them into one textured quad at draw time. Creators and setters fill this state;
 * drawing takes the rectangle from the copy and the texture through the frame, so a sprite without
 * a frame draws nothing. The node's content size holds the untrimmed size, in which the quad is
 * centred. Geometry and vertex colour are computed by free functions that take all they need as
 * arguments.
 */
#include "engine/scene/Sprite.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include <utility>

namespace tk {

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> s(new Sprite());
    if (!s->initWithFile(file)) return nullptr;
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto s = create(file);
    // Without a texture the rectangle is not applied, since it would give a sprite with a missing
    // image a content size.
    if (s && s->getTexture()) s->setTextureRect(rect);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    RefPtr<Sprite> s(new Sprite());
    if (!s->initWithSpriteFrameName(frameName)) return nullptr;
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    RefPtr<Sprite> s(new Sprite());
    if (!s->initWithSpriteFrame(std::move(frame))) return nullptr;
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> tex) {
    RefPtr<Sprite> s(new Sprite());
    // The size must be read here, before the move below empties tex.
    Rect r = tex ? Rect(Vec2(), tex->getContentSize()) : Rect();
    if (!s->initWithTexture(std::move(tex), r)) return nullptr;
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A missing image still gives a sprite (logged, drawing nothing), so callers never hold null.
bool Sprite::initWithFile(const std::string& file) {
    init();
    imageName_ = file;
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    if (tex) initWithTexture(tex, Rect(Vec2(), tex->getContentSize()));
    // initWithTexture has put the texture's own name here; the requested file name goes back in.
    imageName_ = file;
    noteChange();
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    init();
    imageName_ = frameName;
    noteChange();
    RefPtr<SpriteFrame> f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logAssetError(frameName, "sprite frame not found");
        // The sprite stays usable but empty, and imageName_ still tells which frame was asked for.
        return true;
    }
    return initWithSpriteFrame(f);
}

bool Sprite::initWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    init();
    if (frame) setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(RefPtr<Texture2D> tex, const Rect& rectInPixels, bool rotated) {
    init();
    if (!tex) return true;
    imageName_ = tex->getName();
    noteChange();
    // The texture is reachable only through frame_, so a bare texture gets a frame of its own,
    // untrimmed and with no offset.
    frame_ = SpriteFrame::create(tex, rectInPixels, rotated, Vec2(), rectInPixels.size, tex->getName());
    setTextureRect(rectInPixels, rotated, rectInPixels.size);
    return true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    RefPtr<SpriteFrame> f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logAssetError(frameName, "sprite frame not found");
        return;
    }
    setSpriteFrame(f);
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return;
    imageName_ = frame->getName();
    noteChange();
    // frame is empty after this move, so its name is taken above and the rest is read through
    // frame_.
    frame_ = std::move(frame);
    rect_ = frame_->getRect();
    rotated_ = frame_->isRotated();
    frameOffset_ = frame_->getOffset();
    setContentSize(frame_->getOriginalSize());
}

void Sprite::setTexture(const std::string& file) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    imageName_ = file;
    noteChange();
    if (!tex) {
        // Unlike a missing frame name, which leaves the old picture in place, a missing file
        // clears it.
        frame_.reset();
        rect_ = Rect();
        setContentSize(Size());
        imageName_ = file;
        return;
    }
    initWithTexture(tex, Rect(Vec2(), tex->getContentSize()));
    imageName_ = file;
}

void Sprite::setTexture(RefPtr<Texture2D> tex) {
    if (!tex) {
        // Only the frame goes: the rectangle stays and is used again by the next texture set here.
        frame_.reset();
        return;
    }
    if (tex.get() == getTexture()) return;
    // A rectangle already set is kept, so another sheet with the same layout can be swapped in; an
    // empty one means the whole texture.
    Rect r = rect_.size == Size() ? Rect(Vec2(), tex->getContentSize()) : rect_;
    imageName_ = tex->getName();
    noteChange();
    frame_ = SpriteFrame::create(tex, r, rotated_, Vec2(), r.size, tex->getName());
    if (rect_.size == Size()) setTextureRect(r);
}

Texture2D* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    setTextureRect(rectInPixels, false, rectInPixels.size);
}

void Sprite::setTextureRect(const Rect& rectInPixels, bool rotated, const Size& untrimmedSize) {
    rect_ = rectInPixels;
    rotated_ = rotated;
    frameOffset_ = Vec2();
    setContentSize(untrimmedSize);
}

BlendMode Sprite::getBlendMode() const {
    // A mode set by the caller wins for good; otherwise the mode is worked out at each call and
    // follows a change of texture.
    if (blendSet_) return blend_;
    Texture2D* t = getTexture();
    return t && !t->hasPremultipliedAlpha() ? BlendMode::NonPremultiplied : BlendMode::Premultiplied;
}

SpriteQuad computeSpriteQuad(const SpriteGeometry& g) {
    SpriteQuad q;
    float w = g.rect.size.width, h = g.rect.size.height;
    float ox = g.flipX ? -g.offset.x : g.offset.x;
    float oy = g.flipY ? -g.offset.y : g.offset.y;
    // With content 100 wide, w 60 and offset 5, x0 is 20 + 5 = 25; flipped, the offset turns to -5
    // and x0 is 15.
    float x0 = (g.contentSize.width - w) / 2 + ox, y0 = (g.contentSize.height - h) / 2 + oy;
    q.pos[0] = {x0, y0}, q.pos[1] = {x0 + w, y0}, q.pos[2] = {x0, y0 + h}, q.pos[3] = {x0 + w, y0 + h};
    // Texture pixels run top-down; corners are bl, br, tl, tr of the sprite as shown.
    float rx = g.rect.origin.x, ry = g.rect.origin.y;
    Vec2 px[4];
    // For origin (10, 20), w 30 and h 40, the upright bottom left is (10, 60). Rotated, the area
    // is 40 wide and 30 high, and the bottom left is (10, 20).
    if (!g.rotated) {
        px[0] = {rx, ry + h}, px[1] = {rx + w, ry + h}, px[2] = {rx, ry}, px[3] = {rx + w, ry};
    } else {
        // turned 90° clockwise in the sheet: the image's top edge is the area's right edge
        px[0] = {rx, ry}, px[1] = {rx, ry + w}, px[2] = {rx + h, ry}, px[3] = {rx + h, ry + w};
    }
    // Flipping swaps texture corners only; the positions keep their order.
    if (g.flipX) std::swap(px[0], px[1]), std::swap(px[2], px[3]);
    if (g.flipY) std::swap(px[0], px[2]), std::swap(px[1], px[3]);
    float tw = g.textureSize.width > 0 ? g.textureSize.width : 1,
          th = g.textureSize.height > 0 ? g.textureSize.height : 1;
    for (int i = 0; i < 4; ++i) q.uv[i] = {px[i].x / tw, px[i].y / th};
    return q;
}

Color4B spriteVertexColor(const Color3B& color, uint8_t opacity, bool premultiplied) {
    if (!premultiplied) return {color.r, color.g, color.b, opacity};
    // Adding 127 rounds to nearest: 201 at opacity 128 gives 25855 / 255 = 101, where plain
    // division would give 100.
    auto mul = [&](uint8_t c) { return uint8_t((unsigned(c) * opacity + 127) / 255); };
    return {mul(color.r), mul(color.g), mul(color.b), opacity};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    Texture2D* tex = getTexture();
    if (!tex || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    if (displayedOpacity_ == 0) return;
    SpriteQuad q =
        computeSpriteQuad({rect_, rotated_, frameOffset_, size_, tex->getContentSize(), flipX_, flipY_});
    // The colour follows the texture's alpha format, not a blend mode set by the caller.
    Color4B c = spriteVertexColor(displayedColor_, displayedOpacity_, tex->hasPremultipliedAlpha());
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {world.apply(q.pos[i]), c, q.uv[i]};
    renderer.drawQuad(tex, getBlendMode(), v);
}

void Sprite::describe(NodeInfo& info) const {
    info.image = imageName_;
}

} // namespace tk
