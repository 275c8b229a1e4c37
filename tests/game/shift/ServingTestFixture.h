/*
 * Sets up a small scene for tests that build their own kitchen nodes, and gives them simulated
 * time and touches. SetUp() loads the sheets and coin armatures before the scene runs, and run()
 * then moves the clock and the director together, so nothing advances between calls. tap() goes
 * through run() too, which means that a tap costs one frame of time.
 */
#pragma once
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/ImageControl.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "game/GameTestFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

// A fresh process on the built asset pack and an empty save, with a running scene whose kitchen
// layer holds what a test builds; time moves in the host's 1/60 s frames and taps are real touches.
class ServingTestFixture : public GameTestFixture {
protected:
    ServingTestFixture() : GameTestFixture(Assets::Pack) {}
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(TAVOK_BINARY_DIR) + "/assets/language_.json"))
            << "build the assetpack target first";
        GameTestFixture::SetUp();
        // A fatal failure inside the base SetUp() returns only from that function, so it has to be
        // checked here before the scene is built.
        if (HasFatalFailure()) return;
        SoundData::reset();
        ReadJson::reset();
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
        GameTestFixture::TearDown();
    }
    static void run(double seconds) {
        // Rounds to the nearest whole frame: 0.35 s gives 21 frames, and less than half a frame
        // gives none.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Three frames add up to 16666 + 16667 + 16667 = 50000 microseconds, exactly 3/60 s,
            // so long runs do not drift. The clock moves before the main loop, so code that reads
            // it during the frame sees the new time.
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

    tk::RefPtr<tk::Scene> scene;
    // A plain pointer to the layer that SetUp() adds to the scene; it must not be used once
    // TearDown() has let go of the scene.
    tk::Layer* kitchen = nullptr;
};
