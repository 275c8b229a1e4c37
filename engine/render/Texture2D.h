#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// An RGBA8 image in memory (premultiplied alpha unless stated); backends upload it on first draw.
class Texture2D : public Ref {
public:
    static RefPtr<Texture2D> createWithPixels(std::vector<uint8_t> rgba, int width, int height,
                                              bool premultiplied, const std::string& name);
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    const std::string& getName() const { return name_; } // the file it came from
    // Backend-owned upload of this texture; opaque to everything else.
    void* backendHandle(const void* backend) const;
    // Replacing a handle destroys the old one; a null handle drops the entry.
    void setBackendHandle(const void* backend, void* handle, void (*destroy)(void*)) const;
    // A backend going away first drops its handles without destroying them (it freed them itself).
    void forgetBackend(const void* backend) const;

    ~Texture2D() override;

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = true;
    std::string name_;
    struct Upload {
        const void* backend;
        void* handle;
        void (*destroy)(void*);
    };
    mutable std::vector<Upload> uploads_;
};

// In-place alpha conversions of RGBA8 pixel rows.
void premultiplyAlpha(std::vector<uint8_t>& rgba);
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);

} // namespace tk
