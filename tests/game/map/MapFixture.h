#pragma once
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/MilestoneRewards.h"
#include "framework/ReadJson.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "game/GameTestFixture.h"
#include "map/LevelScene.h"
#include "map/MapHooks.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A fresh process on a new save and a fixed clock, the built asset pack, the recording audio
// backend, and the map entered the way the loading scene enters it. Save keys are set before
// enter(); screens a test only opens are stand-in nodes registered under their tags.
class MapFixture : public GameTestFixture {
protected:
    MapFixture() : GameTestFixture(Assets::Pack) {}
    void SetUp() override {
        GameTestFixture::SetUp();
        if (HasFatalFailure()) return;
        auto* director = tk::Director::getInstance();
        director->setFrameSize({1080, 2340});
        director->setDesignResolutionSize({640, 1385});
        SoundData::reset();
        ReadJson::reset();
        TopInformation::reset();
        MapHooks::reset();
        ConfigXml::getProp("ABCD", "AAA"); // creates the save with its first values
    }
    void TearDown() override {
        tk::Director::reset();
        TopInformation::reset();
        MapHooks::reset();
        for (int tag : registered) ScreenRegistry::add(tag, nullptr);
        GameTestFixture::TearDown();
    }

    static void setKey(const char* key, int value) {
        ConfigXml::setProp("ABCD", key, std::to_string(value), false);
    }
    // Three stars on every stage of levels 1..levels (a player past the first-shift tutorial).
    static void starsThrough(int levels) {
        for (int l = 1; l <= levels; ++l)
            for (int st = 1; st <= 3; ++st)
                setKey(("LLL_" + std::to_string(l) + "_" + std::to_string(st)).c_str(), 3);
        setKey("CCC", 3 * levels + 1);
    }
    // The milestone reward of this levelMax as already paid: its panel, which holds the map until it
    // is collected, does not come.
    static void milestonePaid(int levelMax) {
        if (auto m = chooseMilestone(levelMax, [](const Milestone&) { return false; }))
            setKey(milestoneKey(*m).c_str(), 1);
    }
    // The player's progress, then the title's load and the map.
    LevelScene* enter(int levelMax, int lock = 31) {
        setKey("AAA", levelMax);
        setKey("KKK", lock);
        auto* gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        SoundData::getInstance()->loadSwitches();
        gd->initContentTables();
        tk::Director::getInstance()->runWithScene(LevelScene::createScene());
        run(1.0 / 60);
        return map();
    }
    static LevelScene* map() {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag<LevelScene>(LevelScene::kLayerTag) : nullptr;
    }
    // A stand-in screen under `tag` that counts how often it was made and remembers the argument.
    void stand_in(int tag) {
        registered.push_back(tag);
        ScreenRegistry::add(tag, [this, tag](int arg) {
            made[tag].push_back(arg);
            return tk::RefPtr<tk::Node>(tk::Layer::create());
        });
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& [id, e] : audio->effects()) out.push_back(e.file);
        return out;
    }
    template <class T> static std::vector<T*> all(tk::Node* root) {
        std::vector<T*> out;
        std::function<void(tk::Node*)> walk = [&](tk::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
            for (auto& c : n->getChildren()) walk(c.get());
        };
        if (root) walk(root);
        return out;
    }
    // A player's tap: down on one frame, up on the next.
    void tapAt(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frame();
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
        frame();
    }
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        const tk::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // The side menu's toggle, then one of its buttons, as a player taps them; false when either is
    // missing.
    bool tapSideMenu(int button) {
        LevelScene* m = map();
        tk::Node* menu = m ? m->getChildByTag(LevelScene::kToggleMenuTag) : nullptr;
        auto* toggle = menu ? menu->getChildByTag<tk::MenuItemToggle>(LevelScene::kSideMenuTag) : nullptr;
        if (!toggle) return false;
        tap(toggle);
        run(0.5);
        tk::Node* side = m->getChildByTag(LevelScene::kSideMenuTag);
        tk::MenuItem* item = side ? itemWithTag(side, button) : nullptr;
        if (!item) return false;
        tap(item);
        return true;
    }
    static tk::MenuItem* itemWithTag(tk::Node* root, int tag) {
        for (auto* it : all<tk::MenuItem>(root))
            if (it->getTag() == tag) return it;
        return nullptr;
    }
    static std::string imageOf(const tk::Node* n) {
        tk::NodeInfo info;
        n->describe(info);
        return info.image;
    }

    std::map<int, std::vector<int>> made;
    std::vector<int> registered;
};
