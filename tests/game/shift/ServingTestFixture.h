#pragma once
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/formats/Ccz.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/ImageControl.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"

#include <filesystem>
#include <gtest/gtest.h>

// A fresh process on the built asset pack and an empty save, with a running scene whose kitchen
// layer holds what a test builds; time moves in the host's 1/60 s frames and taps are real touches.
class ServingTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string pack = std::string(TAVOK_BINARY_DIR) + "/assets/";
        ASSERT_TRUE(std::filesystem::exists(pack + "language_.json")) << "build the assetpack target first";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        saveDir = std::filesystem::path(TAVOK_BINARY_DIR) / "test-saves" / name;
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        tk::Director::reset();
        tk::FileUtils::getInstance().setSearchPaths({pack});
        tk::FileUtils::getInstance().setWritablePath(saveDir.string() + "/");
        ASSERT_TRUE(tk::Clock::getInstance().useFake("2026-12-20 12:00:00"));
        ConfigXml::reset();
        GameData::reset();
        SoundData::reset();
        ReadJson::reset();
        auto backend = std::make_unique<tk::HeadlessAudioBackend>();
        tk::AudioEngine::getInstance().setBackend(std::move(backend));
        constexpr uint32_t key[4] = {TAVOK_PVR_KEY};
        tk::setTextureArchiveKey(key[0], key[1], key[2], key[3]);
        for (int sheet : {11, 16, 19, 20, 32, 35, 36, 37, 44}) ImageControl::initImageResourse(sheet);
        for (const char* base : {"skeleton/jinbi_1", "skeleton/jinbi_3", "skeleton/jinbi_5"})
            tk::ArmatureDataManager::getInstance()->addArmatureFileInfo(
                std::string(base) + ".png", std::string(base) + ".plist", std::string(base) + ".xml");
        scene = tk::Scene::create();
        auto layer = tk::Layer::create();
        kitchen = layer;
        scene->addChild(layer, 3);
        tk::Director::getInstance()->runWithScene(scene);
        run(1.0 / 60);
    }
    void TearDown() override {
        scene.reset();
        tk::Director::reset();
        tk::FileUtils::getInstance().setSearchPaths({});
    }
    static void run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            tk::Micros dt = (i % 3 == 0) ? 16666 : 16667;
            tk::Clock::getInstance().advance(dt);
            tk::Director::getInstance()->mainLoop(dt);
        }
    }
    // Down, one frame, up: as the host's `tap`.
    static void tap(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 1, p);
        run(1.0 / 60);
        d->dispatchTouch(tk::TouchPhase::Ended, 1, p);
    }
    static tk::Vec2 worldCentre(const tk::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    std::filesystem::path saveDir;
    tk::RefPtr<tk::Scene> scene;
    tk::Layer* kitchen = nullptr;
};
