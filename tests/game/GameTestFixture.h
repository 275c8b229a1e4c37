#pragma once
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/formats/Ccz.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

// What every game test starts from, whatever ran before it in the process: a reset engine, an empty
// save directory of the test's own, a fixed clock (2026-12-20 12:00:00 local), the save and the
// player state forgotten, the recording audio backend, and as search paths either none or the
// built asset pack (with its archive key). The fixtures of the screens derive from it.
class GameTestFixture : public ::testing::Test {
protected:
    enum class Assets { None, Pack };
    explicit GameTestFixture(Assets assets = Assets::None) : assets_(assets) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::path(TAVOK_BINARY_DIR) / "test-saves" / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        tk::Director::reset();
        auto& files = tk::FileUtils::getInstance();
        files.setWritablePath(dir.string() + "/");
        if (assets_ == Assets::Pack) {
            files.setSearchPaths({std::string(TAVOK_BINARY_DIR) + "/assets/"});
            constexpr uint32_t key[4] = {TAVOK_PVR_KEY};
            tk::setTextureArchiveKey(key[0], key[1], key[2], key[3]);
        } else {
            files.setSearchPaths({});
        }
        ASSERT_TRUE(tk::Clock::getInstance().useFake("2026-12-20 12:00:00"));
        ConfigXml::reset();
        ConfigXml::setDurable(true);
        GameData::reset();
        auto backend = std::make_unique<tk::HeadlessAudioBackend>();
        audio = backend.get();
        tk::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        tk::Director::reset();
        ConfigXml::reset();
        tk::FileUtils::getInstance().setSearchPaths({});
    }

    // Frames of 1/60 s with the fake clock moving along, as the headless host runs them.
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) frame();
    }
    void frame() {
        const tk::Micros dt = (frameNo_++ % 3 == 0) ? 16666 : 16667;
        tk::Clock::getInstance().advance(dt);
        tk::Director::getInstance()->mainLoop(dt);
    }

    std::string savePath() const { return (dir / "Tavok_config.xml").string(); }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir;
    tk::HeadlessAudioBackend* audio = nullptr;

private:
    Assets assets_;
    uint64_t frameNo_ = 0;
};
