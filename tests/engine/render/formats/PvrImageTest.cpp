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
