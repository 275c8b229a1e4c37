#include "engine/render/sdl/SdlRenderBackend.h"
#include "SoftwareCanvas.h"
#include "engine/render/Texture2D.h"
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A texture that decodes w x h opaque pixels of one value through a counted source.
struct CountedTexture {
    int decodes = 0;
    tk::RefPtr<tk::Texture2D> tex;
    CountedTexture(int w, int h, uint8_t value, const std::string& name) {
        tex = tk::Texture2D::createDeferred(w, h, true, name, [this, w, h, value](std::string&) {
            ++decodes;
            std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, value);
            for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
            return std::optional(px);
        });
    }
};

class SdlRenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr);
        backend_ = std::make_unique<tk::SdlRenderBackend>(sdl_);
        backend_->setView({0, 0}, 1, 64);
    }
    void TearDown() override {
        backend_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // One frame drawing a quad from each texture given.
    void frame(std::initializer_list<tk::Texture2D*> textures) {
        backend_->beginFrame({0, 0, 0, 255});
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        tk::Vertex q[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 1}},
                           {{8, 0}, {255, 255, 255, 255}, {1, 1}},
                           {{0, 8}, {255, 255, 255, 255}, {0, 0}},
                           {{8, 8}, {255, 255, 255, 255}, {1, 0}}};
        for (tk::Texture2D* t : textures) backend_->drawBatch(t, tk::BlendMode::Premultiplied, q, 4, idx, 6);
        backend_->endFrame();
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<tk::SdlRenderBackend> backend_;
};

// An upload keeps the pixels; the texture lets go of its own copy and decodes again only when an
// upload has to be made again.
TEST_F(SdlRenderBackendTest, UploadedTexturesDropTheirPixels) {
    CountedTexture a(16, 16, 200, "a");
    frame({a.tex});
    EXPECT_EQ(a.decodes, 1);
    EXPECT_FALSE(a.tex->pixelsDecoded());
    EXPECT_EQ(backend_->uploadedBytes(), 16u * 16u * 4u);
    frame({a.tex});
    frame({a.tex});
    EXPECT_EQ(a.decodes, 1); // drawn from the upload
    // a reader still gets the pixels, decoded again
    EXPECT_EQ(a.tex->getPixels().size(), 16u * 16u * 4u);
    EXPECT_EQ(a.decodes, 2);

    // pixels made in memory have no file to come back from: they stay
    auto made = tk::Texture2D::createWithPixels(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4, true, "made");
    frame({made});
    EXPECT_TRUE(made->pixelsDecoded());
    EXPECT_EQ(made->getPixels().size(), 4u * 4u * 4u);
}

// Over the budget, the uploads drawn longest ago go first; what the frame drew stays, even over budget.
TEST_F(SdlRenderBackendTest, UploadsOverTheBudgetGoOldestFirst) {
    CountedTexture a(32, 32, 10, "a"), b(32, 32, 20, "b"), c(32, 32, 30, "c");
    const size_t one = 32u * 32u * 4u;
    backend_->setUploadBudget(2 * one);
    frame({a.tex});
    frame({b.tex});
    frame({c.tex});
    EXPECT_EQ(backend_->uploadedBytes(), 2 * one); // a went, b and c stay
    // a went before c was uploaded: the three were never held at once
    EXPECT_EQ(backend_->peakUploadedBytes(), 2 * one);
    frame({b.tex});
    frame({c.tex});
    EXPECT_EQ(b.decodes + c.decodes, 2);
    frame({a.tex}); // a comes back: decoded and uploaded again, b (drawn before c) goes
    EXPECT_EQ(a.decodes, 2);
    frame({c.tex});
    EXPECT_EQ(c.decodes, 1);
    frame({b.tex});
    EXPECT_EQ(b.decodes, 2);

    backend_->setUploadBudget(one / 2);
    frame({a.tex, b.tex, c.tex});
    EXPECT_EQ(backend_->uploadedBytes(), 3 * one); // all drawn in this frame
    frame({c.tex});
    EXPECT_EQ(backend_->uploadedBytes(), one);
}

// A texture whose source fails reports once and stays empty; nothing is uploaded for it.
TEST_F(SdlRenderBackendTest, ATextureThatCannotDecodeIsTriedOnce) {
    int tries = 0;
    auto bad = tk::Texture2D::createDeferred(8, 8, true, "bad.pvr.ccz", [&](std::string& err) {
        ++tries;
        err = "damaged";
        return std::optional<std::vector<uint8_t>>();
    });
    frame({bad});
    frame({bad});
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(bad->pixelsDecoded());
    EXPECT_TRUE(bad->getPixels().empty());
    EXPECT_FALSE(bad->releasePixels());
    EXPECT_EQ(backend_->uploadedBytes(), 0u);
}

} // namespace

namespace {

// An image clear past its top-left 20x12 part, with a different colour per pixel there.
tk::RefPtr<tk::Texture2D> cornerImage(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 12), p[1] = uint8_t(y * 20), p[2] = 90, p[3] = 255;
        }
    return tk::Texture2D::createWithPixels(std::move(px), w, h, true, "corner");
}

// A canvas that draws the top-left part of a texture over itself.
struct CropCanvas : rt::SoftwareCanvas {
    using rt::SoftwareCanvas::SoftwareCanvas;
    // The texture's top-left part, `part` of each side, over the whole surface; the pixels drawn.
    std::vector<uint8_t> draw(tk::Texture2D* tex, tk::BlendMode mode, float part) {
        backend->beginFrame({0, 0, 0, 255});
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        tk::Vertex q[4] = {{{0, 0}, {255, 255, 255, 255}, {0, part}},
                           {{64, 0}, {255, 255, 255, 255}, {part, part}},
                           {{0, 64}, {255, 255, 255, 255}, {0, 0}},
                           {{64, 64}, {255, 255, 255, 255}, {part, 0}}};
        backend->drawBatch(tex, mode, q, 4, idx, 6);
        backend->endFrame();
        return pixels();
    }
};

} // namespace

// An upload leaves out the clear end of an image, short of what draws reach, and grows when a draw
// reaches further: what is drawn stays the same pixel for pixel.
TEST(SdlRenderBackendCrop, ClearTrailingRowsAndColumnsAreLeftOutShortOfWhatIsDrawn) {
    auto tex = cornerImage(64, 64);
    for (tk::BlendMode mode : {tk::BlendMode::Premultiplied, tk::BlendMode::NonPremultiplied}) {
        SCOPED_TRACE(int(mode));
        CropCanvas whole(false), cropped(true);
        // an eighth of each side: 8x8 pixels drawn, the used 20x12 and one clear column and row kept
        EXPECT_EQ(whole.draw(tex, mode, 0.125f), cropped.draw(tex, mode, 0.125f));
        EXPECT_EQ(whole.backend->uploadedBytes(), 64u * 64u * 4u);
        EXPECT_EQ(cropped.backend->uploadedBytes(), 21u * 13u * 4u);
        // half of each side reaches past the used part: 33x33 (32 and the one past)
        EXPECT_EQ(whole.draw(tex, mode, 0.5f), cropped.draw(tex, mode, 0.5f));
        EXPECT_EQ(cropped.backend->uploadedBytes(), 33u * 33u * 4u);
        // and the whole of it
        EXPECT_EQ(whole.draw(tex, mode, 1.0f), cropped.draw(tex, mode, 1.0f));
        EXPECT_EQ(cropped.backend->uploadedBytes(), 64u * 64u * 4u);
    }
}

// A frame of a sheet whose sides are no powers of two draws the same pixels on the software renderer as
// the frame alone: its corners sit on texel edges that x / width only nears in float, and the rasteriser
// truncates u * width, which put whole frames a texel up and left.
TEST_F(SdlRenderBackendTest, FramesOfAnySizeOfSheetDrawTheirOwnTexels) {
    auto texel = [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 5), uint8_t(y * 3), uint8_t(x ^ y), 255};
    };
    auto sheet = [&](int w, int h, int fx, int fy, int fw, int fh) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                auto c = texel(x, y);
                std::copy(c.begin(), c.end(), &px[(size_t(fy + y) * size_t(w) + size_t(fx + x)) * 4]);
            }
        return tk::Texture2D::createWithPixels(std::move(px), w, h, true, "sheet");
    };
    // the frame's rectangle in the sheet drawn at (1, 1) at scale times its size, as a sprite maps it
    auto draw = [&](tk::Texture2D* t, int fx, int fy, int fw, int fh, float scale) {
        const float tw = float(t->getPixelsWide()), th = float(t->getPixelsHigh());
        const float u0 = float(fx) / tw, u1 = float(fx + fw) / tw;
        const float v0 = float(fy) / th, v1 = float(fy + fh) / th;
        const float w = float(fw) * scale, h = float(fh) * scale;
        const tk::Color4B white{255, 255, 255, 255};
        tk::Vertex q[4] = {{{1, 1}, white, {u0, v1}},
                           {{1 + w, 1}, white, {u1, v1}},
                           {{1, 1 + h}, white, {u0, v0}},
                           {{1 + w, 1 + h}, white, {u1, v0}}};
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        backend_->beginFrame({0, 0, 0, 255});
        backend_->drawBatch(t, tk::BlendMode::Premultiplied, q, 4, idx, 6);
        backend_->endFrame();
        auto* p = static_cast<const uint8_t*>(surface_->pixels);
        return std::vector<uint8_t>(p, p + size_t(surface_->pitch) * size_t(surface_->h));
    };
    struct Case {
        int w, h, x, y;
        bool nearsInFloat; // float(x / w) * w falls short of x, and the same for y
    } cases[] = {
        {64, 64, 3, 5, false}, // powers of two are exact
        {100, 100, 53, 59, true},
        {372, 372, 49, 98, true},
        {1380, 1586, 0, 0, false},
    };
    const int fw = 12, fh = 10;
    auto alone = sheet(fw, fh, 0, 0, fw, fh);
    for (const Case& c : cases) {
        if (c.nearsInFloat) {
            ASSERT_LT(float(c.x) / float(c.w) * float(c.w), float(c.x)) << c.w;
            ASSERT_LT(float(c.y) / float(c.h) * float(c.h), float(c.y)) << c.h;
        }
        auto framed = sheet(c.w, c.h, c.x, c.y, fw, fh);
        for (float scale : {1.0f, 1.125f, 2.0f})
            EXPECT_EQ(draw(framed, c.x, c.y, fw, fh, scale), draw(alone, 0, 0, fw, fh, scale))
                << c.w << "x" << c.h << " at " << c.x << "," << c.y << " scale " << scale;
    }
}
