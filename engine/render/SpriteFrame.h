#pragma once
#include "engine/render/Texture2D.h"
#include <string>

namespace tk {

// A rectangle of a texture, possibly rotated 90° clockwise in the sheet and trimmed.
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> tex, const Rect& rectInPixels, bool rotated,
                                      const Vec2& offset, const Size& originalSize, const std::string& name);
    static RefPtr<SpriteFrame> createWithTexture(RefPtr<Texture2D> tex, const std::string& name);
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; } // in the texture, unrotated size
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; } // of the trimmed centre from the original centre
    const Size& getOriginalSize() const { return original_; }
    const std::string& getName() const { return name_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size original_;
    std::string name_;
};

} // namespace tk
