#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/formats/PvrPixelFormat.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// An RGBA8 image (premultiplied alpha unless stated); backends upload it on first draw.
//
// A loaded file's pixels may wait for the first reader of getPixels: a headless run never draws, and
// inflating and premultiplying every sheet it loads was most of its loading time. Size and format come
// from the file's header at load. A body that fails to decode then is logged as an asset error under the
// texture's name, and the texture has no pixels: backends draw nothing with it.
//
// A texture with a source keeps it: once a backend holds its upload, releasePixels drops the decoded
// copy (a sheet is 4 to 16 MB of pixels against some 100 KB of file) and the next reader decodes again
// (the cache's sources read the file again rather than keep it).
class Texture2D : public Ref {
public:
    // Gives width * height * 4 bytes, or nothing with the reason in its argument.
    using PixelSource = std::function<std::optional<std::vector<uint8_t>>(std::string& errorOut)>;
    static RefPtr<Texture2D> createWithPixels(std::vector<uint8_t> rgba, int width, int height,
                                              bool premultiplied, const std::string& name);
    // Decodes through source on the first getPixels (main thread only).
    static RefPtr<Texture2D> createDeferred(int width, int height, bool premultiplied,
                                            const std::string& name, PixelSource source);
    // Pixels decoded already, with the source that gives them again after releasePixels.
    static RefPtr<Texture2D> createDecoded(std::vector<uint8_t> rgba, int width, int height,
                                           bool premultiplied, const std::string& name, PixelSource source);
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Empty when decoding failed.
    const std::vector<uint8_t>& getPixels() const;
    // The pixels are held now (or could not be decoded).
    bool pixelsDecoded() const { return !source_ || failed_ || !pixels_.empty(); }
    // Drops the decoded pixels when the source can give them again; true when it did.
    bool releasePixels() const;
    // The pixels for a caller that keeps its own copy (an upload): moved out when the source can give
    // them again, copied otherwise.
    std::vector<uint8_t> takePixels() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    const std::string& getName() const { return name_; } // the file it came from
    // The file's pixels as it stores them, for a backend that can upload that layout as it is (16-bit,
    // 24-bit and BGRA PVR pages): half or three quarters of the RGBA copy, which then is never made.
    struct StoredPixels {
        PvrPixelFormat format = PvrPixelFormat::Rgba8888;
        bool premultiplied = false;
        std::vector<uint8_t> bytes;
    };
    using StoredSource = std::function<std::optional<std::vector<uint8_t>>()>;
    // format and premultiplied come from the file's header; source reads the bytes when asked.
    void setStoredPixels(PvrPixelFormat format, bool premultiplied, StoredSource source);
    // The stored pixels once, when they hold what a backend wants (alpha premultiplied or straight;
    // opaque formats are both); nothing otherwise or when reading them fails.
    std::optional<StoredPixels> takeStoredPixels(bool premultiplied) const;

    // The pixels row by row, top to bottom, premultiplied as getPixels gives them, from a file that can
    // give them so (a CCZ page): an upload takes them in strips and the whole image is never held.
    class Rows {
    public:
        virtual ~Rows() = default;
        // The next count rows into out (count * width * 4 bytes); false with the reason on damage.
        virtual bool read(uint8_t* out, int count, std::string& errorOut) = 0;
        // After the last row: whether the rest of the file holds as a whole decode would find it.
        virtual bool finish(std::string& errorOut) = 0;
    };
    using RowSource = std::function<std::unique_ptr<Rows>(std::string& errorOut)>;
    void setRowSource(RowSource source) { rows_ = std::move(source); }
    // Whether strips come from the file (else forEachStrip goes through getPixels).
    bool readsInStrips() const { return rows_ && !failed_ && pixels_.empty(); }
    // Hands every row to sink(y, count, pixels) in strips of up to maxRows rows, top to bottom; the pixels
    // (count * width * 4 bytes) are the sink's to change. False when the pixels cannot be decoded: the
    // reason is logged once under the texture's name, as for getPixels, and the texture has none from
    // then on (strips already given are the caller's to drop).
    using StripSink = std::function<void(int y, int count, uint8_t* pixels)>;
    bool forEachStrip(int maxRows, const StripSink& sink) const;

    // Backend-owned upload of this texture; opaque to everything else.
    void* backendHandle(const void* backend) const;
    // Replacing a handle destroys the old one; a null handle drops the entry.
    void setBackendHandle(const void* backend, void* handle, void (*destroy)(void*)) const;
    // A backend going away first drops its handles without destroying them (it freed them itself).
    void forgetBackend(const void* backend) const;

    ~Texture2D() override;

private:
    mutable std::vector<uint8_t> pixels_;
    mutable PixelSource source_;  // set for pixels that can be decoded (again) from their file
    mutable bool failed_ = false; // the source failed once: reported, not tried again
    int width_ = 0, height_ = 0;
    bool premultiplied_ = true;
    std::string name_;
    struct Upload {
        const void* backend;
        void* handle;
        void (*destroy)(void*);
    };
    mutable std::vector<Upload> uploads_;
    PvrPixelFormat storedFormat_ = PvrPixelFormat::Rgba8888;
    bool storedPremultiplied_ = false;
    mutable StoredSource stored_;
    RowSource rows_;
};

// In-place alpha conversions of RGBA8 pixel rows.
void premultiplyAlpha(uint8_t* rgba, size_t bytes);
void unpremultiplyAlpha(uint8_t* rgba, size_t bytes);
inline void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    premultiplyAlpha(rgba.data(), rgba.size());
}
inline void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
    unpremultiplyAlpha(rgba.data(), rgba.size());
}

} // namespace tk
