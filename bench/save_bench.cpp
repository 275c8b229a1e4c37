// The save store on a late-game save of 400 keys: a commit (print, temp file, sync, last-good link,
// rename, directory sync) beside a bare write+fsync+rename of the same bytes and a careful one (the
// same and the directory sync), with and without the syncs, taking turns in one loop; and the
// in-memory reads and writes.
#include "data/ConfigXml.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tinyxml2.h>
#include <unistd.h>

namespace {

std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tavok-save-bench-" + std::to_string(getpid()));
    return dir;
}

std::string savePath() {
    return (benchDir() / "Tavok_config.xml").string();
}

// A fresh store holding 400 keys in "ABCD", as after most of the game.
void makeLateGameSave() {
    auto dir = benchDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tk::FileUtils::getInstance().setWritablePath(dir.string() + "/");
    tk::Clock::getInstance().useFake("2026-12-20 12:00:00");
    ConfigXml::reset();
    ConfigXml::setDurable(false);
    ConfigXml::getProp("ABCD", "AAA");
    // Written straight into the document: 400 setProp calls would be the benchmark itself.
    tinyxml2::XMLDocument doc;
    doc.LoadFile(savePath().c_str());
    auto* abcd = doc.RootElement()->FirstChildElement("ABCD");
    int n = 0;
    for (const auto* a = abcd->FirstAttribute(); a; a = a->Next()) ++n;
    for (int level = 1; n < 400; ++level)
        for (int stage = 1; stage <= 3 && n < 400; ++stage, ++n)
            abcd->SetAttribute(("LLL_" + std::to_string(level) + "_" + std::to_string(stage)).c_str(),
                               ConfigXml::save(std::to_string(stage)).c_str());
    doc.SaveFile(savePath().c_str());
    ConfigXml::reset();
    ConfigXml::getProp("ABCD", "AAA");
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// tinyxml2 alone: parse the save, change one attribute, print it to memory.
void parseChangePrint(const std::string& text, int value) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    doc.Parse(text.data(), text.size());
    doc.RootElement()->FirstChildElement("ABCD")->SetAttribute("DDD", value);
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    benchmark::DoNotOptimize(printer.CStr());
}

// The bare replace: write, optionally fsync, rename.
void bareReplace(const std::string& path, const std::string& bytes, bool sync) {
    std::string tmp = path + ".bare";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
    if (sync) ::fsync(fd);
    ::close(fd);
    std::rename(tmp.c_str(), (path + ".bare-target").c_str());
}

// What a careful writer does for a replace to survive a power cut: the bare replace, then the
// directory synced so that the rename itself is on disk.
void carefulReplace(const std::string& path, const std::string& bytes, bool sync) {
    bareReplace(path, bytes, sync);
    if (!sync) return;
    int dfd = ::open(benchDir().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dfd);
    ::close(dfd);
}

template <class F> double secondsOf(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A commit and both baselines take turns, each iteration, so that all three meet the same disk: on a
// shared machine the disk's latency moves by several times within a second, and a baseline timed in
// a block before the commits compared different moments rather than different work. The reported
// time is the commit's alone; vs_bare = commits / bare write+fsync+rename, vs_careful = commits /
// the same plus the directory sync.
void BM_Commit(benchmark::State& state) {
    bool durable = state.range(0) != 0;
    makeLateGameSave();
    ConfigXml::setDurable(durable);
    ConfigXml::setProp("ABCD", "DDD", "1", false);
    ConfigXml::commit();
    std::string bytes = slurp(savePath());
    double commits = 0, bare = 0, careful = 0;
    int v = 0;
    for (auto _ : state) {
        double c = secondsOf([&] {
            ConfigXml::setProp("ABCD", "DDD", std::to_string(1000 + (++v % 9000)), false); // same length
            ConfigXml::commit();
        });
        state.SetIterationTime(c);
        commits += c;
        bare += secondsOf([&] { bareReplace(savePath(), bytes, durable); });
        careful += secondsOf([&] { carefulReplace(savePath(), bytes, durable); });
    }
    state.counters["vs_bare"] = commits / bare;
    state.counters["vs_careful"] = commits / careful;
    double n = double(state.iterations());
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["careful_us"] = careful / n * 1e6;
    state.SetLabel(durable ? "durable (fsync file + dir, last-good link)" : "no sync");
}
BENCHMARK(BM_Commit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SetPropInMemory(benchmark::State& state) {
    makeLateGameSave();
    int v = 0;
    for (auto _ : state) ConfigXml::setProp("ABCD", "LLL_50_2", std::to_string(++v % 4), false);
    ConfigXml::reset();
}
BENCHMARK(BM_SetPropInMemory)->Unit(benchmark::kMicrosecond);

void BM_GetProp(benchmark::State& state) {
    makeLateGameSave();
    for (auto _ : state) benchmark::DoNotOptimize(ConfigXml::getProp("ABCD", "LLL_50_2"));
}
BENCHMARK(BM_GetProp)->Unit(benchmark::kMicrosecond);

void BM_Tinyxml2ParsePrint(benchmark::State& state) {
    makeLateGameSave();
    std::string text = slurp(savePath());
    int v = 0;
    for (auto _ : state) parseChangePrint(text, ++v);
}
BENCHMARK(BM_Tinyxml2ParsePrint)->Unit(benchmark::kMicrosecond);

void BM_BareWriteFsyncRename(benchmark::State& state) {
    makeLateGameSave();
    std::string text = slurp(savePath());
    for (auto _ : state) bareReplace(savePath(), text, true);
}
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

} // namespace
