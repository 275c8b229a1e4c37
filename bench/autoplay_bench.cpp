// Game seconds simulated per wall second while the autoplayer plays from a fresh save through the
// title and the map into the first shift, headless, without drawing and with every frame drawn
// offscreen. The "x_realtime" counter is the figure to read: 1000 means a 70 s shift in 70 ms.
#include "app/AppDelegate.h"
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
#include <filesystem>
#include <sstream>

namespace {

constexpr int kWidth = 1080, kHeight = 2340;

// One fresh game played by the good player for one shift (or until it gives up); returns game seconds.
double playOnce(bool draw) {
    namespace fs = std::filesystem;
    fs::path save = fs::temp_directory_path() / "tavok-autoplay-bench";
    fs::remove_all(save);
    fs::create_directories(save);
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

    Options o;
    o.headless = true;
    o.autoplay.enabled = true;
    o.autoplay.stages = 1;
    std::unique_ptr<tk::Application> app = createApplication();
    std::ostringstream out;
    double seconds = 0;
    {
        HeadlessDriver driver(*app, o, out);
        if (!driver.launch()) return 0;
        Autoplayer player(driver, o.autoplay, out);
        std::unique_ptr<tk::OffscreenRenderer> offscreen;
        if (draw) {
            offscreen = tk::OffscreenRenderer::create(kWidth, kHeight);
            player.setAfterFrame([&] {
                if (tk::Scene* s = tk::Director::getInstance()->getRunningScene()) offscreen->render(*s);
            });
        }
        player.run();
        seconds = static_cast<double>(driver.time()) / 1e6;
    }
    tk::Director::reset();
    return seconds;
}

void playFirstShift(benchmark::State& state, bool draw) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game += playOnce(draw);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
}

void BM_AutoplayHeadless(benchmark::State& state) {
    playFirstShift(state, false);
}
void BM_AutoplayOffscreenEveryFrame(benchmark::State& state) {
    playFirstShift(state, true);
}

} // namespace

BENCHMARK(BM_AutoplayHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayOffscreenEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
