// Building the level map scene: 196 level buttons with their numbers, 14 background tiles, ten
// decorations, the lock with its clouds and the fixed screen elements, with textures and glyphs warm
// (the map was built once before timing). The baseline builds the same count of bare frame sprites
// and bitmap-font labels straight through the engine, so "x_baseline" shows what the map adds. The
// build's durable save commit is timed with it.
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/formats/Ccz.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "host/desktop/CommandLine.h"
#include "map/LevelScene.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void setUpProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    namespace fs = std::filesystem;
    fs::path save = fs::temp_directory_path() / "tavok-map-bench";
    fs::remove_all(save);
    fs::create_directories(save);
    tk::Director::reset();
    tk::Director::getInstance()->setFrameSize({1080, 2340});
    tk::FileUtils::getInstance().setWritablePath(save.string() + "/");
    tk::FileUtils::getInstance().setSearchPaths({defaultAssetsDir()});
    tk::Clock::getInstance().useFake("2026-12-20 12:00:00");
    tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
    const uint32_t key[4] = {TAVOK_PVR_KEY};
    tk::setTextureArchiveKey(key[0], key[1], key[2], key[3]);
    ConfigXml::reset();
    GameData::reset();
    ConfigXml::getProp("ABCD", "AAA");
    ConfigXml::setProp("ABCD", "AAA", "40", false);
    ConfigXml::setProp("ABCD", "KKK", "46", false);
    auto* gd = GameData::getInstance();
    if (!gd->loadFromSave()) {
        std::fprintf(stderr, "map_bench: the bench's save could not be written in %s\n", save.c_str());
        std::exit(1);
    }
    SoundData::getInstance()->loadSwitches();
    gd->initContentTables();
    LevelScene::createScene(); // warm textures, frames and glyphs
}

double baselineSeconds() {
    auto start = std::chrono::steady_clock::now();
    auto root = tk::Scene::create();
    for (int i = 0; i < 14; ++i) root->addChild(tk::Sprite::createWithSpriteFrameName("level_bg_01.png"));
    for (int i = 1; i <= 196; ++i) {
        root->addChild(tk::Sprite::createWithSpriteFrameName("levelBtn_0.png"));
        root->addChild(tk::Label::createWithBMFont("bmFont/btn_lv_num.fnt", std::to_string(i)));
    }
    for (int i = 0; i < 23; ++i) root->addChild(tk::Sprite::createWithSpriteFrameName("Y1.png"));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildMapScene(benchmark::State& state) {
    setUpProcess();
    double mapTotal = 0, baseTotal = 0;
    uint64_t commits = 0;
    for (auto _ : state) {
        tk::Clock::getInstance().advance(1'000'000); // the map's power save stamps a new second, as in play
        auto start = std::chrono::steady_clock::now();
        auto scene = LevelScene::createScene();
        benchmark::DoNotOptimize(scene.get());
        uint64_t before = ConfigXml::commitCount();
        ConfigXml::commit(); // what the build changed, as the frame's end commits it
        commits += ConfigXml::commitCount() - before;
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(secs);
        mapTotal += secs;
        state.PauseTiming();
        scene = nullptr;
        baseTotal += baselineSeconds();
        state.ResumeTiming();
    }
    state.counters["ms_per_build"] = mapTotal / double(state.iterations()) * 1000;
    state.counters["x_baseline"] = baseTotal > 0 ? mapTotal / baseTotal : 0;
    state.counters["commits_per_build"] = double(commits) / double(state.iterations());
}
BENCHMARK(BM_BuildMapScene)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
