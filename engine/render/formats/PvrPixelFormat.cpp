/*
 * Sizes the stored pixels of one surface and unpacks them to RGBA8 for every layout in
 * PvrPixelFormat. A caller learns from pvrSurfaceBytes how many bytes a surface takes, then hands
 * expandPvrPixels a buffer at least that long, since the unpacking loops check no bounds. Packed
 * channels pass through widen; ETC1 goes block by block through expandEtc1 and decodeEtc1Block.
 * Nothing is kept between calls, and premultiplied colours are passed on as stored.
 */
#include "engine/render/formats/PvrPixelFormat.h"
#include <algorithm>

namespace tk {

namespace {

// Widens an n-bit channel to 8 bits so that full scale stays 255 (bit replication).
constexpr uint8_t widen(unsigned v, unsigned bits) {
    // Works for 1 bit and for 4 to 8 bits, as 2 * bits - 8 would be a negative shift below 4. v
    // must fit in its bits. With 5 bits, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
    return bits == 1 ? uint8_t(v ? 255 : 0) : uint8_t((v << (8 - bits)) | (v >> (2 * bits - 8)));
}

// One ETC1 block (8 bytes, big-endian) into the 4x4 RGBA pixels it holds, row by row.
void decodeEtc1Block(const uint8_t* b, uint8_t out[16][4]) {
    static constexpr int kModifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                             {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                             {33, 106, -33, -106}, {47, 183, -47, -183}};
    // The flip bit splits the block into top and bottom halves instead of left and right ones. The
    // diff bit stores the second half's colour as an offset from the first's, leaving 5 bits for
    // the base instead of 4.
    const bool diff = (b[3] & 0x02) != 0, flip = (b[3] & 0x01) != 0;
    int base[2][3];
    for (int c = 0; c < 3; ++c) {
        if (diff) {
            int v = b[c] >> 3, delta = b[c] & 0x07;
            // The offset is a 3-bit two's complement number: 3 stays 3, 4 becomes -4 and 7 becomes
            // -1.
            if (delta >= 4) delta -= 8;
            base[0][c] = widen(unsigned(v), 5);
            // Clamping keeps the sum within the 5 bits widen expects: 30 + 3 gives 31, not 33.
            base[1][c] = widen(unsigned(std::clamp(v + delta, 0, 31)), 5);
        } else {
            base[0][c] = widen(unsigned(b[c] >> 4), 4);
            base[1][c] = widen(unsigned(b[c] & 0x0f), 4);
        }
    }
    const int table[2] = {b[3] >> 5, (b[3] >> 2) & 0x07};
    const unsigned msb = unsigned(b[4]) << 8 | b[5], lsb = unsigned(b[6]) << 8 | b[7];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            // The output is row by row, so the two orders differ: x = 1, y = 2 reads bit 6 but
            // writes out[9].
            const int bit = x * 4 + y; // pixel indices run down the columns
            const int sub = flip ? (y >= 2) : (x >= 2);
            // The high bit picks the sign and the low bit the larger step: in the first table row,
            // 0 to 3 give 2, 8, -2, -8.
            const int idx = int((msb >> bit) & 1) << 1 | int((lsb >> bit) & 1);
            const int m = kModifiers[table[sub]][idx];
            uint8_t* px = out[y * 4 + x];
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::clamp(base[sub][c] + m, 0, 255));
            px[3] = 255;
        }
}

void expandEtc1(const uint8_t* data, uint32_t w, uint32_t h, uint8_t* out) {
    // Sides round up to whole blocks, and the inner loops drop pixels past the edge. At width 5
    // there are two blocks a row, the second giving only its first column.
    const uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4;
    uint8_t block[16][4];
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            decodeEtc1Block(data + (size_t(by) * bw + bx) * 8, block);
            for (uint32_t y = 0; y < 4 && by * 4 + y < h; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < w; ++x)
                    std::copy_n(block[y * 4 + x], 4, out + ((size_t(by) * 4 + y) * w + bx * 4 + x) * 4);
        }
}

} // namespace

const char* pvrPixelFormatName(PvrPixelFormat format) {
    switch (format) {
    case PvrPixelFormat::Rgba8888:
        return "RGBA8888";
    case PvrPixelFormat::Bgra8888:
        return "BGRA8888";
    case PvrPixelFormat::Rgba4444:
        return "RGBA4444";
    case PvrPixelFormat::Rgba5551:
        return "RGBA5551";
    case PvrPixelFormat::Rgb565:
        return "RGB565";
    case PvrPixelFormat::Rgb888:
        return "RGB888";
    case PvrPixelFormat::La88:
        return "LA88";
    case PvrPixelFormat::L8:
        return "L8";
    case PvrPixelFormat::A8:
        return "A8";
    case PvrPixelFormat::Etc1:
        return "ETC1";
    }
    return "?";
}

size_t pvrSurfaceBytes(PvrPixelFormat format, uint32_t width, uint32_t height) {
    // Widened before multiplying, so a 64-bit size_t doesn't wrap at 32 bits.
    const size_t n = size_t(width) * height;
    switch (format) {
    case PvrPixelFormat::Rgba8888:
    case PvrPixelFormat::Bgra8888:
        return n * 4;
    case PvrPixelFormat::Rgb888:
        return n * 3;
    case PvrPixelFormat::Rgba4444:
    case PvrPixelFormat::Rgba5551:
    case PvrPixelFormat::Rgb565:
    case PvrPixelFormat::La88:
        return n * 2;
    case PvrPixelFormat::L8:
    case PvrPixelFormat::A8:
        return n;
    case PvrPixelFormat::Etc1:
        // Partial blocks are stored whole: 5 x 5 pixels take 2 * 2 * 8 = 32 bytes.
        return size_t((width + 3) / 4) * ((height + 3) / 4) * 8;
    }
    return 0;
}

std::vector<uint8_t> expandPvrPixels(PvrPixelFormat format, const uint8_t* d, uint32_t width,
                                     uint32_t height) {
    const size_t n = size_t(width) * height;
    std::vector<uint8_t> out(n * 4);
    uint8_t* o = out.data();
    // Built from single bytes, so neither the host's byte order nor the alignment of d matters.
    auto word = [d](size_t i) { return unsigned(d[2 * i]) | unsigned(d[2 * i + 1]) << 8; };
    auto put = [o](size_t i, unsigned r, unsigned g, unsigned b, unsigned a) {
        o[4 * i] = uint8_t(r), o[4 * i + 1] = uint8_t(g), o[4 * i + 2] = uint8_t(b),
              o[4 * i + 3] = uint8_t(a);
    };
    switch (format) {
    case PvrPixelFormat::Rgba8888:
        std::copy_n(d, n * 4, o);
        break;
    case PvrPixelFormat::Bgra8888:
        for (size_t i = 0; i < n; ++i) put(i, d[4 * i + 2], d[4 * i + 1], d[4 * i], d[4 * i + 3]);
        break;
    case PvrPixelFormat::Rgb888:
        for (size_t i = 0; i < n; ++i) put(i, d[3 * i], d[3 * i + 1], d[3 * i + 2], 255);
        break;
    case PvrPixelFormat::Rgba4444:
        for (size_t i = 0; i < n; ++i) {
            unsigned w = word(i);
            // 0x8F0A becomes 136, 255, 0, 170.
            put(i, widen(w >> 12, 4), widen((w >> 8) & 15, 4), widen((w >> 4) & 15, 4), widen(w & 15, 4));
        }
        break;
    case PvrPixelFormat::Rgba5551:
        for (size_t i = 0; i < n; ++i) {
            unsigned w = word(i);
            // Alpha is the lowest bit, so green and blue sit one bit higher than in a plain 555
            // word: 0xF801 is opaque red.
            put(i, widen(w >> 11, 5), widen((w >> 6) & 31, 5), widen((w >> 1) & 31, 5), w & 1 ? 255 : 0);
        }
        break;
    case PvrPixelFormat::Rgb565:
        for (size_t i = 0; i < n; ++i) {
            unsigned w = word(i);
            put(i, widen(w >> 11, 5), widen((w >> 5) & 63, 6), widen(w & 31, 5), 255);
        }
        break;
    case PvrPixelFormat::La88:
        for (size_t i = 0; i < n; ++i) put(i, d[2 * i], d[2 * i], d[2 * i], d[2 * i + 1]);
        break;
    case PvrPixelFormat::L8:
        for (size_t i = 0; i < n; ++i) put(i, d[i], d[i], d[i], 255);
        break;
    case PvrPixelFormat::A8:
        for (size_t i = 0; i < n; ++i) put(i, 0, 0, 0, d[i]);
        break;
    case PvrPixelFormat::Etc1:
        expandEtc1(d, width, height, o);
        break;
    }
    return out;
}

} // namespace tk
