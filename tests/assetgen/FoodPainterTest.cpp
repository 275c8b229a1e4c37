// The ingredient pictures: one for every ingredient, each its own, whole inside its image and
// centred in it as the tray, the recipe cards and the lists expect.
#include "tools/assetgen/FoodPainter.h"
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

using assetgen::Canvas;
using assetgen::FoodPainter;

namespace {

constexpr int kSize = 72; // the pack's ingredient image size
constexpr int kFirst = 101, kLast = 160;

std::vector<uint8_t> drawFood(int id, bool* drawn = nullptr) {
    Canvas c(kSize, kSize);
    bool ok = FoodPainter(c).draw(id);
    if (drawn) *drawn = ok;
    return c.toBytes();
}

class FoodPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int id = kFirst; id <= kLast; ++id) pictures_[id] = drawFood(id);
    }
    static std::map<int, std::vector<uint8_t>> pictures_;
};
std::map<int, std::vector<uint8_t>> FoodPictures::pictures_;

TEST_F(FoodPictures, EachFillsItsImageWithoutTouchingTheEdgeAndSitsAtItsCentre) {
    for (const auto& [id, px] : pictures_) {
        double mass = 0, mx = 0, my = 0;
        int border = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int a = px[(size_t(y) * kSize + size_t(x)) * 4 + 3];
                mass += a / 255.0;
                mx += a / 255.0 * (x + 0.5);
                my += a / 255.0 * (y + 0.5);
                if ((x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) && a > 0) ++border;
            }
        double cover = mass / (kSize * kSize);
        EXPECT_GT(cover, 0.2) << "food " << id << " is too small to read";
        EXPECT_LT(cover, 0.7) << "food " << id << " fills its whole square";
        EXPECT_EQ(border, 0) << "food " << id << " is cut off at the image's edge";
        ASSERT_GT(mass, 0) << id;
        EXPECT_NEAR(mx / mass, kSize / 2.0, 3.0) << "food " << id << " sits off centre";
        EXPECT_NEAR(my / mass, kSize / 2.0, 3.0) << "food " << id << " sits off centre";
    }
}

TEST_F(FoodPictures, NoTwoAlike) {
    // Mean difference of the colours weighted by coverage; a food drawn twice or left to a
    // shared fallback shows up as a pair with nearly none.
    for (auto a = pictures_.begin(); a != pictures_.end(); ++a)
        for (auto b = std::next(a); b != pictures_.end(); ++b) {
            double diff = 0;
            for (size_t i = 0; i < a->second.size(); ++i)
                diff += std::abs(int(a->second[i]) - int(b->second[i]));
            diff /= double(a->second.size());
            EXPECT_GT(diff, 8.0) << "foods " << a->first << " and " << b->first << " look the same";
        }
}

TEST_F(FoodPictures, AreOutlinedAndShadedNotFlat) {
    // Every picture holds dark outline pixels and more than a handful of colours.
    for (const auto& [id, px] : pictures_) {
        int dark = 0;
        std::map<int, int> colours;
        for (size_t i = 0; i < px.size(); i += 4) {
            if (px[i + 3] < 250) continue;
            if (px[i] + px[i + 1] + px[i + 2] < 240) ++dark;
            ++colours[(px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4)];
        }
        EXPECT_GT(dark, 60) << "food " << id << " has no outline";
        EXPECT_GE(colours.size(), 8u) << "food " << id << " is flat";
    }
}

TEST(FoodPainter, DrawsNothingForAnIdWithoutADrawing) {
    for (int id : {0, kFirst - 1, kLast + 1}) {
        bool drawn = true;
        auto px = drawFood(id, &drawn);
        EXPECT_FALSE(drawn) << id;
        for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 0) << "food " << id << " left pixels";
    }
}

} // namespace
