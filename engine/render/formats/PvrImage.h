#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// An uncompressed RGBA8888 PVR texture. Rows run top to bottom, 4 bytes per pixel (R, G, B, A).
struct PvrImage {
    int width = 0, height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> rgba;
};

// Reads PVR v3 (and the older v2 layout) with RGBA8888 pixels; other pixel formats are refused
// with a reason in errorOut. Only the top mip level of the first surface is kept.
std::optional<PvrImage> readPvr(const uint8_t* data, size_t size, std::string& errorOut);
inline std::optional<PvrImage> readPvr(const std::vector<uint8_t>& bytes, std::string& errorOut) {
    return readPvr(bytes.data(), bytes.size(), errorOut);
}
// The same, taking the pixels out of the file's buffer instead of copying them.
std::optional<PvrImage> readPvr(std::vector<uint8_t>&& bytes, std::string& errorOut);
// What a PVR header says, checked as readPvr checks it.
struct PvrInfo {
    int width = 0, height = 0;
    bool premultiplied = false;
};
// The header lies in the first kPvrHeaderBytes; headSize may be shorter only when the whole file is.
constexpr size_t kPvrHeaderBytes = 52;
// Fails exactly where readPvr would on the same file of fileSize bytes, reading only its start.
std::optional<PvrInfo> readPvrHeader(const uint8_t* head, size_t headSize, size_t fileSize,
                                     std::string& errorOut);
// Writes PVR v3, no metadata, one mip level; the flags word marks premultiplied alpha.
std::vector<uint8_t> writePvr(const PvrImage& image);

} // namespace tk
