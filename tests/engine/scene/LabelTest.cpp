/*
 * Checks text layout, rasterising and drawing for TrueType and bitmap fonts against real font
 * files and a headless renderer. Each test starts with an empty font cache and one pixel per
 * design unit, so expected sizes can be written as plain numbers. Labels are measured directly, or
 * passed to trianglesOf(), which renders them and leaves the vertex batches in the backend for
 * inspection. Asset error counts show whether a problem was logged, and how often.
 */
#include "engine/scene/Label.h"
#include "../render/RenderTestUtil.h"
#include "engine/render/font/FontCache.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Scene.h"
#include <algorithm>

using namespace tk;

namespace {

// Exposes the rasterised text so tests can look at where the ink is.
class ProbeLabel : public Label {
public:
    // A width of 0 means no wrapping, and the height of 0 lets the text decide it. Gives null when
    // the label cannot be initialised.
    static RefPtr<ProbeLabel> make(const std::string& text, float width, TextHAlignment align) {
        RefPtr<ProbeLabel> l(new ProbeLabel());
        if (!l->initLabel(Kind::TTF, "probe", FontCache::SYSTEM_FONT, 24, text, Size(width, 0), align))
            return nullptr;
        return l;
    }
    Texture2D* texture() const { return texture_; }
};

// Leftmost and rightmost columns holding any ink.
std::pair<int, int> inkColumns(const Texture2D& t) {
    int lo = t.getPixelsWide(), hi = -1;
    for (int y = 0; y < t.getPixelsHigh(); ++y)
        for (int x = 0; x < t.getPixelsWide(); ++x)
            if (t.getPixels()[(size_t(y) * t.getPixelsWide() + x) * 4 + 3] > 0)
                lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
}

// A page with A (65), B (66) and a space (32), and a kerning pair that pulls B 2 closer to A. Both
// letters cover rows 5 to 25 of the 40-high line. The expected sizes in the bitmap font tests come
// from these numbers.
const char* kFnt = "info face=\"T\" size=32\n"
                   "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
                   "page id=0 file=\"t_0.png\"\n"
                   "chars count=3\n"
                   "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=5 xadvance=12 page=0\n"
                   "char id=66 x=10 y=0 width=10 height=20 xoffset=0 yoffset=5 xadvance=11 page=0\n"
                   "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0\n"
                   "kerning first=65 second=66 amount=-2\n";

class LabelTest : public rt::AssetDir {
protected:
    // The raw backend pointer is taken before ownership moves into the renderer, and is valid only
    // as long as renderer_ lives. Batches are kept so that tests can read vertices after a render.
    void SetUp() override {
        AssetDir::SetUp();
        // one texel per design unit, unless a test says otherwise
        Director::getInstance()->setDesignResolutionSize({640, 1385});
        Director::getInstance()->setFrameSize({640, 1385});
        // Tests write different fonts under the same path, so a cached one from an earlier test
        // must not be found.
        FontCache::getInstance().purge();
        scene_ = Scene::create();
        auto backend = std::make_unique<HeadlessRenderBackend>();
        backend_ = backend.get();
        backend_->setKeepBatches(true);
        renderer_ = std::make_unique<Renderer>(std::move(backend));
    }
    void TearDown() override {
        renderer_.reset();
        scene_.reset();
        FontCache::getInstance().purge();
        AssetDir::TearDown();
    }
    // The page is solid white, so the vertex colours alone decide the tint and each glyph's quad
    // is fully inked.
    void writeFont(const std::string& fnt = kFnt) {
        write("fonts/t.fnt", fnt);
        writePng("fonts/t_0.png", rt::solid(64, 64, {255, 255, 255, 255}), 64, 64);
    }
    // Drawn with its bottom-left corner at the scene origin.
    size_t trianglesOf(RefPtr<Node> n) {
        // Changes the anchor of the node it is given and replaces the scene's children, so each
        // call draws only that node. One quad is two triangles: a TrueType label is a single quad
        // for its whole text, a bitmap font label has one quad per visible glyph.
        n->setAnchorPoint(Vec2(0, 0));
        scene_->removeAllChildren();
        scene_->addChild(n);
        renderer_->render(*scene_);
        return backend_->triangles();
    }
    RefPtr<Scene> scene_;
    HeadlessRenderBackend* backend_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace

TEST_F(LabelTest, TrueTypeSizeFollowsTheText) {
    auto l = Label::createWithSystemFont("a", "Arial", 24);
    ASSERT_TRUE(l);
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 20);
    l->setString("aaaa");
    EXPECT_GT(l->getContentSize().width, 3 * one.width);
    EXPECT_EQ(l->getContentSize().height, one.height);
    // A line break doubles the height exactly, as each line takes the same height whatever its
    // ink. Empty text then shrinks the node to nothing and draws nothing, without counting as an
    // error.
    l->setString("a\na");
    EXPECT_EQ(l->getStringNumLines(), 2u);
    EXPECT_EQ(l->getContentSize().height, 2 * one.height);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(trianglesOf(l), 0u);
    EXPECT_EQ(assetErrorCount(), 0);
}

// Setting an equal string must keep the existing texture, so code may set the same text each frame
// at little cost. A single changed character has to produce a new texture.
TEST_F(LabelTest, SameTextIsNotLaidOutAgain) {
    auto l = ProbeLabel::make("coins 120", 0, TextHAlignment::LEFT);
    Texture2D* before = l->texture();
    ASSERT_NE(before, nullptr);
    l->setString("coins 120");
    EXPECT_EQ(l->texture(), before);
    l->setString("coins 121");
    EXPECT_NE(l->texture(), before);
}

TEST_F(LabelTest, TrueTypeTextIsRasterisedAtTheFramesDensity) {
    auto l1 = ProbeLabel::make("Level 12", 0, TextHAlignment::LEFT);
    Size size1 = l1->getContentSize();
    int texels1 = l1->texture()->getPixelsWide();
    Director::getInstance()->setFrameSize({1280, 2770}); // two pixels per design unit
    auto l2 = ProbeLabel::make("Level 12", 0, TextHAlignment::LEFT);
    // Twice the pixels per unit gives twice the texels, while the content size in design units
    // stays nearly the same. The tolerances are there because text rasterised at two sizes does
    // not scale exactly.
    EXPECT_NEAR(l2->texture()->getPixelsWide(), 2 * texels1, 4);
    EXPECT_NEAR(l2->getContentSize().width, size1.width, 2);
    EXPECT_NEAR(l2->getContentSize().height, size1.height, 2);
    // the quad still covers the content size
    ASSERT_EQ(trianglesOf(l2), 2u);
    const auto& v = backend_->batches().at(0).vertices;
    // Vertices 0 and 3 are opposite corners of the quad, so their difference is the drawn size in
    // design units, not in texels.
    EXPECT_NEAR(v[3].pos.x - v[0].pos.x, l2->getContentSize().width, 0.01);
    EXPECT_NEAR(v[3].pos.y - v[0].pos.y, l2->getContentSize().height, 0.01);
    // The argument is design units per pixel and the result its reciprocal within limits: 0.5
    // gives 2, while 2.0 would give 0.5 and 0.1 would give 10. Zero has no reciprocal and falls
    // back to 1.
    EXPECT_EQ(labelRasterScale(0.5f), 2);
    EXPECT_EQ(labelRasterScale(2.0f), 1); // never below one texel per unit
    EXPECT_EQ(labelRasterScale(0.1f), 4); // nor above four
    EXPECT_EQ(labelRasterScale(0), 1);
}

TEST_F(LabelTest, WrapWidthSetsTheWidthAndAddsLines) {
    auto l = Label::createWithSystemFont("the quick brown fox jumps over the lazy dog", "", 24, Size(150, 0));
    // The node takes the full wrap width, not the width of the longest line, and its height is an
    // exact multiple of one line.
    EXPECT_EQ(l->getContentSize().width, 150);
    EXPECT_GE(l->getStringNumLines(), 3u);
    auto single = Label::createWithSystemFont("x", "", 24);
    EXPECT_EQ(l->getContentSize().height, single->getContentSize().height * float(l->getStringNumLines()));
    // a set height crops: the node is that tall whatever the text
    l->setDimensions(150, 30);
    EXPECT_EQ(l->getContentSize(), Size(150, 30));
}

// At one texel per unit the texture is as wide as the 200-unit box, so ink columns can be compared
// with box positions directly. The ranges leave room for differences in glyph width.
TEST_F(LabelTest, AlignmentMovesTheInkInsideTheBox) {
    struct Case {
        TextHAlignment align;
        int minLo, maxLo;
    } cases[] = {
        {TextHAlignment::LEFT, 0, 10}, {TextHAlignment::CENTER, 80, 110}, {TextHAlignment::RIGHT, 160, 200}};
    for (auto& c : cases) {
        auto l = ProbeLabel::make("ab", 200, c.align);
        ASSERT_NE(l->texture(), nullptr);
        EXPECT_EQ(l->texture()->getPixelsWide(), 200);
        auto [lo, hi] = inkColumns(*l->texture());
        EXPECT_GE(lo, c.minLo) << int(c.align);
        EXPECT_LE(lo, c.maxLo) << int(c.align);
        EXPECT_LT(hi, 200);
    }
}

TEST_F(LabelTest, CjkFallsBackToTheCjkFace) {
    std::string error;
    // The first font has the CJK face as its fallback, the second is that face itself. Equal
    // widths show that the characters missing from the first were measured with the fallback's
    // glyphs.
    auto latin = TtfFont::open(FontCache::SYSTEM_FONT, 24, FontCache::CJK_FALLBACK, &error);
    auto cjk = TtfFont::open(FontCache::CJK_FALLBACK, 24, "", &error);
    ASSERT_TRUE(latin && cjk) << error;
    std::u32string text = U"\u4E2D\u6587";
    EXPECT_EQ(latin->measure(text), cjk->measure(text));
    // The label gets its text as UTF-8 and must reach the same width through its own font lookup.
    auto l = Label::createWithSystemFont("\xE4\xB8\xAD\xE6\x96\x87", "", 24);
    EXPECT_EQ(l->getContentSize().width, cjk->measure(text));
    EXPECT_EQ(trianglesOf(l), 2u);
}

// A font that failed to open is remembered, so the second label adds no further error. Both labels
// exist but are empty, and describe() still reports the requested text and path, which helps to
// find the label at fault.
TEST_F(LabelTest, MissingTrueTypeFontIsLoggedOnceAndDrawsNothing) {
    auto a = Label::createWithTTF("hello", "fonts/nothere.ttf", 20);
    auto b = Label::createWithTTF("again", "fonts/nothere.ttf", 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(assetErrorCount(), 1);
    EXPECT_EQ(trianglesOf(a), 0u);
    NodeInfo info;
    a->describe(info);
    EXPECT_EQ(info.text, "hello");
    EXPECT_EQ(info.font, "fonts/nothere.ttf");
}

TEST_F(LabelTest, TrueTypeFileThroughSearchPaths) {
    // A real font is copied into the test's asset directory, so that the relative path can only be
    // resolved through the search paths.
    std::filesystem::create_directories(path("fonts"));
    std::filesystem::copy_file(FontCache::SYSTEM_FONT, path("fonts/Game.ttf"));
    auto l = Label::createWithTTF("Play", "fonts/Game.ttf", 30);
    EXPECT_GT(l->getContentSize().width, 0);
    EXPECT_EQ(assetErrorCount(), 0);
    // garbage in a font file is an error, not a crash
    write("fonts/Bad.ttf", std::string(200, 'x'));
    auto bad = Label::createWithTTF("Play", "fonts/Bad.ttf", 30);
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    EXPECT_EQ(assetErrorCount(), 1);
}

TEST_F(LabelTest, BitmapFontLayoutUsesAdvancesAndKerning) {
    writeFont();
    auto l = Label::createWithBMFont("fonts/t.fnt", "AB");
    // Width is A's advance 12, less the kerning 2, plus B's advance 11, which makes 21.
    ASSERT_TRUE(l);
    // the box is the band the glyphs cover (5 to 25 below the line's top), not the whole line
    EXPECT_EQ(l->getContentSize(), Size(12 - 2 + 11, 20));
    ASSERT_EQ(trianglesOf(l), 4u);
    // first glyph: x offset 1, its 20 rows fill the box
    const auto& v = backend_->batches().at(0).vertices;
    // Vertex 0 is the bottom left corner of A. Its v coordinate is 20/64, since the glyph's last
    // row ends at 20 on the 64-high page and v runs downwards.
    EXPECT_EQ(v[0].pos, Vec2(1, 0));
    EXPECT_EQ(v[0].uv, Vec2(0, 20.0f / 64));
    EXPECT_EQ(assetErrorCount(), 0);
}

// The same figure from our generator (a full-line cell, the ink inside it) and from a standard one
// (a tight glyph placed by yoffset, a taller line with room below): centred on the same point, the
// ink lands on the same rows, where the line height alone would lift the standard one 3 rows.
TEST_F(LabelTest, StandardGeneratorFontSitsWhereTheGeneratedOneDoes) {
    const char* generated = "common lineHeight=39 base=30 scaleW=64 scaleH=64 pages=1\n"
                            "page id=0 file=\"t_0.png\"\n"
                            "char id=49 x=0 y=0 width=20 height=39 xoffset=0 yoffset=0 xadvance=18 page=0\n";
    const char* standard = "common lineHeight=45 base=30 scaleW=64 scaleH=64 pages=1\n"
                           "page id=0 file=\"t_0.png\"\n"
                           "char id=49 x=0 y=8 width=20 height=23 xoffset=0 yoffset=8 xadvance=18 page=0\n";
    // the generated cell's ink covers its rows 8 to 31, as the standard glyph's does
    auto inkRows = [&](const char* fnt, int inkFromCellTop) {
        // Both fonts are written to the same path, so the cache must be emptied before the second
        // is loaded.
        FontCache::getInstance().purge();
        writeFont(fnt);
        auto l = Label::createWithBMFont("fonts/t.fnt", "1");
        l->setAnchorPoint(Vec2(0.5f, 0.5f));
        l->setPosition(100, 100);
        scene_->removeAllChildren();
        scene_->addChild(l);
        renderer_->render(*scene_);
        const auto& v = backend_->batches().at(0).vertices;
        // Taking the larger y finds the top edge without relying on the vertex order.
        float cellTop = std::max(v[0].pos.y, v[2].pos.y);
        return std::pair{cellTop - float(inkFromCellTop), cellTop - float(inkFromCellTop) - 23};
    };
    auto [genTop, genBottom] = inkRows(generated, 8);
    auto [stdTop, stdBottom] = inkRows(standard, 0);
    EXPECT_NEAR(stdTop, genTop, 0.5f);
    EXPECT_NEAR(stdBottom, genBottom, 0.5f);
    EXPECT_EQ(assetErrorCount(), 0);
}

TEST_F(LabelTest, BitmapFontWrapsAndAligns) {
    writeFont();
    // On one line the text would need 21 + 8 + 21 = 50 units, so a width of 30 breaks it at the
    // space.
    auto l = Label::createWithBMFont("fonts/t.fnt", "AB AB", TextHAlignment::RIGHT, 30);
    EXPECT_EQ(l->getStringNumLines(), 2u);
    EXPECT_EQ(l->getContentSize(), Size(30, 40 + 20)); // lines 40 apart
    // Four letters make eight triangles; a space has no area and adds none.
    ASSERT_EQ(trianglesOf(l), 8u);
    // right-aligned: the 21-wide line starts 9 in, its A drawn 1 further
    EXPECT_EQ(backend_->batches().at(0).vertices[0].pos.x, 10);
    // Back to one line, the height falls to the glyph band of 20, but the width stays at the wrap
    // width.
    l->setString("A");
    EXPECT_EQ(l->getContentSize(), Size(30, 20));
}

// A font file with a line height of 0 is rejected like one that does not exist: each logs one
// error and leaves an empty label rather than a null one.
TEST_F(LabelTest, DamagedOrMissingBitmapFontDrawsNothing) {
    write("fonts/bad.fnt", "common lineHeight=0\n");
    auto bad = Label::createWithBMFont("fonts/bad.fnt", "AB");
    auto missing = Label::createWithBMFont("fonts/none.fnt", "AB");
    ASSERT_TRUE(bad && missing);
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    EXPECT_EQ(trianglesOf(bad), 0u);
    EXPECT_EQ(trianglesOf(missing), 0u);
    EXPECT_EQ(assetErrorCount(), 2);
}

TEST_F(LabelTest, MissingPageKeepsTheLayoutButDrawsNothing) {
    // Only the description is written, not its page image. The metrics alone give the usual 21 x
    // 20, so a missing image does not shift the layout around the label.
    write("fonts/t.fnt", kFnt);
    auto l = Label::createWithBMFont("fonts/t.fnt", "AB");
    EXPECT_EQ(l->getContentSize(), Size(21, 20));
    EXPECT_EQ(trianglesOf(l), 0u);
    EXPECT_EQ(assetErrorCount(), 1);
}

TEST_F(LabelTest, ColourTintsTheText) {
    writeFont();
    auto l = Label::createWithBMFont("fonts/t.fnt", "A");
    l->setColor(Color3B{255, 0, 0});
    l->setOpacity(128);
    // Called for the render alone, which fills the batches read below.
    trianglesOf(l);
    Color4B c = backend_->batches().at(0).vertices[0].color;
    EXPECT_EQ(c.a, 128);
    EXPECT_EQ(c.g, 0);
    // Red is multiplied by the opacity, 255 * 128 / 255 = 128, because blending expects colours
    // that already include their alpha.
    EXPECT_NEAR(c.r, 128, 1); // premultiplied page
}
