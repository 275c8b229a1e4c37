/*
 * Renders small scenes to an offscreen buffer and reads pixels back to check clipping and
 * translucent colour layers. The main fixture uses a 100 x 100 frame over a design of the same
 * size, so one scene unit is one pixel, and its tests change the clip or the children before
 * rendering again. Two plain tests check node state only, without rendering. The last one repeats
 * the dimming check at a phone-sized frame, where the scale is not a whole number.
 */
#include "engine/scene/ClippingNode.h"
#include "../render/RenderTestUtil.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace tk;

namespace {

// A red full-frame layer inside a clipping node whose stencil is a 40 x 20 node at (30, 40).
class ClippingNodeTest : public rt::AssetDir {
protected:
    // The base class goes first, and the frame and design sizes are set before the scene and the
    // renderer are created. The stencil node has only a position and a size, no drawing of its
    // own, and covers x 30 to 70 and y 40 to 60.
    void SetUp() override {
        AssetDir::SetUp();
        Director::getInstance()->setFrameSize({100, 100});
        Director::getInstance()->setDesignResolutionSize({100, 100});
        scene_ = Scene::create();
        out_ = OffscreenRenderer::create(100, 100);
        ASSERT_TRUE(out_);
        auto stencil = Node::create();
        stencil->setContentSize(Size(40, 20));
        stencil->setPosition(30, 40);
        clip_ = ClippingNode::create(stencil);
        clip_->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 100, 100));
        scene_->addChild(clip_);
    }
    void TearDown() override {
        out_.reset();
        clip_.reset();
        scene_.reset();
        AssetDir::TearDown();
    }
    // Scene y grows upwards but pixel rows count from the top, so scene y 0 is row 99. Takes scene
    // coordinates inside 0 to 99.
    bool red(int x, int y) { return out_->pixel(x, 99 - y).r > 128; }
    RefPtr<Scene> scene_;
    RefPtr<ClippingNode> clip_;
    std::unique_ptr<OffscreenRenderer> out_;
};

} // namespace

TEST_F(ClippingNodeTest, ChildrenShowOnlyInsideTheStencilRectangle) {
    out_->render(*scene_);
    // Two points just inside opposite corners of the stencil, then one point beyond each of its
    // four sides.
    EXPECT_TRUE(red(31, 41));
    EXPECT_TRUE(red(68, 58));
    for (Vec2 p : {Vec2(10, 50), Vec2(80, 50), Vec2(50, 30), Vec2(50, 70)})
        EXPECT_FALSE(red(int(p.x), int(p.y)));
    // the stencil's transform counts: moved and scaled, the hole follows
    clip_->getStencil()->setScale(0.5f);
    // Moving the clipping node shifts the stencil from x 30 to 40, and the half scale shrinks 40 x
    // 20 to 20 x 10. The two points expected dark below were inside the old rectangle, so a stale
    // clip would fail.
    clip_->setPosition(10, 0);
    EXPECT_EQ(clip_->stencilWorldRect(clip_->getNodeToWorldTransform()), Rect(40, 40, 20, 10));
    out_->render(*scene_);
    EXPECT_TRUE(red(45, 45));
    EXPECT_FALSE(red(35, 45));
    EXPECT_FALSE(red(45, 55));
}

TEST_F(ClippingNodeTest, InvertedShowsOnlyOutside) {
    clip_->setInverted(true);
    out_->render(*scene_);
    EXPECT_FALSE(red(50, 50));
    // Covers the four sides of the hole and two corners diagonal to it, so an area left out around
    // the hole would be noticed.
    for (Vec2 p : {Vec2(10, 50), Vec2(80, 50), Vec2(50, 30), Vec2(50, 70), Vec2(5, 5), Vec2(95, 95)})
        EXPECT_TRUE(red(int(p.x), int(p.y))) << p.x << "," << p.y;
}

TEST_F(ClippingNodeTest, NoStencilMeansNoClip) {
    clip_->setStencil(nullptr);
    out_->render(*scene_);
    EXPECT_TRUE(red(5, 5));
    EXPECT_TRUE(red(95, 95));
}

// The colour's alpha becomes the layer's own opacity, but a child must still display at full
// opacity; otherwise the content of a dimmed popup would fade along with its backdrop. Without a
// given size the layer takes the visible size.
TEST(LayerColorTest, FillOpacityDoesNotDimChildren) {
    Director::reset();
    auto dim = LayerColor::create(Color4B{0, 0, 0, 153});
    EXPECT_EQ(dim->getContentSize(), Director::getInstance()->getVisibleSize());
    EXPECT_EQ(dim->getOpacity(), 153);
    auto child = Node::create();
    dim->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    auto sized = LayerColor::create(Color4B{1, 2, 3, 4}, 30, 40);
    EXPECT_EQ(sized->getContentSize(), Size(30, 40));
    EXPECT_EQ(sized->getColor(), (Color3B{1, 2, 3}));
}

// Only the enabled layer has the multiplex as its parent, starting with the first; switching
// detaches the old one. An index past the end leaves both the index and the child as they were.
TEST(LayerMultiplexTest, SwitchToShowsOneLayerAtATime) {
    Director::reset();
    auto a = Layer::create(), b = Layer::create();
    auto m = LayerMultiplex::create(RefPtr<Node>(a), RefPtr<Node>(b));
    EXPECT_EQ(a->getParent(), m.get());
    EXPECT_EQ(b->getParent(), nullptr);
    m->switchTo(1);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), m.get());
    EXPECT_EQ(m->getChildrenCount(), 1u);
    m->switchTo(5); // ignored
    EXPECT_EQ(m->getEnabledLayer(), 1);
    EXPECT_EQ(b->getParent(), m.get());
    m->switchTo(0);
    EXPECT_EQ(a->getParent(), m.get());
}

// A popup's dimming layer: translucent black over what is drawn before it (a layer, a sprite) darkens it.
TEST_F(ClippingNodeTest, TranslucentLayerDarkensWhatIsUnder) {
    clip_->setStencil(nullptr);
    writePng("white.png", rt::solid(100, 100, Color4B{255, 255, 255, 255}), 100, 100);
    auto white = Sprite::create("white.png");
    ASSERT_TRUE(white);
    // Scaled to half height about its centre at y 75, the sprite covers the upper half of the
    // frame, and the red layer stays visible in the lower half.
    white->setPosition(50, 75);
    white->setScaleY(0.5f);
    clip_->addChild(white, 1);
    clip_->addChild(LayerColor::create(Color4B{0, 0, 0, 153}, 100, 100), 2);
    out_->render(*scene_);
    // Black at alpha 153 leaves 255 - 153 = 102 of a full channel.
    constexpr int kUnder = 255 * (255 - 153) / 255;
    // These are pixel rows counted from the top, not scene y: row 75 is in the lower, red half and
    // row 25 in the upper, white half.
    Color4B onLayer = out_->pixel(50, 75), onSprite = out_->pixel(50, 25);
    EXPECT_NEAR(onLayer.r, kUnder, 3) << "red layer under 60 % black";
    EXPECT_EQ(onLayer.g, 0);
    EXPECT_NEAR(onSprite.g, kUnder, 3) << "white sprite under 60 % black";
}

namespace {
class PhoneFrameDimTest : public rt::AssetDir {};
} // namespace

// The same at a phone's frame (fixed height, a fractional visible width) with the layer's default size:
// a sheet of batched premultiplied sprites and a closed clip before it, the director paused as a popup
// leaves it. Every edge of the frame is darkened, nothing is left undimmed.
TEST_F(PhoneFrameDimTest, DefaultSizedDimDarkensTheWholeFrame) {
    auto* d = Director::getInstance();
    d->setFrameSize({1080, 2340});
    d->setDesignResolutionSize({640, 1385});
    // The height stays 1385 and the width becomes 1385 * 1080 / 2340, about 639.23, so the
    // default-sized layer ends on a fraction of a unit.
    const Size vis = d->getVisibleSize();
    writePng("white.png", rt::solid(64, 64, Color4B{255, 255, 255, 255}), 64, 64);
    auto scene = Scene::create();
    // Tiles are centred on multiples of 64 and continue 32 past the visible size, so they cover
    // every edge: the last column, centred on 640, spans 608 to 672.
    for (float y = 0; y < vis.height + 32; y += 64)
        for (float x = 0; x < vis.width + 32; x += 64) {
            auto tile = Sprite::create("white.png");
            ASSERT_TRUE(tile);
            tile->setPosition(x, y);
            scene->addChild(tile);
        }
    auto stencil = Node::create();
    stencil->setContentSize(Size(200, 200));
    auto clip = ClippingNode::create(stencil);
    clip->addChild(Sprite::create("white.png"));
    scene->addChild(clip);
    // Added last at the same z order, so it is drawn after the tiles and the clip. A clip still in
    // force at this point would confine the dimming to the stencil.
    scene->addChild(LayerColor::create(Color4B{0, 0, 0, 153}));
    d->pause();
    auto out = OffscreenRenderer::create(1080, 2340);
    ASSERT_TRUE(out);
    out->render(*scene);
    constexpr int kUnder = 255 * (255 - 153) / 255;
    // The four corners catch a layer that falls short by a pixel. The centre is a plain spot, and
    // (100, 2240) lies inside the stencil's area at the bottom left.
    for (auto [x, y] : {std::pair{0, 0}, {1079, 0}, {0, 2339}, {1079, 2339}, {540, 1170}, {100, 2240}}) {
        Color4B c = out->pixel(x, y);
        EXPECT_NEAR(c.r, kUnder, 3) << x << "," << y;
        EXPECT_NEAR(c.b, kUnder, 3) << x << "," << y;
    }
}
