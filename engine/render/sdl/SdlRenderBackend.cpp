#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>

namespace tk {

struct SdlRenderBackend::Upload {
    SdlRenderBackend* owner;
    Texture2D* texture;
    SDL_Texture* stored = nullptr;   // the pixels as the texture holds them
    SDL_Texture* straight = nullptr; // un-premultiplied copy, made on first need
    void free() {
        if (stored) SDL_DestroyTexture(stored);
        if (straight) SDL_DestroyTexture(straight);
    }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) outputHeight_ = h;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (Upload* u : uploads_) {
        u->texture->forgetBackend(this); // the texture outlives us: it must not call back
        u->free();
        delete u;
    }
}

// Called by a texture that goes away before the backend.
void SdlRenderBackend::destroyUpload(void* handle) {
    auto* u = static_cast<Upload*>(handle);
    u->owner->uploads_.erase(u);
    u->free();
    delete u;
}

void SdlRenderBackend::setView(Vec2 origin, float pixelsPerUnit, int outputHeight) {
    origin_ = origin;
    scale_ = pixelsPerUnit;
    outputHeight_ = outputHeight;
}

Vec2 SdlRenderBackend::toPixels(Vec2 w) const {
    return {(w.x - origin_.x) * scale_, float(outputHeight_) - (w.y - origin_.y) * scale_};
}

SDL_Texture* SdlRenderBackend::textureFor(Texture2D* tex, bool straight) {
    auto* u = static_cast<Upload*>(tex->backendHandle(this));
    if (!u) {
        u = new Upload{this, tex};
        uploads_.insert(u);
        tex->setBackendHandle(this, u, &SdlRenderBackend::destroyUpload);
    }
    if (!tex->hasPremultipliedAlpha()) straight = false; // already straight
    SDL_Texture*& slot = straight ? u->straight : u->stored;
    if (slot) return slot;
    int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!slot) {
        logAssetError(tex->getName(), std::string("cannot upload texture: ") + SDL_GetError());
        return nullptr;
    }
    if (straight) {
        std::vector<uint8_t> px = tex->getPixels();
        unpremultiplyAlpha(px);
        SDL_UpdateTexture(slot, nullptr, px.data(), w * 4);
    } else {
        SDL_UpdateTexture(slot, nullptr, tex->getPixels().data(), w * 4);
    }
    return slot;
}

void SdlRenderBackend::beginFrame(Color4B clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                                 size_t ni) {
    if (clipEmpty_ || nv == 0 || ni == 0) return;
    const bool texPremul = tex ? tex->hasPremultipliedAlpha() : true;
    // Premultiplied blending goes through SDL's straight-alpha blend on straight data.
    const bool unpremul = mode == BlendMode::Premultiplied;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = textureFor(tex, unpremul && texPremul);
        if (!t) return;
        SDL_SetTextureBlendMode(t, mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_,
                                   mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    scratch_.resize(nv);
    for (size_t i = 0; i < nv; ++i) {
        Vec2 p = toPixels(v[i].pos);
        Color4B c = v[i].color;
        if (unpremul && c.a != 0 && c.a != 255) {
            auto up = [&](uint8_t x) {
                return uint8_t(std::min(255u, (unsigned(x) * 255u + c.a / 2u) / c.a));
            };
            c = {up(c.r), up(c.g), up(c.b), c.a};
        }
        scratch_[i].position = {p.x, p.y};
        scratch_[i].color = {c.r, c.g, c.b, c.a};
        scratch_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    SDL_RenderGeometry(renderer_, t, scratch_.data(), int(nv), idx, int(ni));
}

void SdlRenderBackend::setClip(const Rect* r) {
    clipEmpty_ = false;
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Vec2 a = toPixels({r->getMinX(), r->getMaxY()}); // top-left in pixels
    Vec2 b = toPixels({r->getMaxX(), r->getMinY()});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    if (x1 <= x0 || y1 <= y0) {
        // SDL takes an empty rectangle as "no clip"; an empty clip must hide everything instead.
        clipEmpty_ = true;
        return;
    }
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

} // namespace tk
