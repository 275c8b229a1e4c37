/*
 * Checks that PNG, PVR and CCZ files come out of the texture cache as premultiplied RGBA, and when
 * their pixels are decoded, dropped, read again or reported as damaged. Tests write their files
 * first, set the archive key if a protected file is involved, then load by name and compare bytes.
 * Asynchronous loads finish inside Director::mainLoop, so those tests run a scene and step the
 * frames by hand. The count of asset errors shows that a failure is reported once.
 */
#include "RenderTestUtil.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/PvrImage.h"
#include <filesystem>
#include <iterator>
#include <tuple>

namespace {

// Used on both sides: encodeCcz protects files with it, and setTextureArchiveKey hands its four
// words to the loader.
const uint32_t kKey[4] = {0xdeadbeef, 0x01234567, 0x89abcdef, 0x0badf00d};

class TextureCacheTest : public rt::AssetDir {};

TEST_F(TextureCacheTest, PngIsLoadedPremultipliedAndCachedByFullPath) {
    writePng("a.png", {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 0, 0, 255, 255}, 2, 2);
    auto* cache = tk::TextureCache::getInstance();
    tk::Texture2D* t = cache->addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getName(), "a.png");
    // Each colour is c * a / 255, rounded: 200, 100, 50 at alpha 128 give 100, 50, 25. The pixel
    // with alpha 0 loses its colour altogether, and opaque pixels are unchanged.
    std::vector<uint8_t> want = {255, 0, 0, 255, 100, 50, 25, 128, 0, 0, 0, 0, 0, 0, 255, 255};
    EXPECT_EQ(t->getPixels(), want);
    EXPECT_EQ(cache->addImage(path("a.png")), t); // same file by its full path
    EXPECT_EQ(cache->getTextureForKey("a.png"), t);
    EXPECT_EQ(cache->textureCount(), 1u);
    // Removal takes the short name too, although the entry is also reachable by full path.
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
}

// Images that do not decode to RGBA themselves (no alpha channel, a palette) are converted; the ones that do
// are taken as they are. Both must give the same premultiplied pixels.
TEST_F(TextureCacheTest, PngsOfEveryLayoutLoadAsPremultipliedRgba) {
    std::vector<uint8_t> rgb = {255, 0, 0, 10, 20, 30, 0, 0, 255, 200, 100, 50};
    // The pitch of 6 is two pixels of three bytes with no padding between rows. The surface
    // borrows rgb, which therefore has to live until the PNG is saved.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), 2, 2, 24, 6, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path("rgb.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    // A single row, so the surface's pitch does not matter when the two palette indices are
    // written below.
    SDL_Surface* pal = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(pal, nullptr);
    const SDL_Color colours[2] = {{0, 255, 0, 255}, {40, 80, 120, 255}};
    SDL_SetPaletteColors(pal->format->palette, colours, 0, 2);
    static_cast<uint8_t*>(pal->pixels)[0] = 0;
    static_cast<uint8_t*>(pal->pixels)[1] = 1;
    ASSERT_EQ(IMG_SavePNG(pal, path("pal.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(pal);

    writePng("rgba.png", {200, 100, 50, 128, 1, 2, 3, 255}, 2, 1);

    // Pixels without an alpha channel count as opaque, so their colours pass through unchanged
    // with 255 added. Only rgba.png has a translucent pixel, whose colours are scaled.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"rgb.png", {255, 0, 0, 255, 10, 20, 30, 255, 0, 0, 255, 255, 200, 100, 50, 255}},
        {"pal.png", {0, 255, 0, 255, 40, 80, 120, 255}},
        {"rgba.png", {100, 50, 25, 128, 1, 2, 3, 255}},
    };
    for (const auto& [file, want] : cases) {
        SCOPED_TRACE(file);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixels(), want);
    }
}

TEST_F(TextureCacheTest, PvrCczPlainAndProtectedLoadThroughTheCodec) {
    // The false flag goes with pixels that still need premultiplying: white at alpha 128 must load
    // as 128, 128, 128, 128.
    tk::PvrImage img{2, 1, false, {255, 255, 255, 128, 0, 0, 255, 255}};
    auto pvr = tk::writePvr(img);
    write("plain.pvr.ccz", tk::encodeCcz(pvr, false, nullptr));
    write("prot.pvr.ccz", tk::encodeCcz(pvr, true, kKey));
    write("raw.pvr", pvr);
    // The key stays set for all three files, so this also shows that an unprotected archive and a
    // bare PVR load while a key is present.
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    std::vector<uint8_t> premul = {128, 128, 128, 128, 0, 0, 255, 255};
    for (const char* f : {"plain.pvr.ccz", "prot.pvr.ccz", "raw.pvr"}) {
        SCOPED_TRACE(f);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(f);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixels(), premul);
    }
    EXPECT_EQ(tk::assetErrorCount(), 0);
}

TEST_F(TextureCacheTest, MissingAndBrokenFilesAreLoggedOnceAndGiveNull) {
    tk::PvrImage img{1, 1, true, {1, 2, 3, 4}};
    const uint32_t otherKey[4] = {1, 2, 3, 4};
    write("wrongkey.pvr.ccz", tk::encodeCcz(tk::writePvr(img), true, otherKey));
    // The eight signature bytes are correct and what follows is not a PNG chunk, so the file
    // starts like a PNG but cannot be read as one. The length 17 includes the literal's closing
    // zero byte.
    write("broken.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    write("empty.png", std::string());
    auto cut = tk::encodeCcz(tk::writePvr(img), false, nullptr);
    // Takes four bytes off the end of the compressed data and leaves the header whole.
    cut.resize(cut.size() - 4);
    write("cut.pvr.ccz", cut);
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    auto* cache = tk::TextureCache::getInstance();
    const char* names[] = {"missing.png", "wrongkey.pvr.ccz", "broken.png", "empty.png"};
    // The second round asks for the same names again; without a memory of failed names the count
    // would reach 8.
    for (int round = 0; round < 2; ++round)
        for (const char* f : names) EXPECT_EQ(cache->addImage(f), nullptr) << f;
    EXPECT_EQ(tk::assetErrorCount(), 4); // once per name, not per attempt
    EXPECT_EQ(cache->textureCount(), 0u);

    // only the stream's end is missing: the header reads, the damage shows when the pixels are decoded
    tk::Texture2D* t = cache->addImage("cut.pvr.ccz");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tk::assetErrorCount(), 4);
    // Reading twice adds one error, from 4 to 5: a failed decode is not reported again by the next
    // reader.
    for (int round = 0; round < 2; ++round) EXPECT_TRUE(t->getPixels().empty());
    EXPECT_EQ(tk::assetErrorCount(), 5);
}

// Loading reads sizes from the headers; the pixels are decoded by their first reader, the same bytes as
// decoding at once gives.
TEST_F(TextureCacheTest, PixelsWaitForTheirFirstReaderAndMatchTheDecoder) {
    writePng("a.png",
             {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 0, 0, 255, 255, 1, 2, 3, 4, 9, 9, 9, 9}, 3,
             2);
    std::vector<uint8_t> rgba(5 * 3 * 4);
    // The factor 37 is odd, so all 60 bytes differ and pixels read from a wrong offset cannot
    // match by chance.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37);
    // metadata between header and pixels, as packers write it
    auto pvr = tk::writePvr(tk::PvrImage{5, 3, false, rgba});
    // In a PVR version 3 header the metadata length sits at offset 48 and the header ends at 52.
    // The length has to agree with the eight bytes inserted next, which move the pixels to offset
    // 60; a reader that ignored it would take the filler for pixels.
    pvr[48] = 8;
    pvr.insert(pvr.begin() + 52, 8, 0x7f);
    write("plain.pvr.ccz", tk::encodeCcz(pvr, false, nullptr));
    write("prot.pvr.ccz", tk::encodeCcz(pvr, true, kKey));
    write("raw.pvr", pvr);
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    auto* d = tk::Director::getInstance();
    d->runWithScene(tk::Scene::create());
    tk::Texture2D* async = nullptr;
    tk::TextureCache::getInstance()->addImageAsync("prot.pvr.ccz", [&](tk::Texture2D* t) { async = t; });
    // Two steps are needed: a request made between frames is completed in the second one.
    d->mainLoop(16667);
    d->mainLoop(16667);
    ASSERT_NE(async, nullptr);
    const std::tuple<const char*, int, int> cases[] = {
        {"a.png", 3, 2}, {"plain.pvr.ccz", 5, 3}, {"prot.pvr.ccz", 5, 3}, {"raw.pvr", 5, 3}};
    for (const auto& [file, w, h] : cases) {
        SCOPED_TRACE(file);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), w);
        EXPECT_EQ(t->getPixelsHigh(), h);
        // Has to come before getPixels, which decodes. For prot.pvr.ccz it also shows that
        // finishing an asynchronous load does not decode the pixels.
        EXPECT_FALSE(t->pixelsDecoded());
        std::ifstream in(path(file), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string err;
        // Decodes the file's bytes directly, without the cache, to give a reference for the
        // deferred path.
        auto want = tk::TextureCache::decodeImage(bytes, err);
        ASSERT_TRUE(want) << err;
        EXPECT_EQ(t->getPixels(), want->rgba);
        EXPECT_TRUE(t->pixelsDecoded());
    }
    // Both ways of loading share one cache entry, so the pointer is the same.
    EXPECT_EQ(tk::TextureCache::getInstance()->addImage("prot.pvr.ccz"), async);
    EXPECT_EQ(tk::assetErrorCount(), 0);
}

// A texture keeps no copy of its file: pixels dropped after an upload come from the file read again, and a
// file gone by then is reported once and leaves the texture empty, not the run stopped.
TEST_F(TextureCacheTest, DroppedPixelsAreDecodedAgainFromTheFile) {
    const std::vector<uint8_t> png = {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 0, 0, 255, 255};
    writePng("a.png", png, 2, 2);
    std::vector<uint8_t> rgba(4 * 3 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 29 + 3);
    const auto pvr = tk::writePvr(tk::PvrImage{4, 3, false, rgba});
    write("sheet.pvr.ccz", tk::encodeCcz(pvr, false, nullptr));
    write("raw.pvr", pvr);
    for (const char* file : {"a.png", "sheet.pvr.ccz", "raw.pvr"}) {
        SCOPED_TRACE(file);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(t, nullptr);
        // Kept as a copy, because releasePixels drops the texture's own pixels.
        const std::vector<uint8_t> first = t->getPixels();
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(t->releasePixels());
        EXPECT_EQ(t->getPixels(), first); // read from the file again
        ASSERT_TRUE(t->releasePixels());
        // Removed only after the pixels were dropped a second time, so the next read has nothing
        // left to fall back on.
        std::filesystem::remove(path(file));
        // Taken anew for each file, since the counter keeps growing through the loop.
        const int errors = tk::assetErrorCount();
        EXPECT_TRUE(t->getPixels().empty());
        EXPECT_TRUE(t->getPixels().empty());
        EXPECT_EQ(tk::assetErrorCount(), errors + 1);
    }
}

TEST_F(TextureCacheTest, AsyncLoadCompletesAtAFixedFrameOnTheMainThread) {
    writePng("a.png", rt::solid(4, 4, {0, 255, 0, 255}), 4, 4);
    writePng("b.png", rt::solid(2, 2, {0, 0, 255, 255}), 2, 2);
    auto* d = tk::Director::getInstance();
    d->runWithScene(tk::Scene::create());
    d->mainLoop(16667);
    std::vector<std::pair<std::string, uint64_t>> done;
    auto* cache = tk::TextureCache::getInstance();
    auto record = [&](const char* name) {
        // The name is captured by value because record's parameter is gone when the callback runs;
        // done and d are locals of the test and outlive it.
        return [&, name](tk::Texture2D* t) {
            done.emplace_back(t ? t->getName() : std::string("null:") + name, d->getTotalFrames());
        };
    };
    // between frames, as a touch would: the frame in progress at the request is the next one
    uint64_t requestFrame = d->getTotalFrames();
    cache->addImageAsync("a.png", record("a"));
    cache->addImageAsync("missing.png", record("missing"));
    cache->addImageAsync("b.png", record("b"));
    cache->addImageAsync("a.png", record("a again"));
    EXPECT_TRUE(done.empty()); // never inside the request
    d->mainLoop(16667);
    EXPECT_TRUE(done.empty());
    d->mainLoop(16667);
    ASSERT_EQ(done.size(), 4u);
    // in request order, all in the same frame, whatever the worker timing
    EXPECT_EQ(done[0].first, "a.png");
    EXPECT_EQ(done[1].first, "null:missing");
    EXPECT_EQ(done[2].first, "b.png");
    EXPECT_EQ(done[3].first, "a.png");
    // If the count is 5 at the request, the first step makes no callback and the second makes all
    // four with the count at 6.
    for (auto& x : done) EXPECT_EQ(x.second, requestFrame + 1);
    EXPECT_EQ(cache->pendingAsyncCount(), 0u);
    // The two requests for a.png share one texture, and the missing file adds none.
    EXPECT_EQ(cache->textureCount(), 2u);
    EXPECT_EQ(tk::assetErrorCount(), 1);

    // from inside a frame step (here a completion): the very next frame
    done.clear();
    // Both files are already cached, yet completion still waits for a frame. The outer callback
    // runs in the second step below and makes its request there, so the chained one is due in the
    // third.
    cache->addImageAsync("b.png", [&](tk::Texture2D*) { cache->addImageAsync("a.png", record("chained")); });
    d->mainLoop(16667);
    d->mainLoop(16667);
    // Read after the second step, this is the count the third step runs with, which the chained
    // callback has to record.
    uint64_t chainedAt = d->getTotalFrames();
    EXPECT_TRUE(done.empty());
    d->mainLoop(16667);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(std::string("a.png"), chainedAt));
}

TEST_F(TextureCacheTest, ResetDropsPendingLoadsWithoutCallingBack) {
    writePng("a.png", rt::solid(4, 4, {0, 255, 0, 255}), 4, 4);
    bool called = false;
    tk::TextureCache::getInstance()->addImageAsync("a.png", [&](tk::Texture2D*) { called = true; });
    // The request is still pending here, as no frame has run since it was made.
    tk::Director::reset();
    EXPECT_EQ(tk::TextureCache::getInstance()->pendingAsyncCount(), 0u);
    auto* d = tk::Director::getInstance();
    d->runWithScene(tk::Scene::create());
    // Two steps are as long as a completion takes, so a request that survived the reset would have
    // called back by now.
    d->mainLoop(16667);
    d->mainLoop(16667);
    EXPECT_FALSE(called);
}

} // namespace
