#include "engine/render/offscreen/OffscreenRenderer.h"
#include "../RenderTestUtil.h"
#include "engine/render/TextureCache.h"
#include "engine/render/formats/PvrPixelFormat.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using tk::Color4B;

// A 100x100 frame with one design unit per pixel; y up in the scene, y down in pixels.
class OffscreenTest : public rt::AssetDir {
protected:
    void SetUp() override {
        AssetDir::SetUp();
        auto* d = tk::Director::getInstance();
        d->setFrameSize({100, 100});
        d->setDesignResolutionSize({100, 100});
        scene_ = tk::Scene::create();
        out_ = tk::OffscreenRenderer::create(100, 100);
        ASSERT_TRUE(out_);
    }
    void TearDown() override {
        out_.reset();
        scene_.reset();
        AssetDir::TearDown();
    }
    static tk::RefPtr<tk::Texture2D> tex(int w, int h, Color4B c) {
        auto px = rt::solid(w, h, c);
        tk::premultiplyAlpha(px);
        return tk::Texture2D::createWithPixels(px, w, h, true, "solid");
    }
    static tk::RefPtr<tk::Sprite> box(int w, int h, Color4B c) {
        return tk::Sprite::createWithTexture(tex(w, h, c));
    }
    // pixel at design point (x, y)
    Color4B at(int x, int y) { return out_->pixel(x, 99 - y); }
    void draw() { out_->render(*scene_, {0, 0, 0, 255}); }
    tk::RefPtr<tk::Scene> scene_;
    std::unique_ptr<tk::OffscreenRenderer> out_;
};

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

bool near(Color4B a, Color4B b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
#define EXPECT_PIXEL(x, y, c)                                                                                \
    EXPECT_TRUE(near(at(x, y), c)) << "at " << x << "," << y << ": " << str(at(x, y))

TEST_F(OffscreenTest, PositionAnchorAndScalePlaceTheQuad) {
    struct Case {
        const char* name;
        tk::Vec2 pos, anchor;
        float sx, sy;
        int x0, y0, x1, y1; // covered design rectangle [x0, x1) x [y0, y1)
    } cases[] = {
        {"centre anchor", {50, 50}, {0.5f, 0.5f}, 1, 1, 45, 45, 55, 55},
        {"bottom-left anchor", {20, 30}, {0, 0}, 1, 1, 20, 30, 30, 40},
        {"top-right anchor", {20, 30}, {1, 1}, 1, 1, 10, 20, 20, 30},
        {"scaled about the anchor", {50, 50}, {0, 0}, 2, 3, 50, 50, 70, 80},
        {"negative scale mirrors", {50, 50}, {0, 0}, -1, 1, 40, 50, 50, 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        auto s = box(10, 10, kRed);
        s->setAnchorPoint(c.anchor);
        s->setPosition(c.pos);
        s->setScale(c.sx, c.sy);
        scene_->addChild(s);
        draw();
        EXPECT_PIXEL(c.x0, c.y0, kRed);
        EXPECT_PIXEL(c.x1 - 1, c.y1 - 1, kRed);
        EXPECT_PIXEL(c.x0 - 1, c.y0, kBlack);
        EXPECT_PIXEL(c.x1, c.y1 - 1, kBlack);
        EXPECT_PIXEL(c.x0, c.y0 - 1, kBlack);
        EXPECT_PIXEL(c.x1 - 1, c.y1, kBlack);
    }
}

// 8x4 image: left half red, right half blue, top row green. Packed once as is and once turned
// 90° clockwise and trimmed of nothing but placed with an offset inside a larger source size.
std::vector<uint8_t> pattern() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            Color4B c = y == 0 ? kGreen : x < 4 ? kRed : kBlue;
            px.insert(px.end(), {c.r, c.g, c.b, 255});
        }
    return px;
}

TEST_F(OffscreenTest, RotationIsClockwiseAboutTheAnchor) {
    // a 40x4 bar from its left end; turned 90° clockwise it points down
    auto s = box(40, 4, kGreen);
    s->setAnchorPoint({0, 0.5f});
    s->setPosition(50, 50);
    s->setRotation(90);
    scene_->addChild(s);
    draw();
    EXPECT_PIXEL(50, 45, kGreen);
    EXPECT_PIXEL(50, 15, kGreen);
    EXPECT_PIXEL(50, 55, kBlack);
    EXPECT_PIXEL(70, 50, kBlack);
}

TEST_F(OffscreenTest, RotatedTexturedSpritesKeepTheirImageTheRightWayRound) {
    // the 8x4 pattern (green top row, red left, blue right) scaled by 4, turned about its centre
    struct Case {
        float degrees;
        tk::Vec2 green, red, blue; // offsets from the centre where each colour must show
    } cases[] = {
        {0, {0, 7}, {-8, -2}, {8, -2}},
        {90, {7, 0}, {-2, 8}, {-2, -8}}, // clockwise: top goes right, left goes up
        {180, {0, -7}, {8, 2}, {-8, 2}},
        {-90, {-7, 0}, {2, -8}, {2, 8}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        scene_->removeAllChildren();
        auto s =
            tk::Sprite::createWithTexture(tk::Texture2D::createWithPixels(pattern(), 8, 4, true, "pattern"));
        s->setPosition(50, 50);
        s->setScale(4);
        s->setRotation(c.degrees);
        scene_->addChild(s);
        draw();
        EXPECT_PIXEL(int(50 + c.green.x), int(50 + c.green.y), kGreen);
        EXPECT_PIXEL(int(50 + c.red.x), int(50 + c.red.y), kRed);
        EXPECT_PIXEL(int(50 + c.blue.x), int(50 + c.blue.y), kBlue);
    }
}

TEST_F(OffscreenTest, OpacityColourAndCascadingBlend) {
    auto parent = tk::Node::create();
    auto s = box(10, 10, {255, 255, 255, 255});
    s->setPosition(50, 50);
    s->setColor({255, 0, 0});
    parent->addChild(s);
    parent->setOpacity(128); // cascades
    scene_->addChild(parent);
    auto half = box(10, 10, {0, 0, 255, 128}); // half-transparent texels
    half->setPosition(20, 20);
    scene_->addChild(half);
    draw();
    EXPECT_PIXEL(50, 50, (Color4B{128, 0, 0, 255}));
    EXPECT_PIXEL(20, 20, (Color4B{0, 0, 128, 255}));
}

TEST_F(OffscreenTest, BlendModes) {
    auto base = box(30, 30, {100, 100, 100, 255});
    base->setPosition(50, 50);
    scene_->addChild(base);
    auto add = box(10, 10, {100, 0, 0, 255});
    add->setPosition(40, 50);
    add->setBlendMode(tk::BlendMode::Additive);
    scene_->addChild(add);
    auto normal = box(10, 10, {100, 0, 0, 255});
    normal->setPosition(60, 50);
    scene_->addChild(normal);
    draw();
    EXPECT_PIXEL(40, 50, (Color4B{200, 100, 100, 255}));
    EXPECT_PIXEL(60, 50, (Color4B{100, 0, 0, 255}));
}

TEST_F(OffscreenTest, ZOrderNegativeChildrenUnderTheParentOthersOver) {
    auto parent = box(20, 20, kRed);
    parent->setPosition(50, 50);
    scene_->addChild(parent);
    auto under = box(20, 20, kGreen);
    under->setAnchorPoint({0, 0});
    under->setPosition(10, 0); // overlaps the parent's right half
    parent->addChild(under, -1);
    auto over = box(10, 10, kBlue);
    over->setAnchorPoint({0, 0});
    over->setPosition(0, 0);
    parent->addChild(over, 1);
    auto overLater = box(5, 5, kGreen);
    overLater->setAnchorPoint({0, 0});
    overLater->setPosition(0, 0);
    parent->addChild(overLater, 0); // z 0 is drawn before z 1 though added later
    draw();
    EXPECT_PIXEL(55, 45, kRed);   // parent over the negative child
    EXPECT_PIXEL(65, 45, kGreen); // negative child where the parent is not
    EXPECT_PIXEL(42, 42, kBlue);  // z 1 over z 0
    EXPECT_PIXEL(47, 42, kBlue);
}

// A node that clips its children to its own box, as a rectangle clipping node does.
class ClipNode : public tk::Node {
public:
    static tk::RefPtr<ClipNode> create() { return tk::makeRef<ClipNode>(); }
    void visit(tk::Renderer& r, const tk::AffineTransform& parent, bool dirty) override {
        tk::AffineTransform w = parent.concat(getNodeToParentTransform());
        r.pushClip(w.applyRect({0, 0, size_.width, size_.height}));
        Node::visit(r, parent, dirty);
        r.popClip();
    }
};

TEST_F(OffscreenTest, ClippingIntersectsAndEnds) {
    auto clip = ClipNode::create();
    clip->setContentSize({20, 20});
    clip->setPosition(40, 40);
    scene_->addChild(clip);
    auto big = box(60, 60, kRed);
    big->setPosition(10, 10);
    clip->addChild(big);
    auto inner = ClipNode::create();
    inner->setContentSize({100, 5}); // intersected with the outer clip
    clip->addChild(inner);
    auto stripe = box(100, 100, kBlue);
    stripe->setPosition(0, 0);
    inner->addChild(stripe);
    auto after = box(4, 4, kGreen); // after the clip: unclipped
    after->setPosition(10, 10);
    scene_->addChild(after);
    draw();
    EXPECT_PIXEL(45, 50, kRed);
    EXPECT_PIXEL(59, 59, kRed);
    EXPECT_PIXEL(39, 50, kBlack);
    EXPECT_PIXEL(60, 50, kBlack);
    EXPECT_PIXEL(50, 61, kBlack);
    EXPECT_PIXEL(50, 42, kBlue);
    EXPECT_PIXEL(30, 42, kBlack); // outside the outer clip though inside the inner one
    EXPECT_PIXEL(10, 10, kGreen);
}

TEST_F(OffscreenTest, HiddenAndMissingDrawNothing) {
    auto hidden = box(10, 10, kRed);
    hidden->setPosition(50, 50);
    hidden->setVisible(false);
    scene_->addChild(hidden);
    auto missing = tk::Sprite::create("nope.png");
    ASSERT_TRUE(missing);
    missing->setPosition(20, 20);
    scene_->addChild(missing);
    draw();
    EXPECT_PIXEL(50, 50, kBlack);
    EXPECT_EQ(out_->renderer().trianglesLastFrame(), 0u);
    EXPECT_EQ(tk::assetErrorCount(), 1);
}

TEST_F(OffscreenTest, RotatedAndTrimmedSheetFramesDrawLikeTheOriginal) {
    auto src = pattern();
    // sheet 16x16: plain copy at (0,0); the rotated copy at (10,2) occupies 4x8 pixels
    std::vector<uint8_t> sheet(16 * 16 * 4, 0);
    auto put = [&](int x, int y, const uint8_t* p) { std::copy(p, p + 4, sheet.begin() + (y * 16 + x) * 4); };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = &src[size_t((y * 8 + x) * 4)];
            put(x, y, p);
            // turned clockwise: source (x, y) lands at column (3 - y), row x of the area
            put(10 + (3 - y), 2 + x, p);
        }
    writePng("sheet.png", sheet, 16, 16);
    write("sheet.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>plain</key><dict><key>frame</key><string>{{0,0},{8,4}}</string><key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/><key>sourceSize</key><string>{8,4}</string></dict>
        <key>turned</key><dict><key>frame</key><string>{{10,2},{8,4}}</string><key>offset</key><string>{3,-2}</string>
            <key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
    ASSERT_TRUE(tk::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    auto plain = tk::Sprite::createWithSpriteFrameName("plain");
    plain->setAnchorPoint({0, 0});
    plain->setPosition(10, 80);
    plain->setScale(2);
    scene_->addChild(plain);
    auto turned = tk::Sprite::createWithSpriteFrameName("turned");
    EXPECT_EQ(turned->getContentSize(), tk::Size(20, 10));
    turned->setAnchorPoint({0, 0});
    turned->setPosition(10, 20);
    turned->setScale(2);
    scene_->addChild(turned);
    draw();
    // the trimmed image sits at ((20-8)/2 + 3, (10-4)/2 - 2) = (9, 1) inside the 20x10 box
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            Color4B want = at(10 + x, 80 + y);
            EXPECT_TRUE(near(at(10 + 18 + x, 20 + 2 + y), want))
                << str(at(10 + 18 + x, 20 + 2 + y)) << " vs " << str(want);
        }
    EXPECT_PIXEL(10, 86, kGreen); // top row of the plain copy (y up: top is the highest y)
    EXPECT_PIXEL(10, 81, kRed);
    EXPECT_PIXEL(25, 81, kBlue);
    EXPECT_PIXEL(27, 22, kBlack); // just left of the trimmed image
}

TEST_F(OffscreenTest, PngOfTheFrameIsWritten) {
    auto s = box(10, 10, kRed);
    s->setPosition(50, 50);
    scene_->addChild(s);
    std::string file = path("shot.png");
    ASSERT_TRUE(tk::renderSceneToPng(*scene_, 100, 100, file));
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 100);
    EXPECT_EQ(back->h, 100);
    SDL_FreeSurface(back);
    EXPECT_FALSE(tk::renderSceneToPng(*scene_, 100, 100, path("no/such/dir/shot.png")));
}

} // namespace

namespace {

// A bare PVR v3 page of 2x2 pixels in the given channel layout, bytes as a packer writes them.
std::vector<uint8_t> pvrPage(uint32_t formatLow, uint32_t formatHigh, const std::vector<uint8_t>& pixels) {
    const uint32_t header[13] = {0x03525650, 0, formatLow, formatHigh, 0, 0, 2, 2, 1, 1, 1, 1, 0};
    std::vector<uint8_t> v;
    for (uint32_t word : header)
        for (int b = 0; b < 4; ++b) v.push_back(uint8_t(word >> (8 * b)));
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

} // namespace

// Pages in a layout SDL has a texture format for go up in that layout: they draw as the decoded RGBA
// would, and the RGBA copy is never made.
TEST_F(OffscreenTest, SixteenBitAndBgraPagesDrawWithoutAnRgbaCopy) {
    struct Case {
        const char* name;
        uint32_t low, high;
        tk::PvrPixelFormat format;
        std::vector<uint8_t> pixels; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {"RGBA4444",
         0x61626772,
         0x04040404,
         tk::PvrPixelFormat::Rgba4444,
         {0x4f, 0x8a, 0x0f, 0xf0, 0xff, 0x0f, 0x00, 0x00}},
        {"RGBA5551",
         0x61626772,
         0x01050505,
         tk::PvrPixelFormat::Rgba5551,
         {0x4f, 0x8a, 0x01, 0xf8, 0xc1, 0x07, 0x00, 0x00}},
        {"RGB565",
         0x00626772,
         0x00050605,
         tk::PvrPixelFormat::Rgb565,
         {0x4f, 0x8a, 0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00}},
        {"RGB888",
         0x00626772,
         0x00080808,
         tk::PvrPixelFormat::Rgb888,
         {9, 130, 250, 255, 0, 0, 0, 255, 0, 1, 2, 3}},
        {"BGRA8888",
         0x61726762,
         0x08080808,
         tk::PvrPixelFormat::Bgra8888,
         {9, 130, 250, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.name) + ".pvr";
        write(file, pvrPage(c.low, c.high, c.pixels));
        tk::Texture2D* tex = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_TRUE(tex);
        auto sprite = tk::Sprite::createWithTexture(tex);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(10, 10);
        sprite->setScale(20); // 2x2 texels over 40x40 pixels
        scene_->removeAllChildren();
        scene_->addChild(sprite);
        draw();
        EXPECT_FALSE(tex->pixelsDecoded());
        auto want = tk::expandPvrPixels(c.format, c.pixels.data(), 2, 2);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const uint8_t* p = &want[size_t(i) * 4];
            // over black: the texel's colour scaled by its alpha
            Color4B expect{uint8_t(p[0] * p[3] / 255), uint8_t(p[1] * p[3] / 255), uint8_t(p[2] * p[3] / 255),
                           255};
            int x = 10 + (i % 2) * 20 + 10, y = 10 + (i < 2 ? 30 : 10); // texel centres, y up
            EXPECT_TRUE(near(at(x, y), expect, 1)) << str(at(x, y)) << " vs " << str(expect);
        }
    }
}
