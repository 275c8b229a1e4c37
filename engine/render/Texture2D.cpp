#include "engine/render/Texture2D.h"
#include <algorithm>
#include <cassert>

namespace tk {

RefPtr<Texture2D> Texture2D::createWithPixels(std::vector<uint8_t> rgba, int width, int height,
                                              bool premultiplied, const std::string& name) {
    assert(width >= 0 && height >= 0 && rgba.size() == size_t(width) * size_t(height) * 4);
    RefPtr<Texture2D> t(new Texture2D());
    t->pixels_ = std::move(rgba);
    t->width_ = width;
    t->height_ = height;
    t->premultiplied_ = premultiplied;
    t->name_ = name;
    return t;
}

void* Texture2D::backendHandle(const void* backend) const {
    for (auto& u : uploads_)
        if (u.backend == backend) return u.handle;
    return nullptr;
}

void Texture2D::setBackendHandle(const void* backend, void* handle, void (*destroy)(void*)) const {
    auto it =
        std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.backend == backend; });
    if (it != uploads_.end()) {
        if (it->destroy && it->handle != handle) it->destroy(it->handle);
        if (!handle) {
            uploads_.erase(it);
            return;
        }
        it->handle = handle, it->destroy = destroy;
        return;
    }
    if (handle) uploads_.push_back({backend, handle, destroy});
}

void Texture2D::forgetBackend(const void* backend) const {
    std::erase_if(uploads_, [&](const Upload& u) { return u.backend == backend; });
}

Texture2D::~Texture2D() {
    for (auto& u : uploads_)
        if (u.destroy) u.destroy(u.handle);
}

void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // rounded, so that 255 * a / 255 stays a
        rgba[i] = uint8_t((rgba[i] * a + 127) / 255);
        rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
    }
}

void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace tk
