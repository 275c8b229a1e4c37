/*
 * Gives each test its own directory, named after its suite and test, and clears the engine's
 * singletons before and after it so no cached texture or frame carries over. SetUp empties the
 * directory and puts it on the search path; tests write files there and load them by relative
 * name. TearDown leaves the files on disk, where they stay until the same test next runs.
 */
#pragma once
// Small fixtures shared by the render tests: a scratch asset folder on the search path and
// images written into it.
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rt {

inline std::vector<uint8_t> solid(int w, int h, tk::Color4B c) {
    std::vector<uint8_t> v;
    v.reserve(size_t(w * h * 4));
    for (int i = 0; i < w * h; ++i) v.insert(v.end(), {c.r, c.g, c.b, c.a});
    return v;
}

class AssetDir : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        dir_ = std::filesystem::path(TAVOK_BINARY_DIR) / "test-assets" /
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        tk::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        tk::TextureCache::getInstance()->removeAllTextures();
        tk::SpriteFrameCache::getInstance()->removeAll();
        // Tests compare the error count with absolute numbers, so it has to start from zero.
        tk::resetAssetErrors();
    }
    void TearDown() override {
        tk::TextureCache::getInstance()->removeAllTextures();
        tk::SpriteFrameCache::getInstance()->removeAll();
        tk::FileUtils::getInstance().setSearchPaths({});
        tk::Director::reset();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // A name may hold a folder, as "sub/a.plist" does, and ofstream does not create
        // directories.
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    // A straight-alpha RGBA image as PNG.
    void writePng(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        // SDL takes a non-const pointer and does not copy the pixels, so this buffer has to
        // outlive the surface.
        std::vector<uint8_t> copy = rgba;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        // A failed ASSERT returns from writePng only; the calling test carries on.
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    std::filesystem::path dir_;
};

} // namespace rt
