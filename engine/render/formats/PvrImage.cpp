/*
 * Reads PVR images of header versions 2 and 3 and writes version 3. The readers share one path:
 * readLayout recognises the version, readV3 or readV2 validates the header, and pixelsAt checks
 * that the pixels are all there and gives a Layout with their offset and size. The public readers
 * differ in what they do with that Layout: describe it, copy or expand the pixels to RGBA, or keep
 * them as stored in the caller's own buffer. Header words are little-endian, and a failed read
 * puts its reason in the error string.
 */
#include "engine/render/formats/PvrImage.h"
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace tk {

namespace {

constexpr uint32_t kV3Magic = 0x03525650;        // "PVR\3" read as a little-endian word
constexpr uint32_t kV3MagicSwapped = 0x50565203; // written by a big-endian tool
constexpr size_t kV3HeaderSize = 52;
constexpr uint32_t kV3Premultiplied = 0x02;
constexpr size_t kV2HeaderSize = 52;
constexpr uint32_t kV2Tag = 0x21525650; // "PVR!"
constexpr uint32_t kV2FormatMask = 0xff;
// With sides up to 16384 an RGBA8888 surface is at most 16384 * 16384 * 4 = 2^30 bytes, which fits
// a 32-bit size_t, and both sides fit an int.
constexpr uint32_t kMaxSide = 16384;

// A v3 format word: channel names in the low four bytes, their bit counts in the high four.
constexpr uint64_t channels(const char (&names)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    // For "rgba" with 8, 8, 8, 8 the low word is 0x61626772, 'r' in the lowest byte, and the high
    // word 0x08080808. Unused channels are zero bytes, so shorter names are padded to four
    // characters.
    uint64_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint64_t(uint8_t(names[i])) << (8 * i);
    return v | uint64_t(b0) << 32 | uint64_t(b1) << 40 | uint64_t(b2) << 48 | uint64_t(b3) << 56;
}
constexpr uint64_t kV3Rgba8888 = channels("rgba", 8, 8, 8, 8);
constexpr uint64_t kV3Etc1 = 6; // compressed formats are small numbers with a zero high word

struct Known {
    uint64_t v3;
    uint32_t v2;
    PvrPixelFormat format;
};
// Both readers look formats up here, so a new row opens a format for both at once; pvrSurfaceBytes
// and expandPvrPixels must then handle it, and kReadable should list it.
constexpr Known kKnown[] = {
    {kV3Rgba8888, 0x12, PvrPixelFormat::Rgba8888},
    {channels("bgra", 8, 8, 8, 8), 0x1a, PvrPixelFormat::Bgra8888},
    {channels("rgba", 4, 4, 4, 4), 0x10, PvrPixelFormat::Rgba4444},
    {channels("rgba", 5, 5, 5, 1), 0x11, PvrPixelFormat::Rgba5551},
    {channels("rgb\0", 5, 6, 5, 0), 0x13, PvrPixelFormat::Rgb565},
    {channels("rgb\0", 8, 8, 8, 0), 0x15, PvrPixelFormat::Rgb888},
    {channels("la\0\0", 8, 8, 0, 0), 0x17, PvrPixelFormat::La88},
    {channels("l\0\0\0", 8, 0, 0, 0), 0x16, PvrPixelFormat::L8},
    {channels("a\0\0\0", 8, 0, 0, 0), 0x1b, PvrPixelFormat::A8},
    {kV3Etc1, 0x36, PvrPixelFormat::Etc1},
};

// Names for the compressed v3 formats we do not decode, so the error says what the file holds.
std::string v3FormatName(uint64_t f) {
    // The format number is the index, so the order is fixed and no entry may be left out: ETC1
    // stands at 6, the value of kV3Etc1, although it is decoded.
    static constexpr const char* kCompressed[] = {"PVRTC 2bpp RGB",
                                                  "PVRTC 2bpp RGBA",
                                                  "PVRTC 4bpp RGB",
                                                  "PVRTC 4bpp RGBA",
                                                  "PVRTC-II 2bpp",
                                                  "PVRTC-II 4bpp",
                                                  "ETC1",
                                                  "DXT1 (BC1)",
                                                  "DXT2",
                                                  "DXT3 (BC2)",
                                                  "DXT4",
                                                  "DXT5 (BC3)",
                                                  "BC4",
                                                  "BC5",
                                                  "BC6",
                                                  "BC7",
                                                  "UYVY",
                                                  "YUY2",
                                                  "1bpp",
                                                  "RGB9E5",
                                                  "RGBG8888",
                                                  "GRGB8888",
                                                  "ETC2 RGB",
                                                  "ETC2 RGBA",
                                                  "ETC2 RGB A1",
                                                  "EAC R11",
                                                  "EAC RG11",
                                                  "ASTC 4x4",
                                                  "ASTC 5x4",
                                                  "ASTC 5x5",
                                                  "ASTC 6x5",
                                                  "ASTC 6x6",
                                                  "ASTC 8x5",
                                                  "ASTC 8x6",
                                                  "ASTC 8x8",
                                                  "ASTC 10x5",
                                                  "ASTC 10x6",
                                                  "ASTC 10x8",
                                                  "ASTC 10x10",
                                                  "ASTC 12x10",
                                                  "ASTC 12x12"};
    if (f >> 32 == 0)
        return f < std::size(kCompressed) ? kCompressed[f] : "compressed format " + std::to_string(f);
    std::string name, bits;
    for (int i = 0; i < 4; ++i) {
        // Letters and bit counts are gathered apart and then joined: "bgr" with 5, 6, 5 gives
        // "bgr565". A byte that is no lower-case letter shows as '?', which keeps the message
        // printable.
        char c = char(f >> (8 * i));
        unsigned b = unsigned(f >> (32 + 8 * i)) & 0xff;
        if (!c && !b) continue;
        name += c >= 'a' && c <= 'z' ? c : '?';
        bits += std::to_string(b);
    }
    return name + bits;
}

// Used for codes without a row in kKnown; those not listed here either come out in hex, so 0x2a
// gives "format code 0x2a".
std::string v2FormatName(uint32_t code) {
    switch (code) {
    case 0x00:
        return "ARGB4444 (DirectX order)";
    case 0x01:
        return "ARGB1555";
    case 0x02:
        return "RGB565 (DirectX order)";
    case 0x03:
        return "RGB555 (DirectX order)";
    case 0x04:
        return "RGB888 (DirectX order)";
    case 0x05:
        return "ARGB8888";
    case 0x0c:
    case 0x18:
        return "PVRTC 2bpp";
    case 0x0d:
    case 0x19:
        return "PVRTC 4bpp";
    case 0x14:
        return "RGB555";
    case 0x1c:
        return "PVRTC-II 4bpp";
    case 0x1d:
        return "PVRTC-II 2bpp";
    case 0x20:
        return "DXT1";
    case 0x21:
        return "DXT2";
    case 0x22:
        return "DXT3";
    case 0x23:
        return "DXT4";
    case 0x24:
        return "DXT5";
    default:
        break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02x", unsigned(code));
    return std::string("format code ") + hex;
}

// Ends both unsupported-format errors, hence the leading space; it must match the rows of kKnown.
constexpr const char* kReadable =
    " (RGBA8888, BGRA8888, RGBA4444, RGBA5551, RGB565, RGB888, LA88, L8, A8 and ETC1 are read)";

// Put together byte by byte, so p needs no alignment and the host's byte order does not matter;
// four bytes must be readable.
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
    PvrPixelFormat format = PvrPixelFormat::Rgba8888;
    size_t offset = 0, size = 0;
};

std::optional<Layout> pixelsAt(size_t off, size_t n, uint32_t w, uint32_t h, bool premul,
                               PvrPixelFormat format, std::string& err) {
    // off must not exceed n, or this subtraction wraps round to a huge count; readV3 and readV2
    // each check that first.
    size_t avail = n - off;
    size_t need = pvrSurfaceBytes(format, w, h);
    // Just the one surface is required, and bytes after it are accepted. A 2x2 RGBA8888 file with
    // a 52-byte header needs 16 bytes of pixels, 68 in all.
    if (avail < need) {
        err =
            "PVR pixel data truncated (" + std::to_string(avail) + " of " + std::to_string(need) + " bytes)";
        return std::nullopt;
    }
    return Layout{w, h, premul, format, off, need};
}

std::optional<Layout> readV3(const uint8_t* d, size_t n, std::string& err) {
    if (n < kV3HeaderSize) {
        err = "PVR header truncated";
        return std::nullopt;
    }
    uint32_t flags = le32(d + 4);
    // The 64-bit format comes low word first. Height precedes width in the header, here and in
    // version 2.
    uint64_t word = uint64_t(le32(d + 8)) | uint64_t(le32(d + 12)) << 32;
    uint32_t channelType = le32(d + 20);
    uint32_t h = le32(d + 24), w = le32(d + 28), depth = le32(d + 32);
    uint32_t meta = le32(d + 48);
    auto known =
        std::find_if(std::begin(kKnown), std::end(kKnown), [&](const Known& k) { return k.v3 == word; });
    if (known == std::end(kKnown)) {
        err = "unsupported PVR pixel format " + v3FormatName(word) + kReadable;
        return std::nullopt;
    }
    // unsigned byte or short, normalised or not: the bits are laid out the same
    if (channelType != 0 && channelType != 2 && channelType != 4 && channelType != 6) {
        err = "unsupported PVR channel type " + std::to_string(channelType) +
              " (only unsigned integers are read)";
        return std::nullopt;
    }
    if (depth > 1) {
        err = "3D PVR textures are not supported";
        return std::nullopt;
    }
    if (!checkSize(w, h, err)) return std::nullopt;
    // Compared by subtraction, which cannot wrap as n is at least 52 here, while 52 + meta could
    // overflow a 32-bit size_t. With n = 68, a metadata size of 20 exceeds the 16 bytes left and
    // is refused.
    if (meta > n - kV3HeaderSize) {
        err = "PVR metadata runs past the end of the file";
        return std::nullopt;
    }
    size_t off = kV3HeaderSize + meta;
    return pixelsAt(off, n, w, h, (flags & kV3Premultiplied) != 0, known->format, err);
}

std::optional<Layout> readV2(const uint8_t* d, size_t n, std::string& err) {
    // The first word is the header's own length and also the offset of the pixels, so it must lie
    // between 52 and the file size.
    uint32_t headerLen = le32(d);
    uint32_t h = le32(d + 4), w = le32(d + 8);
    // The format code is the low byte of this word; the other bits are ignored, so 0x8012 still
    // selects RGBA8888.
    uint32_t code = le32(d + 16) & kV2FormatMask;
    if (headerLen < kV2HeaderSize || headerLen > n) {
        err = "PVR v2 header length is wrong";
        return std::nullopt;
    }
    auto known =
        std::find_if(std::begin(kKnown), std::end(kKnown), [&](const Known& k) { return k.v2 == code; });
    if (known == std::end(kKnown)) {
        err = "unsupported PVR v2 pixel format " + v2FormatName(code) + kReadable;
        return std::nullopt;
    }
    if (!checkSize(w, h, err)) return std::nullopt;
    // v2 files carry no premultiplication flag; the packers that write them store straight alpha.
    return pixelsAt(headerLen, n, w, h, false, known->format, err);
}

// data holds at least the first min(size, kPvrHeaderBytes) of the file's size bytes.
std::optional<Layout> readLayout(const uint8_t* data, size_t size, std::string& errorOut) {
    if (!data || size < 4) {
        errorOut = "file too short for a PVR header";
        return std::nullopt;
    }
    // size is the file's and may exceed what data holds, so the readers below touch header bytes
    // only; pixels are counted, not read.
    uint32_t magic = le32(data);
    if (magic == kV3Magic) return readV3(data, size, errorOut);
    if (magic == kV3MagicSwapped) {
        errorOut = "big-endian PVR files are not supported";
        return std::nullopt;
    }
    // Version 2 starts with a length, not a magic, so it is known by the tag at byte 44; the size
    // test comes first because reading the tag depends on it.
    if (size >= kV2HeaderSize && le32(data + 44) == kV2Tag) return readV2(data, size, errorOut);
    errorOut = "not a PVR image (bad magic)";
    return std::nullopt;
}

PvrImage imageOf(const Layout& l) {
    PvrImage img;
    img.width = int(l.width), img.height = int(l.height), img.premultiplied = l.premultiplied;
    img.format = l.format;
    return img;
}

} // namespace

std::optional<PvrInfo> readPvrHeader(const uint8_t* head, size_t headSize, size_t fileSize,
                                     std::string& errorOut) {
    // A file shorter than kPvrHeaderBytes may be passed whole; otherwise head must hold that many
    // bytes, or readLayout could read past its end.
    if (headSize < std::min(fileSize, kPvrHeaderBytes)) {
        errorOut = "PVR header truncated";
        return std::nullopt;
    }
    auto layout = readLayout(head, fileSize, errorOut);
    if (!layout) return std::nullopt;
    return PvrInfo{int(layout->width), int(layout->height), layout->premultiplied, layout->format,
                   layout->offset};
}

std::optional<PvrImage> readPvr(const uint8_t* data, size_t size, std::string& errorOut) {
    auto layout = readLayout(data, size, errorOut);
    if (!layout) return std::nullopt;
    PvrImage img = imageOf(*layout);
    // Rgba8888 is copied as stored, the rest is expanded to four bytes per pixel; format keeps
    // naming what the file held.
    const uint8_t* px = data + layout->offset;
    if (layout->format == PvrPixelFormat::Rgba8888)
        img.rgba.assign(px, px + layout->size);
    else
        img.rgba = expandPvrPixels(layout->format, px, layout->width, layout->height);
    return img;
}

std::optional<PvrSurface> readPvrSurface(std::vector<uint8_t>&& bytes, std::string& errorOut) {
    // The Layout holds offsets, not pointers, so it stays valid while bytes changes; on failure
    // bytes is left as it was.
    auto layout = readLayout(bytes.data(), bytes.size(), errorOut);
    if (!layout) return std::nullopt;
    // the pixels move to the front of the file's own buffer: no second buffer of the image's size
    bytes.erase(bytes.begin(), bytes.begin() + long(layout->offset));
    // This can only shrink the buffer: pixelsAt has found at least size bytes after the offset.
    bytes.resize(layout->size);
    return PvrSurface{int(layout->width), int(layout->height), layout->premultiplied, layout->format,
                      std::move(bytes)};
}

std::optional<PvrImage> readPvr(std::vector<uint8_t>&& bytes, std::string& errorOut) {
    auto surface = readPvrSurface(std::move(bytes), errorOut);
    if (!surface) return std::nullopt;
    PvrImage img;
    img.width = surface->width, img.height = surface->height, img.premultiplied = surface->premultiplied;
    img.format = surface->format;
    // For Rgba8888 the file's buffer itself becomes the image, with no second copy; other formats
    // go through expandPvrPixels.
    if (surface->format == PvrPixelFormat::Rgba8888)
        img.rgba = std::move(surface->pixels);
    else
        img.rgba = expandPvrPixels(surface->format, surface->pixels.data(), uint32_t(img.width),
                                   uint32_t(img.height));
    return img;
}

std::vector<uint8_t> writePvr(const PvrImage& image) {
    assert(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4);
    std::vector<uint8_t> out;
    out.reserve(kV3HeaderSize + image.rgba.size());
    // Thirteen words make up the 52-byte header, in the order readV3 expects. The format is
    // RGBA8888 whatever image.format says, because rgba holds expanded pixels.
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
