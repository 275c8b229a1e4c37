/*
 * Checks how sprite sheet plists turn into cached frames: the keys each format uses, which texture
 * is chosen, and what happens to damaged lists and extreme numbers. The fixture tests write a PNG
 * and one or more plists, load them through addSpriteFramesWithFile and look the frames up by
 * name. The table-driven tests capture stderr around each load and search it for a word that
 * identifies the reason. The string parsers are also called directly, without files or the
 * fixture.
 */
#include "RenderTestUtil.h"

namespace {

class SpriteFrameCacheTest : public rt::AssetDir {
protected:
    // Puts the two XML fragments into a plist skeleton. They go in unescaped: framesXml is a run
    // of key and dict pairs, one per frame, and meta is the inside of the metadata dict.
    void sheet(const std::string& name, const std::string& framesXml, const std::string& meta) {
        write(name, "<plist version=\"1.0\"><dict><key>frames</key><dict>" + framesXml +
                        "</dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>");
    }
};

TEST_F(SpriteFrameCacheTest, ReadsFormatTwoAndThreeWithTheirTexture) {
    writePng("sub/pack.png", rt::solid(64, 32, {255, 255, 255, 255}), 64, 32);
    // The texture name is given relative to the plist's own folder, so pack.png is found as
    // sub/pack.png. The frame is rotated: its rect keeps the upright 10 x 20 size, but it covers
    // 20 x 10 pixels of the texture, reaching x 22 and y 14 inside 64 x 32.
    sheet("sub/a.plist",
          "<key>a.png</key><dict><key>frame</key><string>{{2,4},{10,20}}</string><key>offset</"
          "key><string>{1,-2}</string>"
          "<key>rotated</key><true/><key>sourceColorRect</key><string>{{3,0},{10,20}}</string>"
          "<key>sourceSize</key><string>{16,24}</string></dict>",
          "<key>format</key><integer>2</integer><key>textureFileName</key><string>pack.png</string>");
    // Format 3 carries the same facts under other keys, plus aliases. Both texture keys are
    // present and realTextureFileName has to win; wrong.png is never written, so choosing it could
    // not give the shared texture expected below.
    sheet("sub/b.plist",
          "<key>b.png</key><dict><key>textureRect</key><string>{{30,1},{8,6}}</string><key>spriteOffset</key>"
          "<string>{0,1}</string><key>textureRotated</key><false/><key>spriteSourceSize</"
          "key><string>{10,10}</string>"
          "<key>spriteSize</key><string>{8,6}</string><key>aliases</key><array><string>b-alias</string></"
          "array></dict>",
          "<key>format</key><integer>3</integer><key>realTextureFileName</key><string>pack.png</string>"
          "<key>textureFileName</key><string>wrong.png</string>");
    auto* c = tk::SpriteFrameCache::getInstance();
    ASSERT_TRUE(c->addSpriteFramesWithFile("sub/a.plist"));
    ASSERT_TRUE(c->addSpriteFramesWithFile("sub/b.plist"));
    EXPECT_TRUE(c->isLoaded("sub/a.plist"));
    auto* a = c->getSpriteFrameByName("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getRect(), tk::Rect(2, 4, 10, 20));
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOffset(), tk::Vec2(1, -2));
    EXPECT_EQ(a->getOriginalSize(), tk::Size(16, 24));
    EXPECT_EQ(a->getTexture()->getName(), "sub/pack.png");
    auto* b = c->getSpriteFrameByName("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getRect(), tk::Rect(30, 1, 8, 6));
    EXPECT_EQ(b->getOffset(), tk::Vec2(0, 1));
    EXPECT_EQ(b->getOriginalSize(), tk::Size(10, 10));
    // An alias leads to the very same frame object, not to an equal copy.
    EXPECT_EQ(c->getSpriteFrameByName("b-alias"), b);
    EXPECT_EQ(b->getTexture(), a->getTexture()); // one texture for both lists
    EXPECT_EQ(tk::assetErrorCount(), 0);
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToThePlistNameAndCanBeGiven) {
    writePng("s.png", rt::solid(8, 8, {255, 0, 0, 255}), 8, 8);
    writePng("other.png", rt::solid(8, 8, {0, 255, 0, 255}), 8, 8);
    // With no texture named in the metadata, the plist's own name decides: s.plist leads to s.png.
    sheet("s.plist", "<key>x</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>",
          "<key>format</key><integer>2</integer>");
    sheet("t.plist", "<key>y</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>",
          "<key>format</key><integer>2</integer>");
    auto* c = tk::SpriteFrameCache::getInstance();
    ASSERT_TRUE(c->addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(c->getSpriteFrameByName("x")->getTexture()->getName(), "s.png");
    // There is no t.png, so this load depends on the texture passed as the second argument.
    ASSERT_TRUE(c->addSpriteFramesWithFile("t.plist", "other.png"));
    EXPECT_EQ(c->getSpriteFrameByName("y")->getTexture()->getName(), "other.png");
    // Without a sourceSize the original size falls back to the size of the rect.
    EXPECT_EQ(c->getSpriteFrameByName("y")->getOriginalSize(), tk::Size(4, 4));
}

TEST_F(SpriteFrameCacheTest, DamagedListsAreLoggedAndAddNothing) {
    writePng("p.png", rt::solid(16, 16, {255, 255, 255, 255}), 16, 16);
    const std::string meta =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>p.png</string>";
    // Valid by itself and part of every case, so looking up "ok" afterwards shows whether a
    // refused list left some of its frames behind.
    const std::string good = "<key>ok</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    // The rects are judged against the 16 x 16 texture. {{10,10},{8,4}} reaches x 18 and is
    // outside. {{10,0},{4,8}} would fit upright, reaching x 14 and y 8, but rotated it covers 8 x
    // 4 and also reaches x 18.
    struct Case {
        const char* name;
        std::string frames, meta;
        // Text that must occur somewhere in the captured log; the rest of the message is free to
        // change.
        const char* reason;
    } cases[] = {
        {"missing rect", good + "<key>bad</key><dict><key>offset</key><string>{0,0}</string></dict>", meta,
         "frame"},
        {"malformed rect", good + "<key>bad</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>",
         meta, "frame"},
        {"outside the texture",
         good + "<key>bad</key><dict><key>frame</key><string>{{10,10},{8,4}}</string></dict>", meta,
         "outside"},
        {"rotated outside",
         good + "<key>bad</key><dict><key>frame</key><string>{{10,0},{4,8}}</string><key>rotated</key><true/"
                "></dict>",
         meta, "outside"},
        {"unknown format", good,
         "<key>format</key><integer>7</integer><key>textureFileName</key><string>p.png</string>", "format"},
        {"missing texture", good,
         "<key>format</key><integer>2</integer><key>textureFileName</key><string>none.png</string>",
         "none.png"},
    };
    auto* c = tk::SpriteFrameCache::getInstance();
    int n = 0;
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string file = "case" + std::to_string(n++) + ".plist";
        sheet(file, k.frames, k.meta);
        // Every capture has to be ended by GetCapturedStderr before the next one starts, so no
        // return or continue may come between the two.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c->addSpriteFramesWithFile(file));
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(k.reason), std::string::npos) << log;
        EXPECT_FALSE(c->isLoaded(file));
        EXPECT_EQ(c->getSpriteFrameByName("ok"), nullptr); // all or nothing
    }
    // Three failures before any frame is looked at: tags left unclosed, well-formed XML without a
    // frames dict, and a file that was never written.
    write("notxml.plist", "<plist><dict>");
    write("noframes.plist", "<plist version=\"1.0\"><dict><key>x</key><integer>1</integer></dict></plist>");
    for (const char* f : {"notxml.plist", "noframes.plist", "absent.plist"})
        EXPECT_FALSE(c->addSpriteFramesWithFile(f)) << f;
    // The cache is not cleared between cases, so zero here covers all the loads above together.
    EXPECT_EQ(c->frameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, FrameNumbersOutOfRangeAreRefusedOrClampedByName) {
    writePng("p.png", rt::solid(16, 16, {255, 255, 255, 255}), 16, 16);
    const std::string v2 =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>p.png</string>";
    // Format 0 gives each number its own real element, where format 2 packs them into brace
    // strings. The two paths treat bad numbers differently, so both are tested.
    const std::string v0 =
        "<key>format</key><integer>0</integer><key>textureFileName</key><string>p.png</string>";
    // Builds a valid 4 x 4 frame at the origin and appends one more key, so whatever is logged
    // comes from that key.
    auto v0frame = [](const std::string& extra) {
        return "<key>f</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>width</"
               "key><real>4</"
               "real><key>height</key><real>4</real>" +
               extra + "</dict>";
    };
    // Numbers that cannot be used for the rect refuse the whole list, and so does a sourceSize
    // string holding 1e300. Other values are replaced and the list still loads: a source width of
    // -8 becomes 0, a format 0 offset of 1e300 becomes 65536, and a NaN original height becomes 0.
    // The value 1e39 is refused because a float ends near 3.4e38.
    struct Case {
        const char* name;
        std::string frames, meta;
        bool loads;
        // Needed in both outcomes: a list that loads with a replaced value must still name the key
        // in the log.
        const char* logged;
        tk::Size original; // when it loads
        tk::Vec2 offset;
    } cases[] = {
        {"rect past float",
         "<key>f</key><dict><key>frame</key><string>{{0,0},{1e39,4}}</string></dict>",
         v2,
         false,
         "frame",
         {},
         {}},
        {"rect of NaN",
         "<key>f</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>",
         v2,
         false,
         "frame",
         {},
         {}},
        {"huge source size",
         "<key>f</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</"
         "key><string>{1e300,4}</"
         "string></dict>",
         v2,
         false,
         "sourceSize",
         {},
         {}},
        {"negative source size",
         "<key>f</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</"
         "key><string>{-8,4}</"
         "string></dict>",
         v2,
         true,
         "sourceSize width",
         {0, 4},
         {0, 0}},
        {"v0 huge x",
         "<key>f</key><dict><key>x</key><real>1e300</real><key>y</key><real>0</real><key>width</"
         "key><real>4</real><key>height</key><real>4</real></dict>",
         v0,
         false,
         "outside",
         {},
         {}},
        {"v0 huge offset",
         v0frame("<key>offsetX</key><real>1e300</real>"),
         v0,
         true,
         "offsetX",
         {4, 4},
         {65536, 0}},
        {"v0 NaN original",
         v0frame("<key>originalHeight</key><real>nan</real>"),
         v0,
         true,
         "originalHeight",
         {4, 0},
         {0, 0}},
    };
    auto* c = tk::SpriteFrameCache::getInstance();
    int n = 0;
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case calls its frame "f", so one left from the case before would be found in place
        // of a refused one.
        c->removeAll();
        std::string file = "range" + std::to_string(n++) + ".plist";
        sheet(file, k.frames, k.meta);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c->addSpriteFramesWithFile(file), k.loads);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(k.logged), std::string::npos) << log;
        tk::SpriteFrame* f = c->getSpriteFrameByName("f");
        // Stops the test when a frame that should have loaded is absent, before it is dereferenced
        // below.
        ASSERT_EQ(f != nullptr, k.loads);
        // A refused list has no frame to compare; its original and offset entries are only
        // placeholders.
        if (!f) continue;
        EXPECT_EQ(f->getOriginalSize(), k.original);
        EXPECT_EQ(f->getOffset(), k.offset);
    }
}

TEST(SpriteFrameStrings, ParseRectsAndPoints) {
    EXPECT_EQ(tk::parseRectString("{{1,2},{3,4}}"), tk::Rect(1, 2, 3, 4));
    // Spaces around numbers and between the pairs are accepted.
    EXPECT_EQ(tk::parseRectString("{{-1.5, 2}, {3 ,4}}"), tk::Rect(-1.5f, 2, 3, 4));
    EXPECT_EQ(tk::parsePointString("{7,-8}"), tk::Vec2(7, -8));
    // Bad text gives a result that tests false, so it cannot be confused with a rect of zeros. The
    // list covers a point in place of a rect, a missing brace, a surplus number, letters,
    // infinity, NaN and 1e40, which no float can hold.
    for (const char* bad : {"", "{1,2}", "{{1,2},{3,4}", "{{1,2},{3,4,5}}", "{{a,2},{3,4}}",
                            "{{inf,2},{3,4}}", "{{1,2},{3,1e40}}", "{{1,nan},{3,4}}"})
        EXPECT_FALSE(tk::parseRectString(bad)) << bad;
    EXPECT_FALSE(tk::parsePointString("{1}"));
}

} // namespace
