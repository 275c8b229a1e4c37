// The save store on a late-game save of 400 keys: a commit (print, temp file, sync, last-good link,
// rename, directory sync) beside a bare write+fsync+rename of the same bytes, with and without the
// sync, and the in-memory reads and writes; the baselines run in the same process and
// "vs_baseline" is the ratio.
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

template <class F> double secondsPerCall(F&& f, int reps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

void reportRatio(benchmark::State& state, double seconds, double baseline) {
    state.counters["vs_baseline"] = seconds / (double(state.iterations()) * baseline);
}

void BM_Commit(benchmark::State& state) {
    bool durable = state.range(0) != 0;
    makeLateGameSave();
    ConfigXml::setDurable(durable);
    ConfigXml::setProp("ABCD", "DDD", "1", false);
    ConfigXml::commit();
    std::string bytes = slurp(savePath());
    // Baseline: the same bytes written, synced and renamed with nothing else.
    double baseline =
        secondsPerCall([&](int) { bareReplace(savePath(), bytes, durable); }, durable ? 100 : 1000);
    int v = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ConfigXml::setProp("ABCD", "DDD", std::to_string(1000 + (++v % 9000)), false); // same length
        ConfigXml::commit();
    }
    reportRatio(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                baseline);
    state.SetLabel(durable ? "durable (fsync file + dir, last-good link)" : "no sync");
}
BENCHMARK(BM_Commit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
