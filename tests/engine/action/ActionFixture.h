#pragma once
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include <gtest/gtest.h>

// A running scene on a fresh director; frames are driven by hand.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        scene_ = tk::Scene::create();
        director()->runWithScene(scene_);
    }
    void TearDown() override {
        scene_.reset();
        tk::Director::reset();
    }

    static tk::Director* director() { return tk::Director::getInstance(); }
    static tk::ActionManager* manager() { return director()->getActionManager(); }

    tk::RefPtr<tk::Node> addNode() {
        auto n = tk::Node::create();
        scene_->addChild(n);
        return n;
    }
    // Runs `total` µs in frames of at most `frame` µs.
    static void advance(tk::Micros total, tk::Micros frame = 16667) {
        while (total > 0) {
            tk::Micros dt = std::min(frame, total);
            director()->mainLoop(dt);
            total -= dt;
        }
    }
    // Length of frame i of an exact 60 Hz clock (16666 or 16667 µs, summing to whole seconds).
    static tk::Micros frame60(uint64_t i) {
        return static_cast<tk::Micros>((i + 1) * 1'000'000 / 60 - i * 1'000'000 / 60);
    }

    tk::RefPtr<tk::Scene> scene_;
};
