/*
 * Holds a texture's pixels, decodes them from their source when needed and keeps the handles that
 * backends attach. Readers get RGBA8 through getPixels, takePixels or forEachStrip, while
 * takeStoredPixels offers the file's own layout once. The pixel state is mutable, so const calls
 * may decode, move out or drop it, without any lock. A failure in getPixels or in a strip read
 * sets the same flag, after which neither tries its source again.
 */
#include "engine/render/Texture2D.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cassert>
#include <utility>

namespace tk {

RefPtr<Texture2D> Texture2D::createWithPixels(std::vector<uint8_t> rgba, int width, int height,
                                              bool premultiplied, const std::string& name) {
    // A 2 by 3 image needs exactly 24 bytes. The assert is gone in NDEBUG builds, so callers must
    // keep to this themselves.
    assert(width >= 0 && height >= 0 && rgba.size() == size_t(width) * size_t(height) * 4);
    RefPtr<Texture2D> t(new Texture2D());
    t->pixels_ = std::move(rgba);
    t->width_ = width;
    t->height_ = height;
    t->premultiplied_ = premultiplied;
    t->name_ = name;
    return t;
}

RefPtr<Texture2D> Texture2D::createDeferred(int width, int height, bool premultiplied,
                                            const std::string& name, PixelSource source) {
    assert(width >= 0 && height >= 0 && source);
    RefPtr<Texture2D> t(new Texture2D());
    t->source_ = std::move(source);
    t->width_ = width;
    t->height_ = height;
    t->premultiplied_ = premultiplied;
    t->name_ = name;
    return t;
}

RefPtr<Texture2D> Texture2D::createDecoded(std::vector<uint8_t> rgba, int width, int height,
                                           bool premultiplied, const std::string& name, PixelSource source) {
    // The source is not called while these pixels are held, only after releasePixels or takePixels
    // has emptied them.
    RefPtr<Texture2D> t = createWithPixels(std::move(rgba), width, height, premultiplied, name);
    t->source_ = std::move(source);
    return t;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    const size_t want = size_t(width_) * size_t(height_) * 4;
    // The buffer's size tells whether to decode, so a texture with no area wants 0 bytes and never
    // calls its source. The reference returned is to the member itself: a later releasePixels or
    // takePixels can empty it under the caller.
    if (source_ && !failed_ && pixels_.size() != want) {
        std::string err;
        auto px = source_(err);
        if (px && px->size() == want) {
            pixels_ = std::move(*px);
        } else {
            failed_ = true; // one attempt: a damaged body is reported once and stays empty
            logAssetError(name_, px ? "decoded image size differs from its header" : err);
        }
    }
    return pixels_;
}

void Texture2D::setStoredPixels(PvrPixelFormat format, bool premultiplied, StoredSource source) {
    storedFormat_ = format, storedPremultiplied_ = premultiplied;
    stored_ = std::move(source);
}

std::optional<Texture2D::StoredPixels> Texture2D::takeStoredPixels(bool premultiplied) const {
    const bool opaque = storedFormat_ == PvrPixelFormat::Rgb565 || storedFormat_ == PvrPixelFormat::Rgb888;
    if (!stored_ || (!opaque && storedPremultiplied_ != premultiplied)) return std::nullopt;
    // Cleared before the call, so the source runs at most once even if it fails. A request refused
    // above for its alpha leaves it in place for another.
    StoredSource source = std::move(stored_);
    stored_ = nullptr;
    auto bytes = source();
    if (!bytes || bytes->size() != pvrSurfaceBytes(storedFormat_, uint32_t(width_), uint32_t(height_)))
        return std::nullopt; // the RGBA path reads the file again and says what is wrong
    return StoredPixels{storedFormat_, storedPremultiplied_, std::move(*bytes)};
}

std::vector<uint8_t> Texture2D::takePixels() const {
    getPixels();
    if (!source_ || failed_) return pixels_;
    return std::exchange(pixels_, {});
}

bool Texture2D::releasePixels() const {
    if (!source_ || failed_ || pixels_.empty()) return false;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

bool Texture2D::forEachStrip(int maxRows, const StripSink& sink) const {
    // With 0 rows per strip the loops below would never advance.
    maxRows = std::max(maxRows, 1);
    const size_t pitch = size_t(width_) * 4;
    // One buffer serves every strip, so a sink must copy what it wants to keep. It also keeps the
    // sink's changes out of pixels_.
    std::vector<uint8_t> strip(pitch * size_t(std::min(maxRows, height_)));
    if (!readsInStrips()) {
        const auto& px = getPixels();
        if (px.size() != pitch * size_t(height_)) return false; // did not decode (logged)
        for (int y = 0; y < height_; y += maxRows) {
            // The last strip may be shorter: 10 rows with maxRows 4 arrive as 4, 4 and 2.
            const int n = std::min(maxRows, height_ - y);
            std::copy_n(px.data() + pitch * size_t(y), pitch * size_t(n), strip.data());
            sink(y, n, strip.data());
        }
        return true;
    }
    std::string err;
    auto rows = rows_(err);
    bool ok = rows != nullptr;
    for (int y = 0; ok && y < height_; y += maxRows) {
        const int n = std::min(maxRows, height_ - y);
        ok = rows->read(strip.data(), n, err);
        if (ok) sink(y, n, strip.data());
    }
    // finish can still fail after the sink has been given every row, so only the return value
    // tells whether the strips are good.
    if (ok) ok = rows->finish(err);
    if (!ok) {
        failed_ = true; // as for getPixels: reported once, not tried again
        logAssetError(name_, err);
    }
    return ok;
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
        // The old handle goes through its own destroy function; setting the same handle again must
        // not destroy it.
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
    // Destroys whatever is still listed, so a backend that has freed its handles must have called
    // forgetBackend before this.
    for (auto& u : uploads_)
        if (u.destroy) u.destroy(u.handle);
}

void premultiplyAlpha(uint8_t* p, size_t bytes) {
    // r, g and b in three 16-bit lanes of one word, all multiplied at once; c * a + 127 < 2^16, so
    // no lane spills into the next
    constexpr uint64_t kLow = 0x0000'00ff'00ff'00ffull, kOne = 0x0000'0001'0001'0001ull;
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        uint64_t a = p[i + 3];
        if (a == 255) continue;
        if (a == 0) { // most of a sprite sheet is clear or opaque
            p[i] = p[i + 1] = p[i + 2] = 0;
            continue;
        }
        // For colour 200 at alpha 128 the lane holds 25600 + 127 = 25727, and (25727 + 1 + 100) >>
        // 8 gives 100. The shifts pull bits of the next lane in, which kLow masks off.
        uint64_t x = (uint64_t(p[i]) | uint64_t(p[i + 1]) << 16 | uint64_t(p[i + 2]) << 32) * a + 127 * kOne;
        // x / 255 in each lane, exact for x < 65535; rounded, so that 255 * a / 255 stays a
        x = ((x + kOne + ((x >> 8) & kLow)) >> 8) & kLow;
        p[i] = uint8_t(x), p[i + 1] = uint8_t(x >> 16), p[i + 2] = uint8_t(x >> 32);
    }
}

void unpremultiplyAlpha(uint8_t* rgba, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        // Adding a / 2 rounds to nearest: 100 at alpha 128 gives 25564 / 128 = 199. A colour above
        // its alpha would overflow the byte, so 200 at alpha 100 gives 510 and is capped at 255.
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace tk
