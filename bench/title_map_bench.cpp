// From the title's tap to the level map for a player at level 190 (every earlier stage starred, the
// dishes known, the ingredients upgraded, capsules and entries collected), headless, with the durable
// save: the wall time of the frame that builds the map and of the whole way there. The player's
// keys are written before timing, as the save of such a player holds them.
#include "app/AppDelegate.h"
#include "data/ConfigXml.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/HeadlessDriver.h"
#include "map/LevelScene.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// Replays the way from title to map on a freshly reset engine in each iteration. resetEngine fixes
// the inputs, prepareSave fills the store, and a headless driver launches the game, taps the title
// and runs frames until mapRunning finds the map. Setup and teardown sit between PauseTiming and
// ResumeTiming, while separate clock readings feed the counters. The order matters: the writable
// path must be set before the store is used, and the save must be complete before launch.
constexpr int kLevel = 190;

// The fixed seed, the fake clock and the silent audio backend give each iteration the same
// starting conditions, so differences in time don't come from different play. The Director is
// reset first, so the frame size goes to the new instance.
void resetEngine(const std::filesystem::path& save) {
    tk::Director::reset();
    tk::resetAssetErrors();
    tk::Size frame(1080, 2340);
    tk::Device::getInstance().setFrameSize(frame);
    tk::Director::getInstance()->setFrameSize(frame);
    tk::Random::getInstance().seed(5489u);
    tk::FileUtils::getInstance().setWritablePath(save.string() + "/");
    tk::FileUtils::getInstance().setSearchPaths({defaultAssetsDir()});
    tk::Clock::getInstance().useFake("2026-12-20 12:00:00");
    tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
}

void put(const std::string& key, int value) {
    ConfigXml::setProp("ABCD", key.c_str(), std::to_string(value), false);
}

// The keys a level-190 player's save holds, written without syncing (setting up is not measured).
void prepareSave() {
    // Syncing stays off while the keys go in: the loops below make well over a thousand writes.
    ConfigXml::setDurable(false);
    ConfigXml::getProp("ABCD", "AAA");
    put("AAA", kLevel);
    // The number of the first stage of level 190, at three stages a level: 3 * 189 + 1 = 568. The
    // loop below covers the 567 stages before it, with three keys each, 1,701 in all.
    put("CCC", 3 * (kLevel - 1) + 1);
    put("KKK", 196);
    put("DDD", 250000);
    put("EEE", 300);
    put("PPP", 1);
    put("QQQ", 1);
    for (int l = 1; l < kLevel; ++l)
        for (int s = 1; s <= 3; ++s) {
            std::string ls = std::to_string(l) + "_" + std::to_string(s);
            put("LLL_" + ls, 3);
            put("MAA_" + ls, 2);
            put("MMM_" + ls, 1);
        }
    // The offset is added to a number that already starts at 1001, so the keys run from ACC_2001
    // to ACC_2144.
    for (int dish = 1001; dish <= 1144; ++dish) put("ACC_" + std::to_string(1000 + dish), 2);
    for (int food = 101; food <= 159; ++food) put("NNN_" + std::to_string(food), 5);
    for (int id : {101, 105, 110, 201, 205, 301, 305}) put("APP_" + std::to_string(id), 1);
    for (int id : {1001, 1005, 2001, 2011, 3002, 3008}) put("AQQ_" + std::to_string(id), 1);
    for (int tag = 1; tag <= 21; ++tag) {
        put("AGG1_" + std::to_string(tag), 50);
        put("ZZZ1_" + std::to_string(tag), 3);
    }
    // Drops the store used for setting up, so the game opens it anew. Syncing comes back on only
    // after that, so saves made on the way to the map pay the full price.
    ConfigXml::reset();
    ConfigXml::setDurable(true);
}

// Looks only at the direct children of the running scene, so a LevelScene nested deeper would not
// be found. With no running scene the answer is false.
bool mapRunning() {
    tk::Scene* s = tk::Director::getInstance()->getRunningScene();
    if (!s) return false;
    for (auto& c : s->getChildren())
        if (dynamic_cast<LevelScene*>(c.get())) return true;
    return false;
}

void BM_TitleToMapLevel190(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's save.
    fs::path save = fs::temp_directory_path() / ("tavok-title-map-bench-" + std::to_string(getpid()));
    double frameTotal = 0, wayTotal = 0, worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(save);
        fs::create_directories(save);
        resetEngine(save);
        ConfigXml::reset();
        prepareSave();
        Options o;
        o.headless = true;
        std::unique_ptr<tk::Application> app = createApplication();
        std::ostringstream out;
        double frame = 0, way = 0;
        {
            // The driver has its own block because it refers to the app: it is gone before the
            // Director is reset and the app destroyed.
            HeadlessDriver driver(*app, o, out);
            if (!driver.launch()) {
                state.SkipWithError("the game did not start");
                return;
            }
            for (int i = 0; i < 120; ++i) driver.runFrame(); // the title is up and has read the save
            state.ResumeTiming();
            auto t0 = std::chrono::steady_clock::now();
            driver.touch(tk::TouchPhase::Began, {320, 692});
            driver.touch(tk::TouchPhase::Ended, {320, 692});
            // The cap ends the wait if the map never appears; mapRunning is asked again afterwards
            // to tell the two endings apart.
            for (int i = 0; i < 6000 && !mapRunning(); ++i) {
                auto f0 = std::chrono::steady_clock::now();
                driver.runFrame();
                // Keeps the longest single frame of the way, which stands for the one that builds
                // the map.
                frame = std::max(
                    frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
            }
            way = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
            if (!mapRunning()) {
                state.SkipWithError("the map never came");
                return;
            }
        }
        tk::Director::reset();
        app.reset();
        frameTotal += frame;
        wayTotal += way;
        worst = std::max(worst, frame);
        // The next pass begins with PauseTiming, so the timer has to be running again here.
        state.ResumeTiming();
    }
    fs::remove_all(save);
    // The mean over the iterations of each one's longest frame, whereas worst_frame_ms is the
    // longest of them all. Longest frames of 40, 50 and 60 ms would give 50 and 60.
    state.counters["map_frame_ms"] = frameTotal / double(state.iterations()) * 1000;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["tap_to_map_ms"] = wayTotal / double(state.iterations()) * 1000;
}
BENCHMARK(BM_TitleToMapLevel190)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
