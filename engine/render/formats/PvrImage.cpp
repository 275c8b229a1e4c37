#include "engine/render/formats/PvrImage.h"
#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace tk {

namespace {

constexpr uint32_t kV3Magic = 0x03525650;        // "PVR\3" read as a little-endian word
constexpr uint32_t kV3MagicSwapped = 0x50565203; // written by a big-endian tool
constexpr size_t kV3HeaderSize = 52;
constexpr uint32_t kV3Premultiplied = 0x02;
// Channel order 'r','g','b','a' in the low word, 8 bits each in the high word.
constexpr uint64_t kV3Rgba8888 = 0x0808080861626772ull;
constexpr size_t kV2HeaderSize = 52;
constexpr uint32_t kV2Tag = 0x21525650; // "PVR!"
constexpr uint32_t kV2FormatRgba8888 = 0x12;
constexpr uint32_t kV2FormatMask = 0xff;
constexpr uint32_t kMaxSide = 16384;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool checkSize(uint32_t w, uint32_t h, std::string& err) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        err = "implausible PVR size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    return true;
}

// Where the pixels of a checked header lie in the file.
struct Layout {
    uint32_t width = 0, height = 0;
    bool premultiplied = false;
    size_t offset = 0, size = 0;
};

std::optional<Layout> pixelsAt(size_t off, size_t n, uint32_t w, uint32_t h, bool premul, std::string& err) {
    size_t avail = n - off;
    size_t need = size_t(w) * h * 4;
    if (avail < need) {
        err =
            "PVR pixel data truncated (" + std::to_string(avail) + " of " + std::to_string(need) + " bytes)";
        return std::nullopt;
    }
    return Layout{w, h, premul, off, need};
}

std::optional<Layout> readV3(const uint8_t* d, size_t n, std::string& err) {
    if (n < kV3HeaderSize) {
        err = "PVR header truncated";
        return std::nullopt;
    }
    uint32_t flags = le32(d + 4);
    uint64_t format = uint64_t(le32(d + 8)) | uint64_t(le32(d + 12)) << 32;
    uint32_t channelType = le32(d + 20);
    uint32_t h = le32(d + 24), w = le32(d + 28), depth = le32(d + 32);
    uint32_t meta = le32(d + 48);
    if (format != kV3Rgba8888) {
        err = "unsupported PVR pixel format (only RGBA8888 is read)";
        return std::nullopt;
    }
    if (channelType != 0) { // 0: unsigned byte, normalised
        err = "unsupported PVR channel type " + std::to_string(channelType);
        return std::nullopt;
    }
    if (depth > 1) {
        err = "3D PVR textures are not supported";
        return std::nullopt;
    }
    if (!checkSize(w, h, err)) return std::nullopt;
    if (meta > n - kV3HeaderSize) {
        err = "PVR metadata runs past the end of the file";
        return std::nullopt;
    }
    size_t off = kV3HeaderSize + meta;
    return pixelsAt(off, n, w, h, (flags & kV3Premultiplied) != 0, err);
}

std::optional<Layout> readV2(const uint8_t* d, size_t n, std::string& err) {
    uint32_t headerLen = le32(d);
    uint32_t h = le32(d + 4), w = le32(d + 8);
    uint32_t flags = le32(d + 16);
    if (headerLen < kV2HeaderSize || headerLen > n) {
        err = "PVR v2 header length is wrong";
        return std::nullopt;
    }
    if ((flags & kV2FormatMask) != kV2FormatRgba8888) {
        err = "unsupported PVR v2 pixel format (only RGBA8888 is read)";
        return std::nullopt;
    }
    if (!checkSize(w, h, err)) return std::nullopt;
    // v2 files carry no premultiplication flag; the packers that write them store straight alpha.
    return pixelsAt(headerLen, n, w, h, false, err);
}

// data holds at least the first min(size, kPvrHeaderBytes) of the file's size bytes.
std::optional<Layout> readLayout(const uint8_t* data, size_t size, std::string& errorOut) {
    if (!data || size < 4) {
        errorOut = "file too short for a PVR header";
        return std::nullopt;
    }
    uint32_t magic = le32(data);
    if (magic == kV3Magic) return readV3(data, size, errorOut);
    if (magic == kV3MagicSwapped) {
        errorOut = "big-endian PVR files are not supported";
        return std::nullopt;
    }
    if (size >= kV2HeaderSize && le32(data + 44) == kV2Tag) return readV2(data, size, errorOut);
    errorOut = "not a PVR image (bad magic)";
    return std::nullopt;
}

PvrImage imageOf(const Layout& l) {
    PvrImage img;
    img.width = int(l.width), img.height = int(l.height), img.premultiplied = l.premultiplied;
    return img;
}

} // namespace

std::optional<PvrInfo> readPvrHeader(const uint8_t* head, size_t headSize, size_t fileSize,
                                     std::string& errorOut) {
    if (headSize < std::min(fileSize, kPvrHeaderBytes)) {
        errorOut = "PVR header truncated";
        return std::nullopt;
    }
    auto layout = readLayout(head, fileSize, errorOut);
    if (!layout) return std::nullopt;
    return PvrInfo{int(layout->width), int(layout->height), layout->premultiplied};
}

std::optional<PvrImage> readPvr(const uint8_t* data, size_t size, std::string& errorOut) {
    auto layout = readLayout(data, size, errorOut);
    if (!layout) return std::nullopt;
    PvrImage img = imageOf(*layout);
    img.rgba.assign(data + layout->offset, data + layout->offset + layout->size);
    return img;
}

std::optional<PvrImage> readPvr(std::vector<uint8_t>&& bytes, std::string& errorOut) {
    auto layout = readLayout(bytes.data(), bytes.size(), errorOut);
    if (!layout) return std::nullopt;
    // the pixels move to the front of the file's own buffer: no second buffer of the image's size
    bytes.erase(bytes.begin(), bytes.begin() + long(layout->offset));
    bytes.resize(layout->size);
    PvrImage img = imageOf(*layout);
    img.rgba = std::move(bytes);
    return img;
}

std::vector<uint8_t> writePvr(const PvrImage& image) {
    assert(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4);
    std::vector<uint8_t> out;
    out.reserve(kV3HeaderSize + image.rgba.size());
    putLe32(out, kV3Magic);
    putLe32(out, image.premultiplied ? kV3Premultiplied : 0);
    putLe32(out, uint32_t(kV3Rgba8888));
    putLe32(out, uint32_t(kV3Rgba8888 >> 32));
    putLe32(out, 0); // colour space: linear
    putLe32(out, 0); // channel type: unsigned byte normalised
    putLe32(out, uint32_t(image.height));
    putLe32(out, uint32_t(image.width));
    putLe32(out, 1); // depth
    putLe32(out, 1); // surfaces
    putLe32(out, 1); // faces
    putLe32(out, 1); // mip levels
    putLe32(out, 0); // metadata size
    out.insert(out.end(), image.rgba.begin(), image.rgba.end());
    return out;
}

} // namespace tk
