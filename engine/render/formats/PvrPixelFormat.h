#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {

// The pixel layouts of PVR files we read. Packed 16-bit formats are little-endian words with the
// first-named channel in the top bits; 8-bit-per-channel formats are bytes in the order named.
enum class PvrPixelFormat : uint8_t {
    Rgba8888,
    Bgra8888,
    Rgba4444,
    Rgba5551,
    Rgb565,
    Rgb888,
    La88,
    L8,
    A8,
    Etc1
};

const char* pvrPixelFormatName(PvrPixelFormat format);
// Bytes of one w x h surface (ETC1 in whole 4x4 blocks).
size_t pvrSurfaceBytes(PvrPixelFormat format, uint32_t width, uint32_t height);
// Expands a surface of pvrSurfaceBytes bytes to straight RGBA8 rows. Luminance becomes grey, A8 black
// with its alpha (as a GL alpha texture samples), ETC1 opaque.
std::vector<uint8_t> expandPvrPixels(PvrPixelFormat format, const uint8_t* data, uint32_t width,
                                     uint32_t height);

} // namespace tk
