/*
 * Checks sprites from the corner arithmetic up to the batches a renderer makes of them. The first
 * two tests call free functions that compute a quad and a vertex colour, with no director
 * involved. The rest run on a fixture that resets the director around each test and builds small
 * textures in memory. The batching test renders through a headless backend that keeps its batches
 * for inspection.
 */
#include "engine/scene/Sprite.h"
#include "engine/core/Director.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Scene.h"
#include <gtest/gtest.h>

namespace {

using tk::Vec2;

TEST(SpriteQuad, TextureCornersForPlainRotatedTrimmedAndFlippedFrames) {
    const tk::Size tex(100, 50);
    struct Case {
        const char* name;
        // Filled in this order: area in the sheet, turned flag, trim offset, untrimmed size,
        // texture size, flip x, flip y.
        tk::SpriteGeometry g;
        Vec2 bl, tr;     // positions
        Vec2 uvBl, uvTr; // texture pixels
    } cases[] = {
        {"plain",
         {{10, 5, 20, 10}, false, {}, {20, 10}, tex, false, false},
         {0, 0},
         {20, 10},
         {10, 15},
         {30, 5}},
        {"trimmed and offset",
         {{10, 5, 20, 10}, false, {3, -2}, {40, 30}, tex, false, false},
         {13, 8},
         {33, 18},
         {10, 15},
         {30, 5}},
        // turned clockwise: 10 wide and 20 high in the sheet; the image's bottom-left is the area's top-left
        {"rotated",
         {{10, 5, 20, 10}, true, {}, {20, 10}, tex, false, false},
         {0, 0},
         {20, 10},
         {10, 5},
         {20, 25}},
        {"flipped x",
         {{10, 5, 20, 10}, false, {3, 0}, {40, 10}, tex, true, false},
         {7, 0},
         {27, 10},
         {30, 15},
         {10, 5}},
        {"flipped y",
         {{10, 5, 20, 10}, false, {}, {20, 10}, tex, false, true},
         {0, 0},
         {20, 10},
         {10, 5},
         {30, 15}},
    };
    // The trimmed area is centred in the untrimmed size and then shifted by the offset: x = (40 -
    // 20) / 2 + 3 = 13, y = (30 - 10) / 2 - 2 = 8. Flipping x mirrors the offset too: (40 - 20) /
    // 2 - 3 = 7.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = tk::computeSpriteQuad(c.g);
        // Index 0 is the bottom-left corner and index 3 the top-right. Texture y runs down, so an
        // upright image has the larger v at its bottom.
        EXPECT_EQ(q.pos[0], c.bl);
        EXPECT_EQ(q.pos[3], c.tr);
        EXPECT_EQ(q.uv[0], Vec2(c.uvBl.x / 100, c.uvBl.y / 50));
        EXPECT_EQ(q.uv[3], Vec2(c.uvTr.x / 100, c.uvTr.y / 50));
    }
}

TEST(SpriteColor, OpacityScalesColourOnlyForPremultipliedTextures) {
    // Premultiplied green is 128 * 128 / 255, about 64; the alpha is 128 for both kinds of
    // texture.
    EXPECT_EQ(tk::spriteVertexColor({255, 128, 0}, 128, true), (tk::Color4B{128, 64, 0, 128}));
    EXPECT_EQ(tk::spriteVertexColor({255, 128, 0}, 128, false), (tk::Color4B{255, 128, 0, 128}));
    EXPECT_EQ(tk::spriteVertexColor({255, 255, 255}, 255, true), (tk::Color4B{255, 255, 255, 255}));
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { tk::Director::reset(); }
    void TearDown() override { tk::Director::reset(); }
    // Each call makes a new texture, even under the same name, so sprites share one only when a
    // test passes on the same pointer.
    static tk::RefPtr<tk::Texture2D> tex(bool premul, const char* name = "t.png") {
        return tk::Texture2D::createWithPixels(std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4, premul, name);
    }
};

TEST_F(SpriteTest, BlendModeFollowsTheTextureUnlessSet) {
    auto a = tk::Sprite::createWithTexture(tex(true));
    auto b = tk::Sprite::createWithTexture(tex(false));
    EXPECT_EQ(a->getBlendMode(), tk::BlendMode::Premultiplied);
    EXPECT_EQ(b->getBlendMode(), tk::BlendMode::NonPremultiplied);
    a->setBlendMode(tk::BlendMode::Additive);
    EXPECT_EQ(a->getBlendMode(), tk::BlendMode::Additive);
}

TEST_F(SpriteTest, FramesRectsAndDumpName) {
    auto s = tk::Sprite::createWithTexture(tex(true, "pic.png"));
    EXPECT_EQ(s->getContentSize(), tk::Size(4, 4));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    tk::NodeInfo info;
    s->describe(info);
    EXPECT_EQ(info.image, "pic.png");
    s->setTextureRect({1, 1, 2, 3});
    // A plain rect sets the content size to its own size, while the frame set below gives its
    // untrimmed 6 x 6, not the 2 x 2 it covers in the texture.
    EXPECT_EQ(s->getContentSize(), tk::Size(2, 3));
    auto f = tk::SpriteFrame::create(tex(true), {0, 0, 2, 2}, true, {1, 0}, {6, 6}, "frame.png");
    s->setSpriteFrame(f);
    EXPECT_EQ(s->getContentSize(), tk::Size(6, 6));
    EXPECT_EQ(s->getSpriteFrame(), f.get());
    s->describe(info);
    EXPECT_EQ(info.image, "frame.png");
}

TEST_F(SpriteTest, SpritesSharingATextureBatchTogether) {
    auto t1 = tex(true), t2 = tex(true);
    auto scene = tk::Scene::create();
    for (int i = 0; i < 3; ++i) scene->addChild(tk::Sprite::createWithTexture(t1));
    scene->addChild(tk::Sprite::createWithTexture(t2));
    auto add = tk::Sprite::createWithTexture(t2);
    add->setBlendMode(tk::BlendMode::Additive);
    scene->addChild(add);
    auto faded = tk::Sprite::createWithTexture(t2);
    faded->setOpacity(0); // draws nothing
    scene->addChild(faded);
    auto backend = std::make_unique<tk::HeadlessRenderBackend>();
    backend->setKeepBatches(true);
    auto* hb = backend.get();
    tk::Renderer r(std::move(backend));
    r.render(*scene);
    // Three quads of t1 join into one batch, and the change of texture and then of blend mode each
    // start another. Five visible quads make 10 triangles; the faded one would make it 12.
    EXPECT_EQ(r.batchesLastFrame(), 3u);
    EXPECT_EQ(r.trianglesLastFrame(), 10u);
    ASSERT_EQ(hb->batches().size(), 3u);
    EXPECT_EQ(hb->batches()[0].texture, t1.get());
    // Three quads of two triangles each: 3 * 6 indices.
    EXPECT_EQ(hb->batches()[0].indices.size(), 18u);
    EXPECT_EQ(hb->batches()[2].mode, tk::BlendMode::Additive);
    // an unbalanced clip from a node does not leak into the next frame
    r.pushClip({0, 0, 1, 1});
    // Nothing pops the clip pushed above, so this frame has to start with an empty clip stack by
    // itself.
    r.render(*scene);
    EXPECT_FALSE(hb->batches()[0].clipped);
}

} // namespace
