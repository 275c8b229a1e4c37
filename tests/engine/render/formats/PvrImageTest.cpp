#include "engine/render/formats/PvrImage.h"
#include <gtest/gtest.h>

namespace {

tk::PvrImage checker(int w, int h, bool premul) {
    tk::PvrImage img;
    img.width = w, img.height = h, img.premultiplied = premul;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 200});
    return img;
}

void putLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

TEST(PvrImage, V3RoundTripKeepsPixelsAndPremultipliedFlag) {
    for (bool premul : {false, true}) {
        auto img = checker(5, 3, premul);
        auto bytes = tk::writePvr(img);
        EXPECT_EQ(bytes.size(), 52u + 5 * 3 * 4);
        std::string err;
        auto back = tk::readPvr(bytes, err);
        ASSERT_TRUE(back) << err;
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->height, 3);
        EXPECT_EQ(back->premultiplied, premul);
        EXPECT_EQ(back->rgba, img.rgba);
    }
}

TEST(PvrImage, V3MetadataIsSkipped) {
    auto img = checker(2, 2, true);
    auto bytes = tk::writePvr(img);
    std::vector<uint8_t> meta(12, 0xee);
    bytes.insert(bytes.begin() + 52, meta.begin(), meta.end());
    putLe32(bytes, 48, 12);
    std::string err;
    auto back = tk::readPvr(bytes, err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(PvrImage, ReadsV2Rgba8888) {
    auto img = checker(4, 2, false);
    std::vector<uint8_t> v(52, 0);
    putLe32(v, 0, 52);
    putLe32(v, 4, 2);       // height
    putLe32(v, 8, 4);       // width
    putLe32(v, 16, 0x8012); // flags with the RGBA8888 format in the low byte
    putLe32(v, 20, uint32_t(img.rgba.size()));
    putLe32(v, 24, 32);
    putLe32(v, 44, 0x21525650);
    putLe32(v, 48, 1);
    v.insert(v.end(), img.rgba.begin(), img.rgba.end());
    std::string err;
    auto back = tk::readPvr(v, err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(PvrImage, DamagedFilesAreRefusedWithAReason) {
    auto good = tk::writePvr(checker(8, 8, true));
    auto truncated = good;
    truncated.resize(good.size() - 1);
    auto headerCut = good;
    headerCut.resize(30);
    auto badMagic = good;
    badMagic[0] = 'X';
    auto otherFormat = good;
    putLe32(otherFormat, 8, 0x00626772); // RGB only
    auto zeroWidth = good;
    putLe32(zeroWidth, 28, 0);
    auto hugeMeta = good;
    putLe32(hugeMeta, 48, 0xfffffff0);
    auto hugeSide = good;
    putLe32(hugeSide, 24, 0x7fffffff);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short"},
        {"pixels truncated", truncated, "truncated"},
        {"header cut", headerCut, "header"},
        {"wrong magic", badMagic, "magic"},
        {"not RGBA8888", otherFormat, "pixel format"},
        {"zero width", zeroWidth, "size"},
        {"metadata past end", hugeMeta, "metadata"},
        {"absurd height", hugeSide, "size"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(tk::readPvr(c.bytes, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// The reader that takes the file's buffer must see the same image as the one that copies out of it.
TEST(PvrImage, TakingTheBufferReadsTheSameImage) {
    auto img = checker(6, 4, false);
    auto plain = tk::writePvr(img);
    auto withMeta = plain;
    std::vector<uint8_t> meta(20, 0xee);
    withMeta.insert(withMeta.begin() + 52, meta.begin(), meta.end());
    putLe32(withMeta, 48, 20);
    auto withMips = plain; // smaller levels after the top one are dropped
    withMips.insert(withMips.end(), 3 * 2 * 4, 0x77);
    std::vector<uint8_t> v2(52, 0);
    putLe32(v2, 0, 52);
    putLe32(v2, 4, 4);
    putLe32(v2, 8, 6);
    putLe32(v2, 16, 0x12);
    putLe32(v2, 44, 0x21525650);
    v2.insert(v2.end(), img.rgba.begin(), img.rgba.end());
    auto truncated = plain;
    truncated.pop_back();

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"v3", plain}, {"v3 with metadata", withMeta}, {"v3 with mip levels", withMips},
        {"v2", v2},    {"truncated", truncated},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string copyErr, takeErr;
        auto copied = tk::readPvr(bytes, copyErr);
        auto taken = tk::readPvr(std::vector<uint8_t>(bytes), takeErr);
        ASSERT_EQ(copied.has_value(), taken.has_value());
        EXPECT_EQ(copyErr, takeErr);
        if (!copied) continue;
        EXPECT_EQ(taken->width, 6);
        EXPECT_EQ(taken->height, 4);
        EXPECT_EQ(taken->premultiplied, copied->premultiplied);
        EXPECT_EQ(taken->rgba, img.rgba);
    }
}

} // namespace

namespace {

// A file with the given header format fields and raw pixel bytes, written here by hand so that a
// reader mistake cannot be cancelled out by a writer sharing it.
std::vector<uint8_t> v3File(uint32_t formatLow, uint32_t formatHigh, uint32_t w, uint32_t h,
                            const std::vector<uint8_t>& pixels, uint32_t channelType = 0) {
    std::vector<uint8_t> v(52, 0);
    putLe32(v, 0, 0x03525650);
    putLe32(v, 8, formatLow);
    putLe32(v, 12, formatHigh);
    putLe32(v, 20, channelType);
    putLe32(v, 24, h);
    putLe32(v, 28, w);
    for (size_t at : {32u, 36u, 40u, 44u}) putLe32(v, at, 1);
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

std::vector<uint8_t> v2File(uint32_t code, uint32_t w, uint32_t h, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> v(52, 0);
    putLe32(v, 0, 52);
    putLe32(v, 4, h);
    putLe32(v, 8, w);
    putLe32(v, 16, 0x8000 | code);
    putLe32(v, 20, uint32_t(pixels.size()));
    putLe32(v, 44, 0x21525650);
    putLe32(v, 48, 1);
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// Every uncompressed format on a 2x1 image: raw bytes in, straight RGBA8 out.
TEST(PvrImage, EachPixelFormatExpandsExactly) {
    struct Case {
        const char* name;
        uint32_t v3Low, v3High, v2Code;
        tk::PvrPixelFormat format;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> rgba;
    } cases[] = {
        {"RGBA8888",
         0x61626772,
         0x08080808,
         0x12,
         tk::PvrPixelFormat::Rgba8888,
         {1, 2, 3, 4, 250, 251, 252, 253},
         {1, 2, 3, 4, 250, 251, 252, 253}},
        {"BGRA8888",
         0x61726762,
         0x08080808,
         0x1a,
         tk::PvrPixelFormat::Bgra8888,
         {1, 2, 3, 4, 250, 251, 252, 253},
         {3, 2, 1, 4, 252, 251, 250, 253}},
        // words 0x1234 and 0xf0a5 stored little-endian; r in the top nibble
        {"RGBA4444",
         0x61626772,
         0x04040404,
         0x10,
         tk::PvrPixelFormat::Rgba4444,
         {0x34, 0x12, 0xa5, 0xf0},
         {0x11, 0x22, 0x33, 0x44, 0xff, 0x00, 0xaa, 0x55}},
        // 0xffff is opaque white, 0x8420: r=16 g=16 b=16 a=0
        {"RGBA5551",
         0x61626772,
         0x01050505,
         0x11,
         tk::PvrPixelFormat::Rgba5551,
         {0xff, 0xff, 0x20, 0x84},
         {255, 255, 255, 255, 132, 132, 132, 0}},
        // 0xf800 pure red, 0x07ff: g=63 b=31
        {"RGB565",
         0x00626772,
         0x00050605,
         0x13,
         tk::PvrPixelFormat::Rgb565,
         {0x00, 0xf8, 0xff, 0x07},
         {255, 0, 0, 255, 0, 255, 255, 255}},
        {"RGB888",
         0x00626772,
         0x00080808,
         0x15,
         tk::PvrPixelFormat::Rgb888,
         {10, 20, 30, 40, 50, 60},
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"LA88",
         0x0000616c,
         0x00000808,
         0x17,
         tk::PvrPixelFormat::La88,
         {7, 100, 200, 0},
         {7, 7, 7, 100, 200, 200, 200, 0}},
        {"L8",
         0x0000006c,
         0x00000008,
         0x16,
         tk::PvrPixelFormat::L8,
         {9, 240},
         {9, 9, 9, 255, 240, 240, 240, 255}},
        {"A8", 0x00000061, 0x00000008, 0x1b, tk::PvrPixelFormat::A8, {9, 240}, {0, 0, 0, 9, 0, 0, 0, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(tk::pvrPixelFormatName(c.format), c.name);
        const std::pair<const char*, std::vector<uint8_t>> files[] = {
            {"v3", v3File(c.v3Low, c.v3High, 2, 1, c.pixels)}, {"v2", v2File(c.v2Code, 2, 1, c.pixels)}};
        for (const auto& [version, bytes] : files) {
            SCOPED_TRACE(version);
            std::string err;
            auto img = tk::readPvr(bytes, err);
            ASSERT_TRUE(img) << err;
            EXPECT_EQ(img->format, c.format);
            EXPECT_EQ(img->rgba, c.rgba);
            auto taken = tk::readPvr(std::vector<uint8_t>(bytes), err);
            ASSERT_TRUE(taken) << err;
            EXPECT_EQ(taken->rgba, c.rgba);
            auto head = tk::readPvrHeader(bytes.data(), bytes.size(), bytes.size(), err);
            ASSERT_TRUE(head) << err;
            EXPECT_EQ(head->format, c.format);
            // one byte short of the surface is refused, whatever the pixel size
            auto cut = bytes;
            cut.pop_back();
            EXPECT_FALSE(tk::readPvr(cut, err));
            EXPECT_NE(err.find("truncated"), std::string::npos) << err;
        }
    }
}

// ETC1 blocks decoded by hand from the block layout: base colours, table codewords, flip and the
// per-pixel index bits running down the columns.
TEST(PvrImage, Etc1BlocksDecodeExactly) {
    // individual mode, no flip: left half base 0x8 (136) with table 0, right half base 0x4 (68)
    // with table 7; pixel indices: column 0 all index 1 (+8), column 3 all index 3 (-183)
    const uint8_t individual[8] = {0x84, 0x84, 0x84, uint8_t(0 << 5 | 7 << 2 | 0), 0xf0, 0x00, 0x00, 0x00};
    // lsb plane: bits 0..3 are column 0 -> index 1; msb plane bits 12..15 are column 3, with lsb
    // bits 12..15 set too -> index 3
    uint8_t ind[8];
    std::copy(individual, individual + 8, ind);
    ind[4] = 0xf0, ind[5] = 0x00; // msb bits 15..12
    ind[6] = 0xf0, ind[7] = 0x0f; // lsb bits 15..12 and 3..0
    // differential mode, flipped: top base 5-bit 16 (132), bottom 16 + (-3) = 13 (107), table 1 both,
    // every index 0 (+5)
    const uint8_t differential[8] = {0x85, 0x85, 0x85, uint8_t(1 << 5 | 1 << 2 | 0x02 | 0x01), 0, 0, 0, 0};
    std::vector<uint8_t> blocks(ind, ind + 8);
    blocks.insert(blocks.end(), differential, differential + 8);
    // a 6x3 image: two blocks across, both cut by the image's edges
    for (const auto& bytes : {v3File(6, 0, 6, 3, blocks), v2File(0x36, 6, 3, blocks)}) {
        std::string err;
        auto img = tk::readPvr(bytes, err);
        ASSERT_TRUE(img) << err;
        ASSERT_EQ(img->rgba.size(), 6u * 3 * 4);
        EXPECT_EQ(img->format, tk::PvrPixelFormat::Etc1);
        auto at = [&](int x, int y) { return img->rgba[size_t(y * 6 + x) * 4]; };
        for (int y = 0; y < 3; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(at(0, y), 136 + 8); // left sub-block, table 0, index 1
            EXPECT_EQ(at(1, y), 136 + 2); // index 0
            EXPECT_EQ(at(2, y), 68 + 47); // right sub-block, table 7, index 0
            EXPECT_EQ(at(3, y), 0);       // 68 - 183, clamped
            EXPECT_EQ(at(4, y), y < 2 ? 132 + 5 : 107 + 5);
            EXPECT_EQ(img->rgba[size_t(y * 6 + 3) * 4 + 3], 255);
        }
    }
    // a surface is whole blocks: 6x3 needs two, one is short
    std::string err;
    EXPECT_FALSE(tk::readPvr(v3File(6, 0, 6, 3, std::vector<uint8_t>(ind, ind + 8)), err));
    EXPECT_NE(err.find("truncated"), std::string::npos) << err;
}

// A format we do not read is named, so the studio knows which export setting to change.
TEST(PvrImage, UnreadFormatsAreNamedInTheError) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* name;
    } cases[] = {
        {v3File(3, 0, 4, 4, std::vector<uint8_t>(8)), "PVRTC 4bpp RGBA"},
        {v3File(11, 0, 4, 4, std::vector<uint8_t>(16)), "DXT5"},
        {v3File(23, 0, 4, 4, std::vector<uint8_t>(16)), "ETC2 RGBA"},
        {v3File(27, 0, 4, 4, std::vector<uint8_t>(16)), "ASTC 4x4"},
        {v3File(0x61626772, 0x10101010, 1, 1, std::vector<uint8_t>(8)), "rgba16161616"},
        {v2File(0x19, 4, 4, std::vector<uint8_t>(8)), "PVRTC 4bpp"},
        {v2File(0x24, 4, 4, std::vector<uint8_t>(16)), "DXT5"},
        {v2File(0x7e, 4, 4, std::vector<uint8_t>(16)), "0x7e"},
        {v3File(0x61626772, 0x08080808, 1, 1, std::vector<uint8_t>(16), 12), "channel type 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(tk::readPvr(c.bytes, err));
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
    }
}

} // namespace
