// Every asset reader, through the loading path the game uses, on a file damaged in the test: the log
// names the damaged file, nothing crashes and the node draws nothing. A texture whose header reads is
// loaded without its pixels; damage past the header shows when the pixels are first drawn.
#include "RenderTestUtil.h"
#include "engine/render/font/FontCache.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/Plist.h"
#include "engine/render/formats/PvrImage.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <functional>
#include <iterator>

using namespace tk;

namespace {

// The loader is given kKey in SetUp. kOtherKey differs from it only in the last word, by 1, so an
// archive written with it shows that a nearly right key is refused as well.
const uint32_t kKey[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
const uint32_t kOtherKey[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444445};

// One 10x10 glyph, id 65, which is the letter A; the labels in the tests therefore use only "AAA".
// fnt() fills in the page's file name.
const char* kFnt = "info face=\"T\" size=32\n"
                   "common lineHeight=40 base=30 scaleW=16 scaleH=16 pages=1\n"
                   "page id=0 file=\"%PAGE%\"\n"
                   "chars count=1\n"
                   "char id=65 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0\n";

// Gives each test a temporary asset folder, a running 64x64 scene and empty font and armature
// caches. The helpers write small files, good or cut, into that folder; trianglesDrawn() and
// pixelsDrawn() then draw the same scene in two ways, without and with reading texture pixels.
class DamagedAssetsTest : public rt::AssetDir {
protected:
    void SetUp() override {
        AssetDir::SetUp();
        // Frame and design size are equal, so one unit is one pixel, and (32, 32), where the tests
        // put their node, is the centre of the picture.
        Director::getInstance()->setFrameSize({64, 64});
        Director::getInstance()->setDesignResolutionSize({64, 64});
        // These caches outlive a test; an entry left under the same name would hide the file
        // written by the next one.
        FontCache::getInstance().purge();
        ArmatureDataManager::destroyInstance();
        setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        scene_.reset();
        ArmatureDataManager::destroyInstance();
        FontCache::getInstance().purge();
        AssetDir::TearDown();
    }

    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A good 8x8 PNG, cut to its first half.
    void writeCutPng(const std::string& name) const {
        writePng(name, rt::solid(8, 8, {255, 0, 0, 255}), 8, 8);
        auto bytes = read(name);
        // A PNG's signature and IHDR chunk fill its first 33 bytes. They have to survive the cut
        // so that the size can be read and the damage shows only when the pixels are decoded.
        bytes.resize(bytes.size() / 2);
        write(name, bytes);
    }
    static std::vector<uint8_t> pvr() {
        return writePvr(PvrImage{4, 4, false, rt::solid(4, 4, {0, 0, 255, 255})});
    }
    // The smallest useful frame list: a single frame, f.png, covering 4x4 pixels at the texture's
    // corner. All the sheets share that frame name, so the sprite frame cache has to be emptied
    // between cases.
    void sheet(const std::string& name, const std::string& texture) const {
        write(name,
              "<plist version=\"1.0\"><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key>"
              "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict><key>format</key>"
              "<integer>2</integer><key>textureFileName</key><string>" +
                  texture + "</string></dict></dict></plist>");
    }
    std::string fnt(const std::string& page) const {
        std::string t = kFnt;
        // 6 is the length of %PAGE%.
        t.replace(t.find("%PAGE%"), 6, page);
        return t;
    }
    void particles(const std::string& name, const std::string& texture, const std::string& imageData) const {
        PlistValue d = PlistValue::dict();
        d["maxParticles"] = 20.0;
        d["particleLifespan"] = 1.0;
        d["duration"] = -1.0;
        d["emitterType"] = 0;
        d["speed"] = 10.0;
        d["startParticleSize"] = 4.0;
        // Two prefixes and four channels make eight keys, from startColorRed to finishColorAlpha.
        // At 1.0 the particles are opaque white throughout and stand out against the black
        // background.
        for (const char* c : {"startColor", "finishColor"})
            for (const char* ch : {"Red", "Green", "Blue", "Alpha"}) d[std::string(c) + ch] = 1.0;
        d["textureFileName"] = texture;
        // Left out altogether when empty, so that a file without an embedded image has no such
        // key.
        if (!imageData.empty()) d["textureImageData"] = imageData;
        write(name, writePlist(d));
    }

    size_t trianglesDrawn() {
        // A fresh renderer for each call, so the count covers this one frame only. The headless
        // backend counts triangles without needing the texture's pixels.
        Renderer r(std::make_unique<HeadlessRenderBackend>());
        r.render(*scene_);
        return r.trianglesLastFrame();
    }
    // Pixels other than the clear colour in a frame drawn offscreen: the renderer that needs the pixels.
    int pixelsDrawn() {
        auto out = OffscreenRenderer::create(64, 64);
        // -1 satisfies neither "equals 0" nor "greater than 0", so a machine without offscreen
        // drawing fails both tests and cannot pass the damage test by drawing nothing.
        if (!out) return -1;
        out->render(*scene_, {0, 0, 0, 255});
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Color4B c = out->pixel(x, y);
                // Alpha is left out because the clear colour is opaque too. A black pixel would
                // not count, which is why the test images are red, blue or white.
                n += c.r != 0 || c.g != 0 || c.b != 0;
            }
        return n;
    }

    RefPtr<Scene> scene_;
};

// Each case writes its files, loads them through the public call, runs the scene for half a second
// and draws it twice. The headless pass separates damage found while loading from damage found
// only when pixels are decoded, which the offscreen pass then brings out.
TEST_F(DamagedAssetsTest, LoggedWithTheFileNameAndNothingDrawn) {
    enum Moment { AtLoad, AtFirstDraw }; // when the damage is reported
    struct Case {
        const char* name;
        const char* damaged; // the file the log must name
        Moment at;
        std::function<void()> prepare;
        std::function<RefPtr<Node>()> load; // may give null: nothing to draw either
    };
    // These helpers return a function instead of a node, because the table is built before any
    // prepare() has written a file; loading must wait for the loop.
    auto sprite = [](const char* f) { return [f] { return RefPtr<Node>(Sprite::create(f)); }; };
    // a sheet whose texture's header reads loads its frames
    auto frameSprite = [](const char* plist, bool loads = false) {
        return [plist, loads] {
            EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist), loads);
            return RefPtr<Node>(Sprite::createWithSpriteFrameName("f.png"));
        };
    };
    auto bmLabel = [](const char* f) {
        return [f] { return RefPtr<Node>(Label::createWithBMFont(f, "AAA")); };
    };
    auto effect = [](const char* f) { return [f] { return RefPtr<Node>(ParticleSystem::create(f)); }; };
    // damaged is the name expected in the log, which is not always the file passed to load: a
    // frame list or font can be sound while the texture it names is broken.
    const Case cases[] = {
        {"png cut short", "cut.png", AtFirstDraw, [&] { writeCutPng("cut.png"); }, sprite("cut.png")},
        {"png that is text", "text.png", AtLoad, [&] { write("text.png", "not an image at all"); },
         sprite("text.png")},
        {"png signature only", "sig.png", AtLoad,
         [&] { write("sig.png", std::string("\x89PNG\r\n\x1a\n", 8)); }, sprite("sig.png")},
        {"png with a damaged header checksum", "crc.png", AtLoad,
         [&] {
             writePng("crc.png", rt::solid(8, 8, {255, 0, 0, 255}), 8, 8);
             auto b = read("crc.png");
             // Offset 29 is the first CRC byte: 8 bytes of signature, 4 of length, 4 of type and
             // 13 of header data come before it. The header's values stay readable, so only the
             // checksum gives the damage away.
             b[29] ^= 1; // the IHDR chunk's CRC
             write("crc.png", b);
         },
         sprite("crc.png")},
        {"archive cut short", "cut.pvr.ccz", AtLoad,
         [&] {
             auto b = encodeCcz(pvr(), false, nullptr);
             // The zlib checksum is the last 4 bytes, so cutting 10 also takes 6 bytes of
             // compressed data. The next case removes the checksum alone, and its damage is
             // reported only at the first draw.
             b.resize(b.size() - 10);
             write("cut.pvr.ccz", b);
         },
         sprite("cut.pvr.ccz")},
        {"archive without its stream's end", "end.pvr.ccz", AtFirstDraw,
         [&] {
             auto b = encodeCcz(pvr(), false, nullptr);
             b.resize(b.size() - 4); // the zlib checksum
             write("end.pvr.ccz", b);
         },
         sprite("end.pvr.ccz")},
        {"archive with a damaged zlib stream", "zlib.pvr.ccz", AtLoad,
         [&] {
             auto b = encodeCcz(pvr(), false, nullptr);
             // The first 18 bytes stay as written; from there bytes 18, 21, 24 and so on are
             // changed, since XOR with a non-zero value never leaves a byte as it was. The file
             // keeps its length, so a length check alone would not notice.
             for (size_t i = 18; i < b.size(); i += 3) b[i] ^= 0x5a;
             write("zlib.pvr.ccz", b);
         },
         sprite("zlib.pvr.ccz")},
        {"archive with the wrong key", "key.pvr.ccz", AtLoad,
         [&] { write("key.pvr.ccz", encodeCcz(pvr(), true, kOtherKey)); }, sprite("key.pvr.ccz")},
        {"archive holding a damaged image", "inner.pvr.ccz", AtLoad,
         [&] {
             // The image is halved before it is packed, so the archive opens with the right key
             // and the fault is left for the image reader to find.
             auto p = pvr();
             p.resize(p.size() / 2);
             write("inner.pvr.ccz", encodeCcz(p, true, kKey));
         },
         sprite("inner.pvr.ccz")},
        {"frame list cut short", "cut.plist", AtLoad,
         [&] {
             // The texture is whole, so the error can come only from the list.
             writePng("cut_tex.png", rt::solid(8, 8, {255, 0, 0, 255}), 8, 8);
             sheet("cut.plist", "cut_tex.png");
             auto b = read("cut.plist");
             b.resize(b.size() / 2);
             write("cut.plist", b);
         },
         frameSprite("cut.plist")},
        {"frame list with a damaged archive texture", "sheet.pvr.ccz", AtLoad,
         [&] {
             // Loading goes through sheet.plist, but the log has to name the archive that is at
             // fault. Unlike the PNG in the next case, its header cannot be read with the wrong
             // key, so the list fails to load too.
             sheet("sheet.plist", "sheet.pvr.ccz");
             write("sheet.pvr.ccz", encodeCcz(pvr(), true, kOtherKey));
         },
         frameSprite("sheet.plist")},
        {"frame list with a damaged png texture", "sheet2.png", AtFirstDraw,
         [&] {
             // The PNG keeps its header, so the frames load, which is what the true passed to
             // frameSprite expects.
             sheet("sheet2.plist", "sheet2.png");
             writeCutPng("sheet2.png");
         },
         frameSprite("sheet2.plist", true)},
        {"bitmap font without a line height", "bad.fnt", AtLoad,
         [&] { write("bad.fnt", "common lineHeight=0\n"); }, bmLabel("bad.fnt")},
        {"bitmap font that is binary", "bin.fnt", AtLoad,
         [&] { write("bin.fnt", std::string("BMF\x03\x01\x00\xff", 7)); }, bmLabel("bin.fnt")},
        {"bitmap font with a damaged page", "page.png", AtFirstDraw,
         [&] {
             // The font description is good and the page's size can be read, so the label is built
             // and the damage waits for the first draw.
             write("page.fnt", fnt("page.png"));
             writeCutPng("page.png");
         },
         bmLabel("page.fnt")},
        {"truetype font that is not one", "bad.ttf", AtLoad, [&] { write("bad.ttf", std::string(300, 'x')); },
         [] { return RefPtr<Node>(Label::createWithTTF("Play", "bad.ttf", 20)); }},
        {"particle file cut short", "cut_fx.plist", AtLoad,
         [&] {
             particles("cut_fx.plist", "", "");
             auto b = read("cut_fx.plist");
             b.resize(b.size() / 2);
             write("cut_fx.plist", b);
         },
         effect("cut_fx.plist")},
        {"particle file naming a damaged png", "spark.png", AtFirstDraw,
         [&] {
             // The effect itself is sound and loads; only the image it names is cut.
             particles("named_fx.plist", "spark.png", "");
             writeCutPng("spark.png");
         },
         effect("named_fx.plist")},
        {"particle file with damaged embedded image", "embedded_fx.plist", AtLoad,
         [&] {
             // The base64 text is well formed and the damage lies in the bytes it carries. There
             // is no separate image file, so the log must name the particle file.
             particles("embedded_fx.plist", "", base64Encode({0x1f, 0x8b, 8, 0, 1, 2, 3, 4, 5, 6}));
         },
         effect("embedded_fx.plist")},
        {"armature description cut short", "hero.xml", AtLoad,
         [&] {
             // Texture and frame list are good; the XML below stops before its closing tags, so
             // nothing else can explain the failure.
             writePng("hero.png", rt::solid(8, 8, {255, 0, 0, 255}), 8, 8);
             sheet("hero.plist", "hero.png");
             write("hero.xml",
                   "<skeleton><armature name=\"hero\"><movement name=\"run\" frameDuration=\"0.1\">"
                   "<frame sprite=\"f.png\"/>");
         },
         [] {
             EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("hero.png", "hero.plist",
                                                                                  "hero.xml"));
             return RefPtr<Node>(Armature::create("hero"));
         }},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure message from this pass of the loop, including those
        // from inside load().
        SCOPED_TRACE(c.name);
        c.prepare();
        // Reset after prepare(), so that only errors from loading and drawing are counted.
        resetAssetErrors();
        testing::internal::CaptureStderr();
        RefPtr<Node> node = c.load();
        if (node) {
            node->setPosition(32, 32);
            scene_->addChild(node);
            // 30 frames of 16 667 us are about half a second, in which an effect can emit
            // particles and a node can run its updates.
            for (int f = 0; f < 30; ++f) Director::getInstance()->mainLoop(16'667);
        }
        // Drawn while stderr is still captured, so the log covers loading, the frames and the
        // headless draw together.
        size_t triangles = trianglesDrawn();
        std::string log = testing::internal::GetCapturedStderr();
        if (c.at == AtLoad) {
            EXPECT_NE(log.find(c.damaged), std::string::npos) << log;
            EXPECT_GE(assetErrorCount(), 1) << log;
            EXPECT_EQ(triangles, 0u);
        } else {
            // Triangles are not checked here: with the size known from the header, the node may
            // well submit some. What must be missing is an error, as no pixel has been read yet.
            EXPECT_EQ(assetErrorCount(), 0) << log; // headless: never decoded
        }
        // A second capture keeps the first draw's messages apart. The error count is not reset,
        // but it was just found to be 0 for these cases, so an error counted below comes from this
        // draw.
        testing::internal::CaptureStderr();
        int drawn = pixelsDrawn();
        log = testing::internal::GetCapturedStderr();
        if (c.at == AtFirstDraw) {
            EXPECT_NE(log.find(c.damaged), std::string::npos) << log;
            EXPECT_GE(assetErrorCount(), 1) << log; // what --strict-assets counts
        }
        EXPECT_EQ(drawn, 0);
        // The node goes first, then the caches. Without this the next case could find f.png from
        // an earlier sheet and draw a good frame where nothing should appear.
        scene_->removeAllChildren();
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeAll();
    }
}

// The same loading paths on sound files draw, so the test above sees a real "nothing".
TEST_F(DamagedAssetsTest, TheSamePathsDrawGoodFiles) {
    auto good = [this] { writePng("good.png", rt::solid(8, 8, {255, 0, 0, 255}), 8, 8); };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<RefPtr<Node>()> load;
    };
    const Case cases[] = {
        {"png", good, [] { return RefPtr<Node>(Sprite::create("good.png")); }},
        {"protected archive", [&] { write("good.pvr.ccz", encodeCcz(pvr(), true, kKey)); },
         [] { return RefPtr<Node>(Sprite::create("good.pvr.ccz")); }},
        {"frame list",
         [&] {
             // The texture comes from good(), and the list refers to it by name.
             good();
             sheet("good.plist", "good.png");
         },
         [] {
             EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("good.plist"));
             return RefPtr<Node>(Sprite::createWithSpriteFrameName("f.png"));
         }},
        {"bitmap font",
         [&] {
             // the page as large as the font says: offscreen drawing refuses coordinates past the texture
             writePng("page16.png", rt::solid(16, 16, {255, 0, 0, 255}), 16, 16);
             // With a 16x16 page, matching scaleW and scaleH in kFnt, the glyph's 10x10 area lies
             // inside the texture; the 8x8 image of good() would be too small.
             write("good.fnt", fnt("page16.png"));
         },
         [] { return RefPtr<Node>(Label::createWithBMFont("good.fnt", "AAA")); }},
        {"truetype font", [&] { std::filesystem::copy_file(FontCache::SYSTEM_FONT, path("good.ttf")); },
         [] { return RefPtr<Node>(Label::createWithTTF("Play", "good.ttf", 20)); }},
        {"particle file",
         [&] {
             good();
             particles("good_fx.plist", "good.png", "");
         },
         [] { return RefPtr<Node>(ParticleSystem::create("good_fx.plist")); }},
        {"armature",
         [&] {
             good();
             sheet("good_arm.plist", "good.png");
             write("good_arm.xml",
                   "<skeleton><armature name=\"good\"><movement name=\"run\" frameDuration=\"0.1\">"
                   "<frame sprite=\"f.png\"/></movement></armature></skeleton>");
         },
         [] {
             EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("good.png", "good_arm.plist",
                                                                                 "good_arm.xml"));
             auto a = Armature::create("good");
             // run is the only movement in the XML. A null armature skips this and is caught by
             // the ASSERT in the loop.
             if (a) a->getAnimation()->play("run");
             return RefPtr<Node>(a);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        resetAssetErrors();
        RefPtr<Node> node = c.load();
        // A null node would be dereferenced on the next line, so this ends the whole test, and
        // later cases do not run.
        ASSERT_TRUE(node);
        node->setPosition(32, 32);
        scene_->addChild(node);
        for (int f = 0; f < 30; ++f) Director::getInstance()->mainLoop(16'667);
        // The same two measures as in the damage test, now both above zero: its zeros mean that
        // nothing was drawn, not that the measuring is blind.
        EXPECT_GT(trianglesDrawn(), 0u);
        EXPECT_GT(pixelsDrawn(), 0);
        // Checked last, so it covers loading, the frames and both draws.
        EXPECT_EQ(assetErrorCount(), 0);
        scene_->removeAllChildren();
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeAll();
    }
}

} // namespace
