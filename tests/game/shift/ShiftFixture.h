#pragma once
#include "data/AchievementData.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "game/GameTestFixture.h"
#include "shift/ClosingLayer.h"
#include "shift/GameScene.h"
#include "shift/OverTimeLayer.h"

#include <string>
#include <vector>

// A fresh process as the title and loading scenes leave it: a new save on a fixed clock, the content
// tables, the built asset pack with the shift's sheets, and the recording audio backend. Frames run
// as the headless host runs them.
class ShiftFixture : public GameTestFixture {
protected:
    ShiftFixture() : GameTestFixture(Assets::Pack) {}
    void SetUp() override {
        GameTestFixture::SetUp();
        if (HasFatalFailure()) return;
        auto* director = tk::Director::getInstance();
        director->setFrameSize({1080, 2340});
        director->setDesignResolutionSize({640, 1385});
        director->setContentScaleFactor(1385.0f / 2340);
        SoundData::reset();

        auto* gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        SoundData::getInstance()->loadSwitches();
        gd->initContentTables();
        gd->initUpgradeVec();
        for (int sheet : {11, 12, 13, 14, 15, 17, 19, 20, 21, 35, 36, 39, 40, 44})
            ImageControl::initImageResourse(sheet);
    }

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

    unsigned lastEffect_ = 0;
};
