/*
 * Checks a progress timer at three levels: the geometry functions in a unit square, the percentage
 * a node stores, and the pixels of a rendered scene. The geometry cases call free functions and
 * need no scene or renderer. The pixel cases share a fixture that centres a green 80 x 40 bar in a
 * 100 x 100 scene. A case changes the bar's settings, and the probe then renders the scene again
 * before it reads a pixel.
 */
#include "engine/scene/ProgressTimer.h"
#include "../render/RenderTestUtil.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include <cmath>

using namespace tk;

namespace {

// Shoelace sum: the modulo joins the last point to the first, and abs makes the result the same
// for either winding. An empty polygon skips the loop and gives 0.
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) / 2;
}

} // namespace

TEST(ProgressBarRectTest, Table) {
    struct Case {
        const char* name;
        float percentage;
        Vec2 midpoint, rate;
        // An axis with rate 1 shrinks to the percentage and one with rate 0 keeps its full length;
        // the origin is midpoint * (1 - size). Right to left at 25: width 0.25, x = 1 * (1 - 0.25)
        // = 0.75.
        Rect expected;
    } cases[] = {
        {"left to right, half", 50, {0, 0.5f}, {1, 0}, {0, 0, 0.5f, 1}},
        {"left to right, full", 100, {0, 0.5f}, {1, 0}, {0, 0, 1, 1}},
        {"right to left, quarter", 25, {1, 0.5f}, {1, 0}, {0.75f, 0, 0.25f, 1}},
        {"bottom to top, 40", 40, {0.5f, 0}, {0, 1}, {0, 0, 1, 0.4f}},
        {"from the centre outwards", 50, {0.5f, 0.5f}, {1, 0}, {0.25f, 0, 0.5f, 1}},
        {"empty", 0, {0, 0.5f}, {1, 0}, {0, 0, 0, 1}},
        {"over 100 is full", 150, {0, 0.5f}, {1, 0}, {0, 0, 1, 1}},
        {"both axes", 50, {0, 0}, {1, 1}, {0, 0, 0.5f, 0.5f}},
    };
    for (auto& c : cases) {
        Rect r = progressBarRect(c.percentage, c.midpoint, c.rate);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-5) << c.name;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-5) << c.name;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-5) << c.name;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-5) << c.name;
    }
}

TEST(ProgressRadialTest, TheHandSweepsClockwiseByAngle) {
    // the last point lies on the hand: 3.6 degrees per percent, clockwise from 12 o'clock
    for (float p : {1.0f, 12.5f, 30.0f, 50.0f, 62.5f, 80.0f, 99.0f}) {
        // back() needs a non-empty polygon and a full turn would read as 0 degrees, so the list
        // leaves out both 0 and 100.
        auto poly = progressRadialPolygon(p, {0.5f, 0.5f});
        Vec2 hand = poly.back() - Vec2(0.5f, 0.5f);
        // Passing x before y measures the angle clockwise from +y. The left half comes out
        // negative: 62.5 percent reads as -135 and becomes 225, which is 3.6 * 62.5.
        float deg = std::atan2(hand.x, hand.y) * 180 / 3.14159265f;
        if (deg < 0) deg += 360;
        EXPECT_NEAR(deg, 3.6f * p, 0.01f) << p;
    }
    // around the centre, whole eighths cover exactly their share of the square
    for (float p : {12.5f, 25.0f, 50.0f, 75.0f, 100.0f})
        EXPECT_NEAR(polygonArea(progressRadialPolygon(p, {0.5f, 0.5f})), p / 100, 1e-5) << p;
    EXPECT_TRUE(progressRadialPolygon(0, {0.5f, 0.5f}).empty());
    auto quarter = progressRadialPolygon(25, {0.5f, 0.5f});
    for (auto& q : quarter) {
        EXPECT_GE(q.x, 0.5f - 1e-5f);
        EXPECT_GE(q.y, 0.5f - 1e-5f);
    }
    auto reversed = progressRadialPolygon(25, {0.5f, 0.5f}, true);
    for (auto& q : reversed) EXPECT_LE(q.x, 0.5f + 1e-5f);
    // from the bottom-left corner 45 degrees reach the far corner: half the square
    EXPECT_NEAR(polygonArea(progressRadialPolygon(12.5f, {0, 0})), 0.5f, 1e-5);
    // The whole square lies within the first 90 degrees seen from this corner, so a half turn has
    // long covered it.
    EXPECT_NEAR(polygonArea(progressRadialPolygon(50, {0, 0})), 1.0f, 1e-5);
}

TEST(ProgressTimerNodeTest, PercentageIsClampedAndDumped) {
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    auto bar = ProgressTimer::create(
        Sprite::createWithTexture(Texture2D::createWithPixels(px, 16, 16, true, "bar")));
    EXPECT_EQ(bar->getContentSize(), Size(16, 16));
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(42);
    NodeInfo info;
    bar->describe(info);
    EXPECT_EQ(info.percentage, 42);
    EXPECT_EQ(info.image, "bar");
}

namespace {

class ProgressPixelsTest : public rt::AssetDir {
protected:
    void SetUp() override {
        AssetDir::SetUp();
        // Equal frame and design sizes make one scene unit one pixel, so the probes can use scene
        // coordinates.
        Director::getInstance()->setFrameSize({100, 100});
        Director::getInstance()->setDesignResolutionSize({100, 100});
        scene_ = Scene::create();
        out_ = OffscreenRenderer::create(100, 100);
        // A fatal failure here keeps the test body from running with a null renderer.
        ASSERT_TRUE(out_);
        std::vector<uint8_t> px = rt::solid(80, 40, {0, 255, 0, 255});
        bar_ = ProgressTimer::create(
            Sprite::createWithTexture(Texture2D::createWithPixels(px, 80, 40, true, "g")));
        bar_->setPosition(50, 50); // covers x 10..90, y 30..70
        scene_->addChild(bar_);
    }
    void TearDown() override {
        out_.reset();
        bar_.reset();
        scene_.reset();
        AssetDir::TearDown();
    }
    // Renders on every call, so a probe sees the settings made just before it. Scene y points up
    // while pixel rows count down from the top: y 60 is row 39.
    bool green(int x, int y) {
        out_->render(*scene_);
        return out_->pixel(x, 99 - y).g > 128;
    }
    RefPtr<Scene> scene_;
    RefPtr<ProgressTimer> bar_;
    std::unique_ptr<OffscreenRenderer> out_;
};

} // namespace

TEST_F(ProgressPixelsTest, BarShowsItsShareFromTheMidpoint) {
    bar_->setType(ProgressTimer::Type::BAR);
    bar_->setMidpoint({0, 0.5f});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(25); // x 10..30
    EXPECT_TRUE(green(15, 50));
    EXPECT_TRUE(green(28, 50));
    EXPECT_FALSE(green(35, 50));
    EXPECT_FALSE(green(85, 50));
    bar_->setPercentage(0);
    EXPECT_FALSE(green(15, 50));
}

TEST_F(ProgressPixelsTest, RadialQuarterFillsTheTopRight) {
    bar_->setType(ProgressTimer::Type::RADIAL);
    bar_->setPercentage(25);
    // The bar's centre is (50, 50), so the four probes fall one in each quarter.
    EXPECT_TRUE(green(70, 60));
    EXPECT_FALSE(green(30, 60)); // top-left
    EXPECT_FALSE(green(70, 40)); // bottom-right
    EXPECT_FALSE(green(30, 40));
}
