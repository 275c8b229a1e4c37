/*
 * Builds frames that keep a reference to their texture; the rectangle is stored as given, without
 * a check against the texture's bounds.
 */
#include "engine/render/SpriteFrame.h"

namespace tk {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> tex, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offset, const Size& originalSize,
                                        const std::string& name) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = std::move(tex);
    f->rect_ = rectInPixels;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->original_ = originalSize;
    f->name_ = name;
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefPtr<Texture2D> tex, const std::string& name) {
    if (!tex) return nullptr;
    // Read the size first, since tex is moved from on the next line.
    Size s = tex->getContentSize();
    return create(std::move(tex), Rect(0, 0, s.width, s.height), false, Vec2(), s, name);
}

} // namespace tk
