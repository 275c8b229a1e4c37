// Frame times of the game window while the autoplayer plays the busy stage (10-3: a full room, four
// kitchenware, drinks and snacks) from a save about to play it, with the default renderer. Each frame's
// work is its events, step, draw and present, without the wait that paces 60 frames a second and without
// the autoplayer's looks between frames (a player has none). Counters, over the frames of the shift:
// work_median_ms and work_p95_ms (60 frames a second needs 16.7 ms), slow_share (frames over 16.7 ms),
// shift_frames. Needs a display: run under
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench/window_frame_bench
// It measures the machine as much as the game: run it on an idle machine.
#include "BusyStage.h"
#include "host/autoplay/Autoplayer.h"
#include "host/desktop/WindowDriver.h"
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using namespace busy_stage;

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void BM_WindowBusyShift(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path save = fs::temp_directory_path() / "tavok-window-frame-bench";
    std::vector<double> shiftWork;
    for (auto _ : state) {
        if (!prepareSave(save)) {
            state.SkipWithError("the game did not start to prepare its save");
            return;
        }
        Options o;
        o.frameWidth = kWidth, o.frameHeight = kHeight;
        o.autoplay.enabled = true;
        o.autoplay.stage = std::make_pair(kLevel, kStage);
        o.autoplay.repeat = 1;
        std::unique_ptr<tk::Application> app = createApplication();
        std::ostringstream out;
        std::vector<double> work;
        {
            WindowDriver driver(*app, o, out);
            std::string error;
            const char* video = nullptr;
            if (!driver.open(error) || !(video = SDL_GetCurrentVideoDriver()) ||
                std::strcmp(video, "dummy") == 0 || std::strcmp(video, "offscreen") == 0) {
                state.SkipWithError("no display (run under xvfb-run)");
                return;
            }
            if (!driver.launch()) {
                state.SkipWithError("the game failed to start");
                return;
            }
            driver.recordFrameWork(&work);
            Autoplayer player(driver, o.autoplay, out);
            // the frames of the shift: those whose scene holds the shift layer
            player.setAfterFrame([&] {
                tk::Scene* s = tk::Director::getInstance()->getRunningScene();
                if (s && s->getChildByTag(kShiftLayerTag) && !work.empty()) shiftWork.push_back(work.back());
            });
            Autoplayer::Outcome outcome = player.run();
            if (!outcome.asked || outcome.shifts != 1) {
                state.SkipWithError(("the shift was not played: " + outcome.reason).c_str());
                return;
            }
        }
        tk::Director::reset();
    }
    const double budget = 1000.0 / 60;
    state.counters["shift_frames"] = double(shiftWork.size());
    state.counters["work_median_ms"] = quantile(shiftWork, 0.5);
    state.counters["work_p95_ms"] = quantile(shiftWork, 0.95);
    state.counters["slow_share"] = shiftWork.empty()
                                       ? 0
                                       : double(std::count_if(shiftWork.begin(), shiftWork.end(),
                                                              [&](double w) { return w > budget; })) /
                                             double(shiftWork.size());
}

} // namespace

BENCHMARK(BM_WindowBusyShift)->Unit(benchmark::kMillisecond)->Iterations(1);
