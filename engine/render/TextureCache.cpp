#include "engine/render/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PvrPageRows.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/PvrImage.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace tk {

namespace {
TextureCache* gInstance = nullptr;
const std::string kAsyncKey = "TextureCache.async";

// Layouts SDL has a texture format for, other than the RGBA it gets anyway.
bool uploadsAsStored(PvrPixelFormat f) {
    return f == PvrPixelFormat::Bgra8888 || f == PvrPixelFormat::Rgba4444 || f == PvrPixelFormat::Rgba5551 ||
           f == PvrPixelFormat::Rgb565 || f == PvrPixelFormat::Rgb888;
}

std::optional<DecodedImage> fromPvr(std::vector<uint8_t>&& bytes, std::string& err) {
    auto surface = readPvrSurface(std::move(bytes), err);
    if (!surface) return std::nullopt;
    DecodedImage img;
    img.width = surface->width, img.height = surface->height;
    if (surface->format == PvrPixelFormat::Rgba8888)
        img.rgba = std::move(surface->pixels);
    else
        img.rgba = expandPvrPixels(surface->format, surface->pixels.data(), uint32_t(img.width),
                                   uint32_t(img.height));
    if (!surface->premultiplied) premultiplyAlpha(img.rgba);
    if (uploadsAsStored(surface->format)) img.stored = std::move(*surface);
    return img;
}

// The stored pixels of an encoded PVR page (CCZ or bare), read again when a backend asks for them.
std::optional<std::vector<uint8_t>> storedPixelsOf(const std::vector<uint8_t>& bytes) {
    std::string ignored; // a damaged body is reported by the RGBA path
    auto raw = isCcz(bytes) ? decodeCcz(bytes, ignored) : std::optional<std::vector<uint8_t>>(bytes);
    auto surface = raw ? readPvrSurface(std::move(*raw), ignored) : std::nullopt;
    if (!surface) return std::nullopt;
    return std::move(surface->pixels);
}

// A texture's file: the bytes read when it was loaded serve its first decode, and a decode after that
// (an upload remade after eviction) reads the file again, so a sheet does not keep its file in memory
// for the rest of the run. Used on the main thread only.
class SheetFile {
public:
    SheetFile(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string path)
        : first_(std::move(bytes)), path_(std::move(path)) {}
    std::shared_ptr<const std::vector<uint8_t>> bytes(std::string& err) {
        if (first_) return std::exchange(first_, nullptr);
        auto again = FileUtils::getInstance().getDataFromFile(path_);
        if (!again) {
            err = "cannot read file";
            return nullptr;
        }
        return std::make_shared<const std::vector<uint8_t>>(std::move(*again));
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> first_;
    std::string path_;
};

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The size in a PNG's IHDR chunk when the chunk is whole, well formed and of a size we decode;
// anything else is left to the decoder, which says what is wrong.
std::optional<std::pair<int, int>> pngSize(const std::vector<uint8_t>& b) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || !std::equal(kSig, kSig + 8, b.begin())) return std::nullopt;
    const uint8_t* c = b.data() + 8;
    if (be32(c) != 13 || std::memcmp(c + 4, "IHDR", 4) != 0) return std::nullopt;
    if (be32(c + 21) != uint32_t(crc32(crc32(0, nullptr, 0), c + 4, 17))) return std::nullopt;
    uint32_t w = be32(c + 8), h = be32(c + 12);
    unsigned depth = c[16], type = c[17];
    bool depthFits = type == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                     : type == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                 : (type == 2 || type == 4 || type == 6) && (depth == 8 || depth == 16);
    if (!depthFits || c[18] != 0 || c[19] != 0 || c[20] > 1) return std::nullopt;
    constexpr uint32_t kMaxSide = 16384;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return std::pair{int(w), int(h)};
}

bool looksLikePvr(const std::vector<uint8_t>& bytes) {
    return (bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'V' && bytes[2] == 'R') ||
           (bytes.size() >= 48 && bytes[44] == 'P' && bytes[45] == 'V' && bytes[46] == 'R' &&
            bytes[47] == '!');
}

// A PVR page's header (bare or in a CCZ archive), when it reads as the decoder would read it.
std::optional<PvrInfo> pvrHeader(const std::vector<uint8_t>& bytes) {
    std::string ignored;
    if (isCcz(bytes)) {
        uint32_t total = 0;
        auto head = peekCcz(bytes, kPvrHeaderBytes, total);
        return head ? readPvrHeader(head->data(), head->size(), total, ignored) : std::nullopt;
    }
    if (looksLikePvr(bytes)) return readPvrHeader(bytes.data(), bytes.size(), bytes.size(), ignored);
    return std::nullopt;
}

// The size from the file's header alone, when its header reads as the decoder would read it.
std::optional<std::pair<int, int>> headerSize(const std::vector<uint8_t>& bytes) {
    if (isCcz(bytes) || looksLikePvr(bytes)) {
        auto info = pvrHeader(bytes);
        if (!info) return std::nullopt;
        return std::pair{info->width, info->height};
    }
    return pngSize(bytes);
}
} // namespace

std::optional<TextureCache::LoadedImage> TextureCache::loadFile(const std::string& fullPath,
                                                                std::string& err) {
    auto bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    if (!bytes) {
        err = "cannot read file";
        return std::nullopt;
    }
    LoadedImage loaded;
    if (auto size = headerSize(*bytes)) {
        loaded.image.width = size->first, loaded.image.height = size->second;
        loaded.pvr = pvrHeader(*bytes);
        loaded.encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        loaded.path = fullPath;
        return loaded;
    }
    // no header we read ourselves, or one that does not read: the decoder reports it now, as it always did
    auto img = decodeImage(*bytes, err);
    if (!img) return std::nullopt;
    loaded.image = std::move(*img);
    loaded.decoded = true;
    // the file can be read again, so the pixels can be dropped once uploaded and decoded again when needed
    loaded.path = fullPath;
    return loaded;
}

RefPtr<Texture2D> TextureCache::makeTexture(LoadedImage&& loaded, const std::string& name) {
    DecodedImage& img = loaded.image;
    auto stored = img.stored ? std::make_shared<PvrSurface>(std::move(*img.stored)) : nullptr;
    const std::optional<PvrInfo> pvr = loaded.pvr;
    const auto encoded = loaded.encoded;
    auto file = std::make_shared<SheetFile>(std::move(loaded.encoded), std::move(loaded.path));
    auto source = [file, w = img.width, h = img.height](std::string& err) {
        auto bytes = file->bytes(err);
        auto decoded = bytes ? decodeImage(*bytes, err) : std::nullopt;
        if (decoded && (decoded->width != w || decoded->height != h)) {
            err = "decoded image size differs from its header";
            decoded.reset();
        }
        return decoded ? std::optional<std::vector<uint8_t>>(std::move(decoded->rgba)) : std::nullopt;
    };
    RefPtr<Texture2D> tex =
        loaded.decoded ? Texture2D::createDecoded(std::move(img.rgba), img.width, img.height, true, name,
                                                  std::move(source))
                       : Texture2D::createDeferred(img.width, img.height, true, name, std::move(source));
    if (!loaded.decoded && pvr && pvr->format == PvrPixelFormat::Rgba8888 && isCcz(*encoded))
        tex->setRowSource([file, w = img.width, h = img.height](std::string& err) {
            auto bytes = file->bytes(err);
            return std::unique_ptr<Texture2D::Rows>(bytes ? PvrPageRows::open(std::move(bytes), w, h, err)
                                                          : nullptr);
        });
    if (stored)
        tex->setStoredPixels(stored->format, stored->premultiplied, [stored] {
            return std::optional<std::vector<uint8_t>>(std::move(stored->pixels));
        });
    else if (pvr && uploadsAsStored(pvr->format))
        tex->setStoredPixels(
            pvr->format, pvr->premultiplied, [file]() -> std::optional<std::vector<uint8_t>> {
                std::string ignored; // a file that no longer reads is reported by the RGBA path
                auto bytes = file->bytes(ignored);
                if (!bytes) return std::nullopt;
                return storedPixelsOf(*bytes);
            });
    return tex;
}

TextureCache* TextureCache::getInstance() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Starting over must not hand an old request's texture to the new run's nodes.
        Director::addResetHook([] {
            if (gInstance) gInstance->removeAllTextures();
        });
    }
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::~TextureCache() {
    dropPending();
}

std::optional<DecodedImage> TextureCache::decodeImage(const std::vector<uint8_t>& bytes, std::string& err) {
    if (isCcz(bytes)) {
        auto raw = decodeCcz(bytes, err);
        if (!raw) return std::nullopt;
        return fromPvr(std::move(*raw), err);
    }
    if (looksLikePvr(bytes)) return fromPvr(std::vector<uint8_t>(bytes), err);
    if (bytes.empty()) {
        err = "empty file";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        err = std::string("cannot decode image: ") + IMG_GetError();
        return std::nullopt;
    }
    // most images decode straight into RGBA already; only others (and colour keys) need converting
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(loaded)) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        err = std::string("cannot convert image: ") + SDL_GetError();
        return std::nullopt;
    }
    DecodedImage img;
    img.width = rgba->w, img.height = rgba->h;
    const size_t rowBytes = size_t(img.width) * 4;
    img.rgba.reserve(rowBytes * size_t(img.height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y) {
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        img.rgba.insert(img.rgba.end(), row, row + rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    premultiplyAlpha(img.rgba);
    return img;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) {
        logAssetError(file, "file not found");
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    std::string err;
    auto img = loadFile(full, err);
    if (!img) {
        logAssetError(file, err);
        return nullptr;
    }
    auto tex = makeTexture(std::move(*img), file);
    Texture2D* raw = tex;
    textures_[full] = std::move(tex);
    return raw;
}

void TextureCache::addImageAsync(const std::string& file, AsyncCallback callback) {
    Pending p;
    p.file = file;
    p.fullPath = FileUtils::getInstance().fullPathForFilename(file);
    p.requestFrame = Director::getInstance()->getTotalFrames();
    p.error = std::make_shared<std::string>();
    p.callback = std::move(callback);
    // Already cached or missing: nothing to decode, but the callback still waits for the next frame.
    if (!p.fullPath.empty() && !textures_.count(p.fullPath))
        p.result = std::async(std::launch::async,
                              [path = p.fullPath, err = p.error] { return loadFile(path, *err); });
    pending_.push_back(std::move(p));
    ensureScheduled();
}

void TextureCache::ensureScheduled() {
    auto* sched = Director::getInstance()->getScheduler();
    if (sched->isScheduled(kAsyncKey, this)) return;
    sched->schedule([this](float) { processAsync(); }, this, 0, Node::REPEAT_FOREVER, 0, false, kAsyncKey);
}

void TextureCache::processAsync() {
    uint64_t frame = Director::getInstance()->getTotalFrames();
    std::vector<Pending> due;
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].requestFrame < frame) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (pending_.empty()) Director::getInstance()->getScheduler()->unschedule(kAsyncKey, this);
    for (auto& p : due) {
        Texture2D* tex = nullptr;
        if (p.fullPath.empty()) {
            logAssetError(p.file, "file not found");
        } else if (auto it = textures_.find(p.fullPath); it != textures_.end()) {
            tex = it->second;
            if (p.result.valid()) p.result.wait(); // the same file asked for twice in one frame
        } else {
            auto img = p.result.get(); // waits for the worker: completion is tied to the frame
            if (img) {
                auto t = makeTexture(std::move(*img), p.file);
                tex = t;
                textures_[p.fullPath] = std::move(t);
            } else {
                logAssetError(p.file, *p.error);
            }
        }
        if (p.callback) p.callback(tex);
    }
}

void TextureCache::dropPending() {
    for (auto& p : pending_)
        if (p.result.valid()) p.result.wait();
    pending_.clear();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    auto it = textures_.find(full.empty() ? file : full);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    textures_.erase(full.empty() ? file : full);
}

void TextureCache::removeAllTextures() {
    dropPending();
    textures_.clear();
}

} // namespace tk
