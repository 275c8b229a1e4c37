/*
 * Gives each test an empty folder on disk as its asset root. A test writes the files it needs with
 * write() and then loads them through the engine as usual.
 */
#pragma once
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// A scratch asset folder as the only search path, on a fresh director.
class AssetDirFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the path, so two tests don't share a folder.
        assets = std::filesystem::path(TAVOK_BINARY_DIR) / "test-assets" / "framework" /
                 info->test_suite_name() / info->name();
        // Removes what an earlier run left behind.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets);
        tk::FileUtils::getInstance().setSearchPaths({assets.string() + "/"});
    }
    void TearDown() override {
        tk::FileUtils::getInstance().setSearchPaths({});
        tk::Director::reset();
    }
    void write(const std::string& name, const std::string& bytes) const {
        // Names may hold subfolders, such as "pvr/welcome.plist".
        std::filesystem::create_directories((assets / name).parent_path());
        std::ofstream(assets / name, std::ios::binary) << bytes;
    }

    std::filesystem::path assets;
};
