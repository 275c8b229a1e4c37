/*
 * Checks how numbered sprite sheets are loaded once and remembered, and how the file names of an
 * armature are put together. Sheets are written to the fixture's scratch folder as a real plist
 * and a packed texture, so loading runs through the actual file readers. What was loaded shows in
 * two places that must agree: the load flags of ImageControl and the engine's sprite frame cache.
 * Several tests change one of the two to see how the other follows.
 */
#include "framework/ImageControl.h"
#include "AssetDirFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/PvrImage.h"

namespace {

class ImageControlTest : public AssetDirFixture {
protected:
    void SetUp() override {
        AssetDirFixture::SetUp();
        // The flags are static and would otherwise carry over from one test to the next.
        ImageControl::resetLoadFlags();
    }
    // A one-frame sheet under the base name of sheet `id`.
    void writeSheet(int id, const std::string& frame) {
        std::string base = ImageControl::sheetBase(id);
        // Describes one 4 by 4 frame at the origin, which covers the whole texture written below.
        write(base + ".plist", "<plist version=\"1.0\"><dict><key>frames</key><dict><key>" + frame +
                                   "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>"
                                   "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>"
                                   "</dict></plist>");
        tk::PvrImage img;
        img.width = img.height = 4;
        // 4 by 4 pixels of four bytes each make 64 bytes, all of them white and opaque.
        img.rgba.assign(64, 255);
        auto ccz = tk::encodeCcz(tk::writePvr(img), false, nullptr);
        // Both files need the same base name, as the loader gets only the sheet's number.
        write(base + ".pvr.ccz", std::string(ccz.begin(), ccz.end()));
    }
};

TEST_F(ImageControlTest, TableHasEveryNumberedSheet) {
    struct Case {
        int id;
        const char* base;
    };
    // Samples from the table, with its first and last numbers, 0 and 46. The numbers just outside,
    // -1 and 47, must give an empty name.
    const Case cases[] = {{0, "pvr/welcome"},
                          {9, "pvr/level_btn"},
                          {16, "pvr/game_smoke"},
                          {30, "pvr/xyzp"},
                          {34, "pvr/ddlv"},
                          {35, "pvr/public"},
                          {46, "pvr/hd_wsj"},
                          {-1, ""},
                          {47, ""}};
    for (const Case& c : cases) EXPECT_EQ(ImageControl::sheetBase(c.id), c.base) << c.id;
    for (int id = 0; id < ImageControl::kSheetCount; ++id) {
        EXPECT_FALSE(ImageControl::bImageLoadFlag[size_t(id)]) << id;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // name begins with the folder.
        EXPECT_EQ(ImageControl::sheetBase(id).rfind("pvr/", 0), 0u) << id;
    }
}

TEST_F(ImageControlTest, ASheetLoadedTwiceLoadsOnce) {
    writeSheet(34, "btn_level_cash.png");
    auto* cache = tk::SpriteFrameCache::getInstance();
    ASSERT_TRUE(ImageControl::initImageResourse(34));
    EXPECT_TRUE(ImageControl::isImageLoaded(34));
    ASSERT_TRUE(cache->getSpriteFrameByName("btn_level_cash.png"));
    // Were the second call to read the sheet again, the frame would come back.
    cache->removeSpriteFrameByName("btn_level_cash.png");
    // Still reports success, because the sheet counts as loaded, but the frame removed above stays
    // missing: the file wasn't read again.
    EXPECT_TRUE(ImageControl::initImageResourse(34));
    EXPECT_EQ(cache->getSpriteFrameByName("btn_level_cash.png"), nullptr);
    EXPECT_FALSE(ImageControl::isImageLoaded(35));
}

TEST_F(ImageControlTest, MissingSheetOrUnknownNumberStaysUnloaded) {
    // The number is valid but its files don't exist yet. The failure must not set the flag, or the
    // later call below would skip the loading.
    EXPECT_FALSE(ImageControl::initImageResourse(12));
    EXPECT_FALSE(ImageControl::isImageLoaded(12));
    EXPECT_FALSE(ImageControl::initImageResourse(-1));
    EXPECT_FALSE(ImageControl::initImageResourse(47));
    // Once the file is there a later call loads it.
    writeSheet(12, "guest_01_01.png");
    EXPECT_TRUE(ImageControl::initImageResourse(12));
    EXPECT_TRUE(tk::SpriteFrameCache::getInstance()->getSpriteFrameByName("guest_01_01.png"));
}

TEST_F(ImageControlTest, ArmatureFilesTakeTheNameAndTheGivenOrDefaultConfig) {
    struct Case {
        const char *name, *config, *image, *plist, *xml;
    };
    const Case cases[] = {
        {"skeleton/cat", "", "skeleton/cat.png", "skeleton/cat.plist", "skeleton/cat.xml"},
        {"skeleton/cat", "skeleton/cat_idle.xml", "skeleton/cat.png", "skeleton/cat.plist",
         "skeleton/cat_idle.xml"},
    };
    // Image and plist follow from the name alone. The config file does so only when none is given;
    // a given one is taken as it is.
    for (const Case& c : cases) {
        auto f = ImageControl::armatureFiles(c.name, c.config);
        EXPECT_EQ(f.image, c.image);
        EXPECT_EQ(f.plist, c.plist);
        EXPECT_EQ(f.config, c.xml);
    }
    EXPECT_FALSE(
        ImageControl::addArmatureFileInfoControl("skeleton/missing", "")); // logged, nothing registered
}

TEST_F(ImageControlTest, DirectorResetForgetsLoadedSheets) {
    writeSheet(0, "welcome_bg.png");
    ASSERT_TRUE(ImageControl::initImageResourse(0));
    tk::Director::reset(); // empties the frame cache
    // The flag must fall together with the cache. If it stayed set, the next call would skip the
    // loading and leave the sheet's frames missing.
    EXPECT_FALSE(ImageControl::isImageLoaded(0));
    ASSERT_TRUE(ImageControl::initImageResourse(0));
    EXPECT_TRUE(tk::SpriteFrameCache::getInstance()->getSpriteFrameByName("welcome_bg.png"));
}

} // namespace
