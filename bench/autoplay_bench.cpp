// Game seconds simulated per wall second while the autoplayer plays a busy shift (stage 10-3: a full
// room, four kitchenware, drinks and snacks) from a save about to play it, through the title, the map
// and the preview, headless, without drawing and with every frame drawn offscreen. The "x_realtime"
// counter is the figure to read: 1000 means a 70 s shift in 70 ms. The first-shift run from a fresh
// save (the tutorial) is kept as the baseline measured in the same run.
#include "app/AppDelegate.h"
#include "data/ConfigXml.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "host/desktop/Autoplayer.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/HeadlessDriver.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

constexpr int kWidth = 1080, kHeight = 2340;

constexpr int kBusyLevel = 10, kBusyStage = 3;
constexpr int kShiftLayerTag = 103; // the shift layer's tag in its scene

void resetEngine(const std::filesystem::path& save) {
    tk::Director::reset();
    tk::resetAssetErrors();
    tk::Size frame(kWidth, kHeight);
    tk::Device::getInstance().setFrameSize(frame);
    tk::Director::getInstance()->setFrameSize(frame);
    tk::Random::getInstance().seed(5489u);
    tk::FileUtils::getInstance().setWritablePath(save.string());
    tk::FileUtils::getInstance().setSearchPaths({defaultAssetsDir()});
    tk::Clock::getInstance().useFake("2026-12-20 12:00:00");
    tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
}

// The save keys of a player about to play the busy stage: every earlier stage three-starred, the level
// open, full power, the lessons done. Written through the game's own save while it runs.
void prepareBusySave() {
    ConfigXml::setProp("ABCD", "AAA", std::to_string(kBusyLevel), false);
    ConfigXml::setProp("ABCD", "FFF", "15", false);
    for (int l = 1; l <= kBusyLevel; ++l)
        for (int st = 1; st <= 3 && (l < kBusyLevel || st < kBusyStage); ++st)
            ConfigXml::setProp("ABCD", ("LLL_" + std::to_string(l) + "_" + std::to_string(st)).c_str(), "3",
                               false);
    ConfigXml::setProp("ABCD", "CCC", std::to_string(3 * (kBusyLevel - 1) + kBusyStage), false);
    ConfigXml::setProp("ABCD", "PPP", "1", false);
    ConfigXml::setProp("ABCD", "QQQ", "1", false);
}

struct ShiftTime {
    double game = 0, wall = 0;
};

// One game played by the good player for one shift (or until it gives up); returns game seconds.
// busy: the busy stage from a prepared save; otherwise the first shift of a fresh save.
double playOnce(bool draw, bool busy, ShiftTime& shift) {
    namespace fs = std::filesystem;
    fs::path save = fs::temp_directory_path() / "tavok-autoplay-bench";
    fs::remove_all(save);
    fs::create_directories(save);
    resetEngine(save);

    Options o;
    o.headless = true;
    o.autoplay.enabled = true;
    o.autoplay.stages = 1;
    if (busy) {
        // a first start writes the save with its defaults; the keys then go into it
        std::unique_ptr<tk::Application> first = createApplication();
        std::ostringstream ignored;
        HeadlessDriver driver(*first, o, ignored);
        if (!driver.launch()) return 0;
        prepareBusySave();
        resetEngine(save);
        o.autoplay.stages.reset();
        o.autoplay.stage = std::make_pair(kBusyLevel, kBusyStage);
        o.autoplay.repeat = 1;
    }
    std::unique_ptr<tk::Application> app = createApplication();
    std::ostringstream out;
    double seconds = 0;
    {
        HeadlessDriver driver(*app, o, out);
        if (!driver.launch()) return 0;
        Autoplayer player(driver, o.autoplay, out);
        std::unique_ptr<tk::OffscreenRenderer> offscreen;
        if (draw) offscreen = tk::OffscreenRenderer::create(kWidth, kHeight);
        // the shift's own share: wall time from one frame to the next while a shift runs, looks included
        auto last = std::chrono::steady_clock::now();
        player.setAfterFrame([&] {
            tk::Scene* s = tk::Director::getInstance()->getRunningScene();
            if (offscreen && s) offscreen->render(*s);
            auto now = std::chrono::steady_clock::now();
            if (s && s->getChildByTag(kShiftLayerTag)) {
                shift.wall += std::chrono::duration<double>(now - last).count();
                shift.game += 1.0 / 60;
            }
            last = now;
        });
        Autoplayer::Outcome outcome = player.run();
        if (!outcome.asked || outcome.shifts != 1) {
            std::fprintf(stderr, "autoplay bench: the shift was not played: %s\n", outcome.reason.c_str());
            return 0;
        }
        seconds = static_cast<double>(driver.time()) / 1e6;
    }
    tk::Director::reset();
    return seconds;
}

void playShift(benchmark::State& state, bool draw, bool busy) {
    double game = 0, wall = 0;
    ShiftTime shift;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double played = playOnce(draw, busy, shift);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (played <= 0) {
            state.SkipWithError("the autoplayer did not finish the shift");
            return;
        }
        game += played;
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    // the shift alone, without start-up and asset loading
    state.counters["shift_game_s"] = shift.game / static_cast<double>(state.iterations());
    state.counters["shift_x_realtime"] = shift.wall > 0 ? shift.game / shift.wall : 0;
}

void BM_AutoplayFirstShiftHeadless(benchmark::State& state) {
    playShift(state, false, false);
}
void BM_AutoplayBusyShiftHeadless(benchmark::State& state) {
    playShift(state, false, true);
}
void BM_AutoplayBusyShiftOffscreenEveryFrame(benchmark::State& state) {
    playShift(state, true, true);
}

} // namespace

BENCHMARK(BM_AutoplayFirstShiftHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayBusyShiftHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayBusyShiftOffscreenEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
