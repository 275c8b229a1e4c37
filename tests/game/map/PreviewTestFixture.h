#pragma once
#include "collections/FoodMenuTableView.h"
#include "data/AchievementData.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "framework/ImageControl.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "game/GameTestFixture.h"

#include <functional>
#include <string>
#include <vector>

// A new player on an empty save with the built asset pack, and a running scene holding a bare map
// layer (tag 102) for the popups to open on.
class PreviewTestFixture : public GameTestFixture {
protected:
    PreviewTestFixture() : GameTestFixture(Assets::Pack) {}
    void SetUp() override {
        GameTestFixture::SetUp();
        if (HasFatalFailure()) return;
        TopInformation::reset();
        SoundData::getInstance()->soundOn = true;
        GameData* gd = GameData::getInstance();
        // Sheets the loading scene and the map have loaded before these screens open: dishes,
        // ingredients, drinks and snacks, the map's buttons (the notice icons).
        for (int sheet : {11, 19, 20, 34}) ImageControl::initImageResourse(sheet);
        EXPECT_TRUE(gd->loadFromSave());
        gd->initContentTables();
        gd->initUpgradeVec();
        FoodMenuTableView::initAoFoodMenu();
        scene = tk::Scene::create();
        auto map = tk::Layer::create();
        mapLayer = map;
        scene->addChild(map, 0, 102);
        tk::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        GameTestFixture::TearDown();
    }

    void tapAt(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frame();
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
    }
    // Taps the centre of a node's world box.
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        const tk::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }

    static void collect(tk::Node* n, const std::function<bool(tk::Node*)>& pred,
                        std::vector<tk::Node*>& out) {
        if (pred(n)) out.push_back(n);
        for (auto& c : n->getChildren()) collect(c, pred, out);
    }
    static std::vector<tk::Node*> find(tk::Node* root, const std::function<bool(tk::Node*)>& pred) {
        std::vector<tk::Node*> out;
        if (root) collect(root, pred, out);
        return out;
    }
    static std::string imageOf(const tk::Node* n) {
        tk::NodeInfo info;
        n->describe(info);
        return info.image;
    }
    static std::string textOf(const tk::Node* n) {
        tk::NodeInfo info;
        n->describe(info);
        return info.text;
    }
    static std::vector<tk::Node*> withImage(tk::Node* root, const std::string& image) {
        return find(root, [&](tk::Node* n) { return imageOf(n) == image; });
    }
    static std::vector<std::string> texts(tk::Node* root) {
        std::vector<std::string> out;
        for (tk::Node* n : find(root, [](tk::Node* n) { return !textOf(n).empty(); }))
            out.push_back(textOf(n));
        return out;
    }
    static bool shown(const tk::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (auto& [id, e] : audio->effects()) out.push_back(e.file);
        return out;
    }

    tk::RefPtr<tk::Scene> scene;
    tk::Node* mapLayer = nullptr;
};
