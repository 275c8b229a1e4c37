// The ingredient, drink and snack pictures: one for every id, each its own, whole inside its image and
// centred in it as the tray, the recipe cards and the lists expect.
#include "tools/assetgen/FoodPainter.h"
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

using assetgen::Canvas;
using assetgen::FoodPainter;

namespace {

// Each set of pictures at the size the pack draws it (drinks and snacks also go larger, on the
// upgrade lists; the smallest is the hardest to keep inside its image).
struct PictureSet {
    const char* name;
    int first, last, width, height;
};
const PictureSet kSets[] = {
    {"ingredients", 101, 160, 72, 72},     {"drinks", 2001, 2017, 80, 90},
    {"snacks", 2501, 2511, 80, 90},        {"drinksLarge", 2001, 2017, 110, 110},
    {"snacksLarge", 2501, 2511, 110, 110},
};

void PrintTo(const PictureSet& set, std::ostream* os) {
    *os << set.name;
}

std::vector<uint8_t> drawFood(int id, int w = 72, int h = 72, bool* drawn = nullptr) {
    Canvas c(w, h);
    bool ok = FoodPainter(c).draw(id);
    if (drawn) *drawn = ok;
    return c.toBytes();
}

class FoodPictures : public ::testing::TestWithParam<PictureSet> {
protected:
    void SetUp() override {
        const PictureSet& set = GetParam();
        for (int id = set.first; id <= set.last; ++id) pictures_[id] = drawFood(id, set.width, set.height);
    }
    std::map<int, std::vector<uint8_t>> pictures_;
};

TEST_P(FoodPictures, EachFillsItsImageWithoutTouchingTheEdgeAndSitsAtItsCentre) {
    const int w = GetParam().width, h = GetParam().height;
    for (const auto& [id, px] : pictures_) {
        double mass = 0, mx = 0, my = 0;
        int border = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int a = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
                mass += a / 255.0;
                mx += a / 255.0 * (x + 0.5);
                my += a / 255.0 * (y + 0.5);
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && a > 0) ++border;
            }
        double cover = mass / (w * h);
        EXPECT_GT(cover, 0.2) << "food " << id << " is too small to read";
        EXPECT_LT(cover, 0.7) << "food " << id << " fills its whole square";
        EXPECT_EQ(border, 0) << "food " << id << " is cut off at the image's edge";
        ASSERT_GT(mass, 0) << id;
        EXPECT_NEAR(mx / mass, w / 2.0, 3.0) << "food " << id << " sits off centre";
        EXPECT_NEAR(my / mass, h / 2.0, 3.0) << "food " << id << " sits off centre";
    }
}

TEST_P(FoodPictures, NoTwoAlike) {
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

TEST_P(FoodPictures, AreOutlinedAndShadedNotFlat) {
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

INSTANTIATE_TEST_SUITE_P(AllSets, FoodPictures, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<PictureSet>& i) {
                             return std::string(i.param.name);
                         });

TEST(FoodPainter, DrawsNothingForAnIdWithoutADrawing) {
    // Just outside each set, and between them.
    for (int id : {0, 100, 161, 2000, 2018, 2500, 2512, 5001}) {
        bool drawn = true;
        auto px = drawFood(id, 72, 72, &drawn);
        EXPECT_FALSE(drawn) << id;
        for (size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 0) << "food " << id << " left pixels";
    }
}

} // namespace
