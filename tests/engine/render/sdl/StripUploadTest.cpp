#include "../RenderTestUtil.h"
#include "SoftwareCanvas.h"
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/PvrImage.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include <memory>

namespace {

const uint32_t kKey[4] = {0x01020304, 0x05060708, 0x090a0b0c, 0x0d0e0f10};
constexpr int kW = 70, kH = 150; // more rows than a strip, not a multiple of one

// Straight alpha of every kind: clear, opaque and in between, in colours that differ row by row.
std::vector<uint8_t> page() {
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(size_t(y) * kW + size_t(x)) * 4];
            p[0] = uint8_t(x * 3 + y), p[1] = uint8_t(y * 5), p[2] = uint8_t(x ^ y);
            p[3] = uint8_t((x + y) % 5 == 0 ? 0 : (x * 7 + y * 3) % 7 == 0 ? 255 : (x * 11 + y * 13));
        }
    return px;
}

class StripUploadTest : public rt::AssetDir {
protected:
    void SetUp() override {
        rt::AssetDir::SetUp();
        tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW + 4, kH + 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        backend_ = std::make_unique<tk::SdlRenderBackend>(sdl_);
        backend_->setView({0, 0}, 1, kH + 4);
    }
    void TearDown() override {
        tk::TextureCache::getInstance()->removeAllTextures(); // before the backend holding their uploads
        backend_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        rt::AssetDir::TearDown();
    }
    // The texture drawn whole at (2, 2) over grey; the surface's pixels.
    std::vector<uint8_t> draw(tk::Texture2D* t, tk::BlendMode mode) {
        const tk::Color4B c{255, 255, 255, 255};
        tk::Vertex q[4] = {{{2, 2}, c, {0, 1}},
                           {{2 + float(kW), 2}, c, {1, 1}},
                           {{2, 2 + float(kH)}, c, {0, 0}},
                           {{2 + float(kW), 2 + float(kH)}, c, {1, 0}}};
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        backend_->beginFrame({90, 90, 90, 255});
        backend_->drawBatch(t, mode, q, 4, idx, 6);
        backend_->endFrame();
        auto* p = static_cast<const uint8_t*>(surface_->pixels);
        return std::vector<uint8_t>(p, p + size_t(surface_->pitch) * size_t(surface_->h));
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<tk::SdlRenderBackend> backend_;
};

} // namespace

// A sheet's page goes up in strips as it inflates, never decoded whole, and draws exactly what the
// whole decode of the same file draws, in every blend mode, plain or protected, with metadata or not.
TEST_F(StripUploadTest, StripsDrawWhatTheWholeDecodeDraws) {
    auto pvr = tk::writePvr(tk::PvrImage{kW, kH, false, page()});
    auto withMeta = pvr;
    withMeta[48] = 12;
    withMeta.insert(withMeta.begin() + 52, 12, 0x41);
    auto premultiplied = tk::PvrImage{kW, kH, true, page()};
    tk::premultiplyAlpha(premultiplied.rgba);
    write("plain.pvr.ccz", tk::encodeCcz(pvr, false, nullptr));
    write("prot.pvr.ccz", tk::encodeCcz(pvr, true, kKey));
    write("meta.pvr.ccz", tk::encodeCcz(withMeta, true, kKey));
    write("premul.pvr.ccz", tk::encodeCcz(tk::writePvr(premultiplied), false, nullptr));
    for (const char* file : {"plain.pvr.ccz", "prot.pvr.ccz", "meta.pvr.ccz", "premul.pvr.ccz"}) {
        SCOPED_TRACE(file);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->readsInStrips());
        std::ifstream in(path(file), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string err;
        auto whole = tk::TextureCache::decodeImage(bytes, err);
        ASSERT_TRUE(whole) << err;
        auto reference = tk::Texture2D::createWithPixels(whole->rgba, kW, kH, true, "reference");
        for (auto mode :
             {tk::BlendMode::Premultiplied, tk::BlendMode::NonPremultiplied, tk::BlendMode::Additive})
            EXPECT_EQ(draw(t, mode), draw(reference, mode)) << int(mode);
        EXPECT_FALSE(t->pixelsDecoded()) << "the page was decoded whole";
        // a reader that wants the pixels still gets them whole, the same
        EXPECT_EQ(t->getPixels(), whole->rgba);
    }
    EXPECT_EQ(tk::assetErrorCount(), 0);
}

// Damage past a header that reads shows while the strips go up: the texture draws nothing, no part of
// it stays on the GPU, and the reason is logged once under its name.
TEST_F(StripUploadTest, DamagedPagesDrawNothingAndAreReportedOnce) {
    auto good = tk::encodeCcz(tk::writePvr(tk::PvrImage{kW, kH, false, page()}), false, nullptr);
    auto cut = good;
    cut.resize(good.size() * 2 / 3);
    auto flipped = good;
    for (size_t i = good.size() / 2; i < good.size() / 2 + 24; ++i) flipped[i] ^= 0xa5;
    auto prot = tk::encodeCcz(tk::writePvr(tk::PvrImage{kW, kH, false, page()}), true, kKey);
    prot[prot.size() / 2] ^= 1;
    write("cut.pvr.ccz", cut);
    write("flipped.pvr.ccz", flipped);
    write("prot.pvr.ccz", prot);
    auto blank =
        tk::Texture2D::createWithPixels(std::vector<uint8_t>(size_t(kW) * kH * 4, 0), kW, kH, true, "b");
    const std::vector<uint8_t> nothing = draw(blank, tk::BlendMode::Premultiplied);
    const size_t blankBytes = backend_->uploadedBytes();
    int errors = 0;
    for (const char* file : {"cut.pvr.ccz", "flipped.pvr.ccz", "prot.pvr.ccz"}) {
        SCOPED_TRACE(file);
        tk::Texture2D* t = tk::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(t, nullptr) << "the header reads";
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(draw(t, tk::BlendMode::Premultiplied), nothing) << round;
        EXPECT_EQ(tk::assetErrorCount(), ++errors);
        EXPECT_EQ(backend_->uploadedBytes(), blankBytes);
        EXPECT_TRUE(t->getPixels().empty());
    }
}

namespace {

constexpr int kBandW = 32, kBandH = 512; // eight strips of rows

// Opaque and translucent pixels, a different colour in every row.
std::vector<uint8_t> tallPage() {
    std::vector<uint8_t> px(size_t(kBandW) * kBandH * 4);
    for (int y = 0; y < kBandH; ++y)
        for (int x = 0; x < kBandW; ++x) {
            uint8_t* p = &px[(size_t(y) * kBandW + size_t(x)) * 4];
            p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y);
            p[3] = uint8_t(x % 3 == 0 ? 255 : 128 + y % 100);
        }
    return px;
}

// A canvas holding whole uploads or bands of them.
struct BandCanvas : rt::SoftwareCanvas {
    using rt::SoftwareCanvas::SoftwareCanvas;
    // One frame drawing the rows [from, to) of the texture, one batch each, side by side; the pixels.
    std::vector<uint8_t> frame(tk::Texture2D* t, tk::BlendMode mode, std::vector<std::pair<int, int>> rows) {
        backend->beginFrame({40, 50, 60, 255});
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        const tk::Color4B c{255, 255, 255, 255};
        float x = 0;
        for (auto [from, to] : rows) {
            const float v0 = float(from) / kBandH, v1 = float(to) / kBandH, h = float(to - from);
            tk::Vertex q[4] = {{{x, 0}, c, {0, v1}},
                               {{x + kBandW, 0}, c, {1, v1}},
                               {{x, h}, c, {0, v0}},
                               {{x + kBandW, h}, c, {1, v0}}};
            backend->drawBatch(t, mode, q, 4, idx, 6);
            x += kBandW;
        }
        backend->endFrame();
        return pixels();
    }
};

} // namespace

// An upload holds only the strips of rows its draws touch (with the row each side that linear filtering
// reads), grows to the rows a later draw needs, and holds the texture whole once one frame draws past the
// band it made, and is remade to the rows the next scene draws when they are half of it or less; every
// frame draws the same pixels as the whole upload. Pages in strips and images held whole alike.
TEST_F(StripUploadTest, UploadsHoldTheBandOfRowsDrawn) {
    write("tall.pvr.ccz",
          tk::encodeCcz(tk::writePvr(tk::PvrImage{kBandW, kBandH, false, tallPage()}), false, nullptr));
    auto premultiplied = tallPage();
    tk::premultiplyAlpha(premultiplied);
    using Rows = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<Rows> frames;
        int heldRows;           // after the last frame
        bool nextScene = false; // the frames after the first draw another scene, for two seconds each
    } cases[] = {
        {"inside one strip", {{{70, 100}}}, 64},
        {"on a strip's edges: the rows each side too", {{{64, 128}}}, 192},
        {"the last rows", {{{486, 512}}}, 64},
        {"a later frame reaching further grows the band", {{{130, 150}}, {{70, 100}}}, 128},
        {"drawn within the band: kept", {{{130, 190}}, {{140, 150}}, {{129, 191}}}, 64},
        {"grown twice: to the rows drawn", {{{10, 20}}, {{70, 80}}, {{130, 140}}}, 192},
        {"a third time: by as much again", {{{10, 20}}, {{70, 80}}, {{130, 140}}, {{200, 210}}}, 384},
        {"and upwards", {{{470, 480}}, {{420, 430}}, {{370, 380}}, {{300, 310}}}, 384},
        {"past the band in the frame that made it: whole", {{{130, 150}, {10, 20}}, {{130, 150}}}, 512},
        {"seen whole, then a strip of it on the next screen: remade to it",
         {{{0, 512}}, {{130, 190}}},
         64,
         true},
        {"and more than half of it: kept", {{{0, 512}}, {{100, 400}}}, 512, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            SCOPED_TRACE(fromFile ? "strips" : "whole");
            for (auto mode : {tk::BlendMode::Premultiplied, tk::BlendMode::NonPremultiplied}) {
                SCOPED_TRACE(int(mode));
                tk::TextureCache::getInstance()->removeAllTextures();
                tk::RefPtr<tk::Texture2D> t =
                    fromFile
                        ? tk::RefPtr<tk::Texture2D>(tk::TextureCache::getInstance()->addImage("tall.pvr.ccz"))
                        : tk::Texture2D::createWithPixels(premultiplied, kBandW, kBandH, true, "tall");
                ASSERT_NE(t, nullptr);
                ASSERT_EQ(t->readsInStrips(), fromFile == 1);
                auto reference = tk::Texture2D::createWithPixels(premultiplied, kBandW, kBandH, true, "ref");
                BandCanvas whole(false), banded(true);
                for (size_t i = 0; i < c.frames.size(); ++i) {
                    const bool later = c.nextScene && i > 0;
                    if (later && i == 1)
                        for (auto* b : {banded.backend.get(), whole.backend.get()}) b->sceneChanged();
                    for (int k = 0; k < (later ? 120 : 1); ++k)
                        EXPECT_EQ(banded.frame(t, mode, c.frames[i]),
                                  whole.frame(reference, mode, c.frames[i]));
                }
                EXPECT_EQ(banded.backend->uploadedBytes(), size_t(kBandW) * size_t(c.heldRows) * 4);
                EXPECT_EQ(whole.backend->uploadedBytes(), size_t(kBandW) * kBandH * 4);
                tk::TextureCache::getInstance()->removeAllTextures(); // before the backends
                t = nullptr;
            }
        }
    }
    EXPECT_EQ(tk::assetErrorCount(), 0);
}
