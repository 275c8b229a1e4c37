#pragma once
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/formats/Ccz.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "shift/ClosingLayer.h"
#include "shift/GameScene.h"
#include "shift/OverTimeLayer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A fresh process as the title and loading scenes leave it: a new save on a fixed clock, the content
// tables, the built asset pack with the shift's sheets, and the recording audio backend. Frames run
// as the headless host runs them.
class ShiftFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::path(TAVOK_BINARY_DIR) / "test-saves" / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        tk::Director::reset();
        auto* director = tk::Director::getInstance();
        director->setFrameSize({1080, 2340});
        director->setDesignResolutionSize({640, 1385});
        director->setContentScaleFactor(1385.0f / 2340);
        tk::FileUtils::getInstance().setWritablePath(dir.string() + "/");
        tk::FileUtils::getInstance().setSearchPaths({std::string(TAVOK_BINARY_DIR) + "/assets/"});
        ASSERT_TRUE(tk::Clock::getInstance().useFake("2026-12-20 12:00:00"));
        ConfigXml::reset();
        GameData::reset();
        SoundData::reset();
        auto backend = std::make_unique<tk::HeadlessAudioBackend>();
        audio = backend.get();
        tk::AudioEngine::getInstance().setBackend(std::move(backend));
        constexpr uint32_t key[4] = {TAVOK_PVR_KEY};
        tk::setTextureArchiveKey(key[0], key[1], key[2], key[3]);

        auto* gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        SoundData::getInstance()->loadSwitches();
        gd->initContentTables();
        gd->initUpgradeVec();
        for (int sheet : {11, 12, 13, 14, 15, 17, 19, 20, 21, 35, 36, 39, 40, 44})
            ImageControl::initImageResourse(sheet);
    }
    void TearDown() override { tk::Director::reset(); }

    // Starts (level, stage) of the normal series; without a start bonus unless `bonus`; `hooks`
    // stand in for the lessons and the phone screen.
    GameScene* start(int level, int stage, bool bonus = false, ShiftHooks hooks = {}) {
        auto* gd = GameData::getInstance();
        gd->gameMode = 0;
        if (level > gd->levelMax) gd->levelMax = level;
        if (!bonus) gd->bkVec.clear();
        GameScene::startShift(level, stage, std::move(hooks));
        run(1.0 / 60);
        return shift();
    }
    // Frames of 1/60 s with the fake clock moving along.
    void run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            tk::Micros dt = (frame_++ % 3 == 0) ? 16666 : 16667;
            tk::Clock::getInstance().advance(dt);
            tk::Director::getInstance()->mainLoop(dt);
        }
    }
    static GameScene* shift() {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag)) : nullptr;
    }
    template <class T> static T* childOf(tk::Node* parent) {
        if (!parent) return nullptr;
        for (auto& c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    static ClosingLayer* closing() { return childOf<ClosingLayer>(shift()); }
    static OverTimeLayer* overtime() { return childOf<OverTimeLayer>(shift()); }
    // Effects started since the last call, by file name.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& [id, e] : audio->effects())
            if (id > lastEffect_) out.push_back(e.file);
        if (!audio->effects().empty()) lastEffect_ = audio->effects().rbegin()->first;
        return out;
    }
    // Runs until time is up with no guests: the clock at 0 and the seats taken so nobody comes.
    void drainNow(GameScene* s) {
        GameScene::gTime = 0;
        s->state().freeSeats.clear();
    }
    static int achievement(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }

    std::filesystem::path dir;
    tk::HeadlessAudioBackend* audio = nullptr;
    uint64_t frame_ = 0;
    unsigned lastEffect_ = 0;
};
