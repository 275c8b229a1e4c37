// Heap allocations per frame, over 600 frames: a busy shift (stage 10-3 played by the good player, from
// its 600th frame on, when its assets are loaded) and the idle level map of the same save. Only the frame
// itself is counted (Director main loop, timers, actions, drawing hooks), on the main thread: the
// autoplayer's looks and taps between frames are the test driver's, not the game's.
//
// Counters: zero_frames (frames that allocated nothing), median, mean and max allocations per frame,
// bytes per frame; steady_frames, the frames that made and destroyed no engine object (node, action,
// animation, texture), and steady_allocs, the allocations in those: the goal is 0. A frame where something
// starts or ends (a guest comes, a dish appears, a face changes, a coin goes) may allocate.
#include "BusyStage.h"
#include "engine/scene/Scene.h"
#include "host/autoplay/Autoplayer.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptRunner.h"
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <functional>
#include <new>
#include <vector>

namespace {

thread_local bool tCounting = false;
std::atomic<long> gAllocs{0}, gBytes{0};

// TAVOK_ALLOC_STACKS=N prints the call stacks of the first N counted allocations (addresses for
// addr2line -f -C -e frame_alloc_bench: offsets in the program), to find what allocates.
long gStacksLeft = [] {
    const char* e = std::getenv("TAVOK_ALLOC_STACKS");
    return e ? std::atol(e) : 0L;
}();

void printStack() {
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    std::fprintf(stderr, "alloc:");
    for (int i = 2; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_fbase)
            std::fprintf(stderr, " %lx", (unsigned long)((char*)frames[i] - (char*)info.dli_fbase) - 1);
    }
    std::fprintf(stderr, "\n");
    inside = false;
}

void* counted(std::size_t n, std::size_t align = 0) {
    if (tCounting) {
        gAllocs.fetch_add(1, std::memory_order_relaxed);
        gBytes.fetch_add(long(n), std::memory_order_relaxed);
        if (gStacksLeft > 0) {
            --gStacksLeft;
            printStack();
        }
    }
    if (n == 0) n = 1;
    void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
    return p;
}

} // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = counted(n, std::size_t(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counted(n);
}
// the replacement operator new takes its memory from malloc, so free is the matching release
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace busy_stage;

constexpr int kFrames = 600;

struct FrameCount {
    long allocs, bytes;
    bool steady; // no engine object (node, action, animation, texture) was made or destroyed
};

// Counts the allocations of each frame it runs while `recording` says so.
class CountingDriver : public HeadlessDriver {
public:
    using HeadlessDriver::HeadlessDriver;
    std::function<bool()> recording;
    std::vector<FrameCount> frames;

    void runFrame() override {
        bool rec = recording && recording();
        uint64_t made = tk::Ref::createdCount(), gone = tk::Ref::destroyedCount();
        long a0 = gAllocs.load(), b0 = gBytes.load();
        tCounting = rec;
        HeadlessDriver::runFrame();
        tCounting = false;
        if (rec)
            frames.push_back({gAllocs.load() - a0, gBytes.load() - b0,
                              tk::Ref::createdCount() == made && tk::Ref::destroyedCount() == gone});
        if (rec && gStacksLeft > 0) std::fprintf(stderr, "frame steady=%d\n", int(frames.back().steady));
    }
};

void report(benchmark::State& state, std::vector<FrameCount> f) {
    if (f.empty()) {
        state.SkipWithError("no frame was counted");
        return;
    }
    long total = 0, bytes = 0, zero = 0, steady = 0, steadyAllocs = 0;
    for (auto& c : f) {
        total += c.allocs, bytes += c.bytes, zero += c.allocs == 0;
        if (c.steady) ++steady, steadyAllocs += c.allocs;
    }
    state.counters["steady_frames"] = double(steady);
    state.counters["steady_allocs"] = double(steadyAllocs); // the goal: 0
    std::sort(f.begin(), f.end(),
              [](const FrameCount& a, const FrameCount& b) { return a.allocs < b.allocs; });
    state.counters["frames"] = double(f.size());
    state.counters["zero_frames"] = double(zero);
    state.counters["median"] = double(f[f.size() / 2].allocs);
    state.counters["mean"] = double(total) / double(f.size());
    state.counters["max"] = double(f.back().allocs);
    state.counters["bytes_per_frame"] = double(bytes) / double(f.size());
}

std::filesystem::path savePath() {
    return std::filesystem::temp_directory_path() / "tavok-frame-alloc-bench";
}

// Plays from the busy stage's save with a counting driver; play drives it and says why it failed.
void countFrames(benchmark::State& state, Options o,
                 const std::function<std::string(CountingDriver&)>& play) {
    std::vector<FrameCount> counted;
    for (auto _ : state) {
        if (!prepareSave(savePath())) {
            state.SkipWithError("the game did not start");
            return;
        }
        o.headless = true;
        std::unique_ptr<tk::Application> app = createApplication();
        std::ostringstream out;
        {
            CountingDriver driver(*app, o, out);
            std::string error = driver.launch() ? play(driver) : "the game did not launch";
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            counted = std::move(driver.frames);
        }
        tk::Director::reset();
    }
    report(state, std::move(counted));
}

void BM_FrameAllocationsBusyShift(benchmark::State& state) {
    Options o;
    o.autoplay.enabled = true;
    o.autoplay.stage = std::make_pair(kLevel, kStage);
    o.autoplay.repeat = 1;
    countFrames(state, o, [&o](CountingDriver& driver) {
        int shiftFrames = 0;
        driver.recording = [&] {
            tk::Scene* s = tk::Director::getInstance()->getRunningScene();
            if (!s || !s->getChildByTag(kShiftLayerTag)) return false;
            ++shiftFrames;
            return shiftFrames > kFrames && shiftFrames <= 2 * kFrames;
        };
        std::ostringstream out;
        Autoplayer player(driver, o.autoplay, out);
        Autoplayer::Outcome outcome = player.run();
        return outcome.shifts == 1 ? std::string() : "the shift was not played: " + outcome.reason;
    });
}

void BM_FrameAllocationsIdleMap(benchmark::State& state) {
    countFrames(state, Options(), [](CountingDriver& driver) {
        // the title, then the map and its first notices, then the map left alone
        Script script;
        std::string err;
        if (!parseScript("wait 2\ntap-node class=MenuItemSprite image=welcome_bg.png\nwait 30\n", "idle-map",
                         script, err))
            return err;
        std::ostringstream out;
        ScriptRunner runner(driver, out, kWidth, kHeight);
        if (runner.run(script).exitCode != 0) return std::string("the script did not reach the map");
        driver.recording = [] { return true; };
        for (int i = 0; i < kFrames; ++i) driver.runFrame();
        return std::string();
    });
}

} // namespace

BENCHMARK(BM_FrameAllocationsBusyShift)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FrameAllocationsIdleMap)->Unit(benchmark::kMillisecond)->Iterations(1);
