// Long play in one process: the autoplayer (good player, headless) plays its way to level 5 (12 stages),
// then plays stage 4-3 again and again, 1,000 shifts in all, sampling the process's resident memory
// (RSS) and the heap in use after every shift. Past the warm-up (the first 100 shifts of the repeats,
// which load what the stage and its screens need) memory must stay flat: the benchmark fails when RSS
// rises more than 1 % above where the warm-up ended. Counters: rss_mb at the end of the warm-up and at
// the end, rss_growth_pct, heap_mb likewise and heap_kb_per_shift, the heap's slope over the measured
// shifts. Run from a Release build, alone (it takes a few minutes):
//   build/bench/bench/soak_bench
#include "app/AppDelegate.h"
#include "engine/platform/Application.h"
#include "host/app/Host.h"
#include "host/desktop/CommandLine.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <ostream>
#include <streambuf>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kProgressStages = 12; // 1-1 .. 4-3
constexpr int kShifts = 1000;       // progress and repeats together
constexpr int kWarmUpRepeats = 100;
constexpr double kMaxGrowthPct = 1.0;

struct Sample {
    double rssMb = 0, heapMb = 0;
};

Sample sampleMemory() {
    Sample s;
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    s.rssMb = double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
    s.heapMb = double(mallinfo2().uordblks) / 1e6;
    return s;
}

// Takes a sample at every "autoplay {...}" line, one per finished shift; drops the rest.
class ShiftSampler : public std::streambuf {
public:
    std::vector<Sample> samples;

protected:
    int overflow(int c) override {
        if (c == '\n') {
            if (line_.rfind("autoplay {", 0) == 0) samples.push_back(sampleMemory());
            line_.clear();
        } else if (c != EOF && line_.size() < 16) {
            line_ += char(c);
        }
        return c == EOF ? 0 : c;
    }

private:
    std::string line_;
};

bool play(const Options& o, std::ostream& out) {
    std::unique_ptr<tk::Application> app = createApplication();
    std::ofstream err("/dev/null");
    return runHost(o, *app, out, err) == 0;
}

void BM_Soak1000Shifts(benchmark::State& state) {
    namespace fs = std::filesystem;
    for (auto _ : state) {
        fs::path save = fs::temp_directory_path() / "tavok-soak-bench";
        fs::remove_all(save);
        Options o;
        o.headless = true;
        o.saveDir = save.string();
        o.autoplay.enabled = true;
        o.autoplay.stages = kProgressStages;
        ShiftSampler sampler;
        std::ostream out(&sampler);
        bool ok = play(o, out);
        o.autoplay.stages.reset();
        o.autoplay.stage = std::make_pair(4, 3);
        o.autoplay.repeat = kShifts - kProgressStages;
        ok = ok && play(o, out);
        const auto& s = sampler.samples;
        size_t warm = kProgressStages + kWarmUpRepeats - 1;
        if (!ok || s.size() != size_t(kShifts)) {
            state.SkipWithError("the autoplayer did not play every shift");
            return;
        }
        double peak = 0;
        for (size_t i = warm; i < s.size(); ++i) peak = std::max(peak, s[i].rssMb);
        double growth = (peak - s[warm].rssMb) / s[warm].rssMb * 100;
        state.counters["rss_warm_mb"] = s[warm].rssMb;
        state.counters["rss_end_mb"] = s.back().rssMb;
        state.counters["rss_growth_pct"] = growth;
        state.counters["heap_warm_mb"] = s[warm].heapMb;
        state.counters["heap_end_mb"] = s.back().heapMb;
        state.counters["heap_kb_per_shift"] =
            (s.back().heapMb - s[warm].heapMb) * 1000 / double(s.size() - 1 - warm);
        for (size_t i = 0; i < s.size(); i += 100)
            std::fprintf(stderr, "soak: shift %4zu rss %.1f MB heap %.1f MB\n", i + 1, s[i].rssMb,
                         s[i].heapMb);
        std::fprintf(stderr, "soak: shift %4zu rss %.1f MB heap %.1f MB\n", s.size(), s.back().rssMb,
                     s.back().heapMb);
        if (growth > kMaxGrowthPct) state.SkipWithError("RSS grew more than 1 % after the warm-up");
        fs::remove_all(save);
    }
}

} // namespace

BENCHMARK(BM_Soak1000Shifts)->Unit(benchmark::kSecond)->Iterations(1);
