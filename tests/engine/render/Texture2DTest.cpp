#include "engine/render/Texture2D.h"
#include <gtest/gtest.h>

namespace {

// Every colour value against every alpha, each channel of the pixel in turn, against the rounded
// c * a / 255 that blending expects.
TEST(Texture2D, PremultiplyingIsExactForEveryValueAndAlpha) {
    std::vector<uint8_t> px;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            px.insert(px.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5a), uint8_t(a)});
    auto out = px;
    tk::premultiplyAlpha(out);
    for (size_t i = 0; i < px.size(); i += 4) {
        unsigned a = px[i + 3];
        for (size_t ch = 0; ch < 3; ++ch)
            ASSERT_EQ(out[i + ch], (px[i + ch] * a + 127) / 255)
                << "value " << int(px[i + ch]) << " alpha " << a;
        ASSERT_EQ(out[i + 3], a);
    }
}

TEST(Texture2D, PremultiplyingLeavesATrailingPartialPixelAlone) {
    std::vector<uint8_t> px = {200, 100, 50, 128, 9, 8, 7};
    tk::premultiplyAlpha(px);
    EXPECT_EQ(px, (std::vector<uint8_t>{100, 50, 25, 128, 9, 8, 7}));
}

} // namespace

// Strips cover every row once, in order, whatever their height against the image's; pixels held in
// memory go out in strips the same.
TEST(Texture2D, StripsHandOverEveryRowInOrder) {
    const int w = 3, h = 10;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i);
    auto held = tk::Texture2D::createWithPixels(px, w, h, true, "held");
    for (int maxRows : {1, 3, 10, 64}) {
        SCOPED_TRACE(maxRows);
        std::vector<uint8_t> got;
        int nextRow = 0;
        EXPECT_TRUE(held->forEachStrip(maxRows, [&](int y, int count, uint8_t* p) {
            EXPECT_EQ(y, nextRow);
            EXPECT_LE(count, maxRows);
            nextRow += count;
            got.insert(got.end(), p, p + size_t(count) * w * 4);
        }));
        EXPECT_EQ(nextRow, h);
        EXPECT_EQ(got, px);
    }
}
