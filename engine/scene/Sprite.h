#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include <string>

namespace tk {

// Where a sprite's quad lies in its own space and which texels it shows.
struct SpriteGeometry {
    Rect rect;        // in the texture, pixels, unrotated size
    bool rotated;     // 90° clockwise in the sheet
    Vec2 offset;      // trimmed centre from the untrimmed centre, y up
    Size contentSize; // untrimmed
    Size textureSize; // pixels
    bool flipX, flipY;
};
struct SpriteQuad {
    Vec2 pos[4]; // bl, br, tl, tr in node space
    Vec2 uv[4];  // normalised, v down
};
SpriteQuad computeSpriteQuad(const SpriteGeometry& g);
// Displayed colour times displayed opacity; the colour is scaled too for premultiplied textures.
Color4B spriteVertexColor(const Color3B& color, uint8_t opacity, bool premultiplied);

// A textured quad: from a file, a frame name in the frame cache, a frame, or a texture rectangle.
// A missing image is logged once and the sprite draws nothing (its size stays zero).
class Sprite : public Node {
public:
    static RefPtr<Sprite> create(); // empty; draws nothing until given a frame or texture
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> tex);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(RefPtr<SpriteFrame> frame);
    bool initWithTexture(RefPtr<Texture2D> tex, const Rect& rectInPixels, bool rotated = false);

    void setSpriteFrame(const std::string& frameName);
    virtual void setSpriteFrame(RefPtr<SpriteFrame> frame);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setTexture(const std::string& file);
    void setTexture(RefPtr<Texture2D> tex);
    Texture2D* getTexture() const;
    void setTextureRect(const Rect& rectInPixels);
    void setTextureRect(const Rect& rectInPixels, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    void setBlendMode(BlendMode m) {
        blend_ = m;
        blendSet_ = true;
    }
    BlendMode getBlendMode() const;
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    const std::string& getImageName() const { return imageName_; } // file or frame name, for dumps

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(NodeInfo& info) const override;

protected:
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    BlendMode blend_ = BlendMode::Premultiplied;
    bool blendSet_ = false, flipX_ = false, flipY_ = false;
    std::string imageName_;
};

} // namespace tk
