#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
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
