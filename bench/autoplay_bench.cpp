// Game seconds simulated per wall second while the autoplayer plays a busy shift (stage 10-3: a full
// room, four kitchenware, drinks and snacks) from a save about to play it, through the title, the map
// and the preview, headless, without drawing and with every frame drawn offscreen; 1000 means a 70 s
// shift in 70 ms. The first-shift run from a fresh save (the tutorial) is the baseline measured in the
// same run. Counters: x_realtime for the whole run (start-up and the asset loading of every screen
// included); shift_x_realtime for the first shift alone, which still loads the shift's own assets on its
// first frames; again_x_realtime for the same stage played again in the same process, its assets loaded:
// the simulation and the autoplayer's looks only. The shift figures are the best iteration's; the _cpu_
// ones divide by this thread's processor time instead of wall time.
//
// Release, 15 shared cores (load 9 to 15), one core used, best of 5 runs, before -> after the class-name
// cache, the in-place tree walk and the cheaper texture decoding:
//   busy, headless:   x_realtime 102 -> 140, shift 343 -> 629 (cpu 383 -> 747),
//                     again 929 -> 1327 (cpu 1155 -> 1962)
//   tutorial:         x_realtime 51 -> 62, shift 374 -> 452
//   busy, offscreen:  x_realtime 0.32 -> 0.31, shift 0.32 -> 0.31 (cpu 0.36 -> 0.32): unchanged, one run each
// Drawing is almost all (93 %) inside SDL's software triangle rasteriser; textures are uploaded once.
//
// Then textures decoding their pixels only when a renderer first reads them (sizes from the headers),
// Release, load 11 to 12, best of 4 runs each, before and after run in turns:
//   busy, headless:   x_realtime 213 -> 866, shift 837 -> 1757 (cpu 934 -> 2180),
//                     again 1533 -> 1876 (cpu 2071 -> 2343)
//   tutorial:         x_realtime 96 -> 570, shift 663 -> 1472 (cpu 732 -> 1811)
//   busy, offscreen:  x_realtime 0.60 -> 0.47, shift 0.61 -> 0.48 (cpu 0.62 -> 0.58), one run each: the
//                     sheets loaded ahead are now decoded on this thread in the first frame drawing them
// A headless run now holds the sheets' file bytes instead of about 324 MB of pixels. A window decodes
// at load as before, async loads on their worker.
#include "BusyStage.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "host/autoplay/Autoplayer.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <time.h>

namespace {

using namespace busy_stage;

struct ShiftTime {
    double game = 0, wall = 0, cpu = 0;
    double frameWall = 0; // time inside the frames and touches; the rest of wall is the autoplayer's looks
    double lookShare() const { return frameWall > 0 ? (wall - frameWall) / frameWall : 0; }
    double rate() const { return wall > 0 ? game / wall : 0; }
    double cpuRate() const { return cpu > 0 ? game / cpu : 0; }
};

// This thread's processor time: on a busy shared machine wall time also counts the neighbours' work.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// What one run measured: game seconds in all, and the frames of its first and second shift.
struct Run {
    double seconds = 0;
    // durable save commits from the frame that starts the first shift to the frame that is back on the
    // map after it
    uint64_t shiftCommits = 0;
    ShiftTime first, again;
};

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums the time inside the frames and inside the touches the autoplayer sends (the game's answer to
// them): the game's own work, against which the autoplayer's looks are measured. The steady clock, read
// in user space: this thread's processor-time clock is a system call taking the scheduler's lock (about
// a microsecond, more under load), against a busy shift's frame of some 6 microseconds with its looks,
// so reading it around every frame made much of what the looks seemed to cost.
class TimedDriver : public HeadlessDriver {
public:
    using HeadlessDriver::HeadlessDriver;
    double frameWall = 0;
    void runFrame() override {
        double t0 = wallSeconds();
        HeadlessDriver::runFrame();
        frameWall += wallSeconds() - t0;
    }
    void touch(tk::TouchPhase phase, tk::Vec2 designPoint) override {
        double t0 = wallSeconds();
        HeadlessDriver::touch(phase, designPoint);
        frameWall += wallSeconds() - t0;
    }
};

// One game played by the good player (or until it gives up); false when the shifts were not played.
// busy: the busy stage from a prepared save, played `times` in one process; otherwise the first shift of
// a fresh save.
bool playOnce(bool draw, bool busy, int times, Run& run) {
    namespace fs = std::filesystem;
    fs::path save = fs::temp_directory_path() / "tavok-autoplay-bench";
    Options o;
    o.headless = true;
    o.autoplay.enabled = true;
    o.autoplay.stages = 1;
    int shifts = 1;
    if (busy) {
        if (!prepareSave(save)) return false;
        o.autoplay.stages.reset();
        o.autoplay.stage = std::make_pair(kLevel, kStage);
        o.autoplay.repeat = shifts = times;
    } else {
        fs::remove_all(save);
        fs::create_directories(save);
        resetEngine(save);
    }
    std::unique_ptr<tk::Application> app = createApplication();
    std::ostringstream out;
    {
        TimedDriver driver(*app, o, out);
        if (!driver.launch()) return false;
        Autoplayer player(driver, o.autoplay, out);
        std::unique_ptr<tk::OffscreenRenderer> offscreen;
        if (draw) offscreen = tk::OffscreenRenderer::create(kWidth, kHeight);
        // a shift's own share: wall time from one frame to the next while it runs, looks included
        auto last = std::chrono::steady_clock::now();
        // processor time only where a counted shift starts and ends, not at every frame
        double cpuMark = 0, lastFrameWall = 0;
        ShiftTime* counting = nullptr;
        int shiftsSeen = 0;
        bool inShift = false;
        uint64_t commitsBefore = ConfigXml::commitCount(), shiftBase = 0;
        player.setAfterFrame([&] {
            tk::Scene* s = tk::Director::getInstance()->getRunningScene();
            if (offscreen && s) offscreen->render(*s);
            auto now = std::chrono::steady_clock::now();
            bool shiftNow = s && s->getChildByTag(kShiftLayerTag);
            if (shiftNow && !inShift && ++shiftsSeen == 1) shiftBase = commitsBefore;
            if (!shiftNow && inShift && shiftsSeen == 1)
                run.shiftCommits = ConfigXml::commitCount() - shiftBase;
            commitsBefore = ConfigXml::commitCount();
            inShift = shiftNow;
            ShiftTime* counted =
                shiftNow && shiftsSeen <= 2 ? (shiftsSeen == 1 ? &run.first : &run.again) : nullptr;
            if (counted != counting) {
                double c = threadSeconds();
                if (counting) counting->cpu += c - cpuMark;
                cpuMark = c;
                counting = counted;
            }
            if (counted) {
                counted->wall += std::chrono::duration<double>(now - last).count();
                counted->frameWall += driver.frameWall - lastFrameWall;
                counted->game += 1.0 / 60;
            }
            last = now;
            lastFrameWall = driver.frameWall;
        });
        Autoplayer::Outcome outcome = player.run();
        if (counting) counting->cpu += threadSeconds() - cpuMark;
        if (!outcome.asked || outcome.shifts != shifts) {
            std::fprintf(stderr, "autoplay bench: the shifts were not played: %s\n", outcome.reason.c_str());
            return false;
        }
        run.seconds = static_cast<double>(driver.time()) / 1e6;
    }
    tk::Director::reset();
    return run.seconds > 0;
}

void playShift(benchmark::State& state, bool draw, bool busy, int times = 1) {
    double game = 0, wall = 0;
    Run best;
    double bestCpu = 0, bestAgainCpu = 0;
    uint64_t commits = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Run run;
        bool played = playOnce(draw, busy, times, run);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!played) {
            state.SkipWithError("the autoplayer did not finish the shift");
            return;
        }
        game += run.seconds;
        // the shift figures are the best run's: on a shared machine the others mostly measure the neighbours
        if (run.first.rate() > best.first.rate()) best.first = run.first;
        if (run.again.rate() > best.again.rate()) best.again = run.again;
        bestCpu = std::max(bestCpu, run.first.cpuRate());
        bestAgainCpu = std::max(bestAgainCpu, run.again.cpuRate());
        commits = run.shiftCommits;
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    // the first shift alone, without start-up, but with the assets it loads on its first frames
    state.counters["shift_game_s"] = best.first.game;
    state.counters["shift_x_realtime"] = best.first.rate();
    state.counters["shift_cpu_x_realtime"] = bestCpu;
    state.counters["shift_commits"] = double(commits);
    // the same stage played again in the same process, its assets already loaded: simulation and looks
    if (times > 1) {
        state.counters["again_game_s"] = best.again.game;
        state.counters["again_x_realtime"] = best.again.rate();
        state.counters["again_cpu_x_realtime"] = bestAgainCpu;
        // the looks' time over the game's own (frames and touches) in the shift played again
        // (goal <= 0.25)
        state.counters["again_look_share"] = best.again.lookShare();
    }
    state.counters["shift_look_share"] = best.first.lookShare();
}

void BM_AutoplayFirstShiftHeadless(benchmark::State& state) {
    playShift(state, false, false);
}
void BM_AutoplayBusyShiftHeadless(benchmark::State& state) {
    playShift(state, false, true, 2);
}
void BM_AutoplayBusyShiftOffscreenEveryFrame(benchmark::State& state) {
    playShift(state, true, true);
}

} // namespace

BENCHMARK(BM_AutoplayFirstShiftHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayBusyShiftHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayBusyShiftOffscreenEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
