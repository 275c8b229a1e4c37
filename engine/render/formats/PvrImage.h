#pragma once
#include "engine/render/formats/PvrPixelFormat.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// A PVR texture expanded to RGBA8. Rows run top to bottom, 4 bytes per pixel (R, G, B, A); format is
// what the file stored.
struct PvrImage {
    int width = 0, height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> rgba;
    PvrPixelFormat format = PvrPixelFormat::Rgba8888;
};

// The top surface as the file stores it (pvrSurfaceBytes(format, width, height) bytes).
struct PvrSurface {
    int width = 0, height = 0;
    bool premultiplied = false;
    PvrPixelFormat format = PvrPixelFormat::Rgba8888;
    std::vector<uint8_t> pixels;
};

// Reads PVR v3 (and the older v2 layout) in any PvrPixelFormat; other pixel formats are refused with
// their name in errorOut. Only the top mip level of the first surface is kept.
std::optional<PvrImage> readPvr(const uint8_t* data, size_t size, std::string& errorOut);
inline std::optional<PvrImage> readPvr(const std::vector<uint8_t>& bytes, std::string& errorOut) {
    return readPvr(bytes.data(), bytes.size(), errorOut);
}
// The same, taking the pixels out of the file's buffer instead of copying them.
std::optional<PvrImage> readPvr(std::vector<uint8_t>&& bytes, std::string& errorOut);
// The stored pixels without expanding them (taken out of the file's buffer).
std::optional<PvrSurface> readPvrSurface(std::vector<uint8_t>&& bytes, std::string& errorOut);
// What a PVR header says, checked as readPvr checks it.
struct PvrInfo {
    int width = 0, height = 0;
    bool premultiplied = false;
    PvrPixelFormat format = PvrPixelFormat::Rgba8888;
    size_t pixelOffset = 0; // where the top surface's pixels start in the file
};
// The header lies in the first kPvrHeaderBytes; headSize may be shorter only when the whole file is.
constexpr size_t kPvrHeaderBytes = 52;
// Fails exactly where readPvr would on the same file of fileSize bytes, reading only its start.
std::optional<PvrInfo> readPvrHeader(const uint8_t* head, size_t headSize, size_t fileSize,
                                     std::string& errorOut);
// Writes PVR v3, no metadata, one mip level; the flags word marks premultiplied alpha.
std::vector<uint8_t> writePvr(const PvrImage& image);

} // namespace tk
