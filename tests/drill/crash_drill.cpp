// The crash and I/O fault drill of the save: runs the real tavok program, kills it at save-file
// operations and at random moments, fails each operation in turn, and checks after every run that
// the save the next launch finds is an old or a new state of the player, never a fresh player
// while a good copy existed. Usage:
//   crash_drill --tavok PATH --assets DIR --work DIR [--kills N] [--seed S] [--every] [--jobs J]
//               [--no-shift]
// --kills N kills in all (spread over the scenarios, half at operations, half at random moments);
// --every adds a kill before and a failure of every operation of every scenario; --jobs runs J
// drills side by side; --no-shift leaves out the slowest scenario (a whole shift by the autoplayer).
#include "data/ConfigXml.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kClock = "2026-12-20 12:00:00"; // tavok's own headless clock
std::string gTavok, gAssets;

struct Outcome {
    bool killed = false;
    int status = 0;
    std::string err;
    double seconds = 0;
};

// One run of tavok on the save in dir with the fault plan (empty: none); killAfterUs > 0 kills it
// from outside after that many microseconds.
Outcome runTavok(const fs::path& dir, const std::vector<std::string>& args, const std::string& plan,
                 long killAfterUs = 0) {
    fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* e = std::fopen(errFile.c_str(), "w");
        std::FILE* o = std::fopen("/dev/null", "w");
        if (e) dup2(fileno(e), 2);
        if (o) dup2(fileno(o), 1);
        if (plan.empty())
            unsetenv("TAVOK_SAVE_FAULT");
        else
            setenv("TAVOK_SAVE_FAULT", plan.c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        std::vector<std::string> all = {gTavok,       "--headless", "--save-dir",
                                        dir.string(), "--assets",   gAssets};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(gTavok.c_str(), argv.data());
        _exit(127);
    }
    if (killAfterUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    out.err = ss.str();
    return out;
}

void useSaveDir(const fs::path& dir) {
    tk::FileUtils::getInstance().setWritablePath(dir.string() + "/");
    tk::Clock::getInstance().useFake(kClock);
}

// What the next launch finds: every key of the save after the store opened it (recovering it as the
// game would), as one text.
std::string stateOf(const fs::path& dir) {
    ConfigXml::reset();
    useSaveDir(dir);
    ConfigXml::getProp("ABCD", "AAA");
    std::map<std::string, std::string> sorted(dynaConf.begin(), dynaConf.end());
    std::string s;
    for (auto& [k, v] : sorted) s += k + "=" + v + "\n";
    ConfigXml::reset();
    return s;
}

void put(const char* key, int v) {
    ConfigXml::setProp("ABCD", key, std::to_string(v), false);
}

struct Scenario {
    std::string name;
    std::function<void(const fs::path&)> prepare; // the save before the run, in an empty folder
    std::vector<std::string> args;
    std::set<std::string> valid; // every state the run commits, and the one before it
    int ops = 0;
    double seconds = 0;
};

// A player at level 3 with the first two levels starred and the lessons done.
void player(const fs::path& dir) {
    ConfigXml::reset();
    useSaveDir(dir);
    ConfigXml::getProp("ABCD", "AAA");
    put("AAA", 3);
    put("CCC", 7);
    put("DDD", 1200);
    put("PPP", 1);
    put("QQQ", 1);
    for (const char* k : {"LLL_1_1", "LLL_1_2", "LLL_1_3", "LLL_2_1", "LLL_2_2", "LLL_2_3"}) put(k, 3);
    ConfigXml::commit();
    put("EEE", 5); // so the last good copy is a player too
    ConfigXml::reset();
}

void copyTree(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(from)) fs::copy(e.path(), to / e.path().filename());
}

struct Drill {
    fs::path work;
    std::mt19937 rng;
    long runs = 0, kills = 0, faults = 0, bad = 0;

    std::string runName = "run";
    fs::path base(const Scenario& s) { return work / (s.name + ".base"); }
    fs::path run() { return work / runName; }

    void fresh(const Scenario& s) { copyTree(base(s), run()); }

    // The trace run counts the operations; a kill just after each rename onto the save gives each
    // committed state.
    void learn(Scenario& s) {
        fs::remove_all(base(s));
        fs::create_directories(base(s));
        s.prepare(base(s));
        fs::path copy = work / "base-state";
        copyTree(base(s), copy);
        s.valid.insert(stateOf(copy));
        fresh(s);
        Outcome t = runTavok(run(), s.args, "trace");
        ++runs;
        if (t.status != 0) {
            std::cerr << "crash drill: " << s.name << ": the traced run failed:\n" << t.err;
            std::exit(1);
        }
        s.seconds = t.seconds;
        s.valid.insert(stateOf(run()));
        std::string savePath = (run() / "Tavok_config.xml").string();
        std::istringstream lines(t.err);
        std::string line;
        std::vector<int> commits;
        while (std::getline(lines, line)) {
            int n = 0;
            char op[32] = {}, path[4096] = {};
            if (std::sscanf(line.c_str(), "save-op %d %31s %4095s", &n, op, path) != 3) continue;
            s.ops = std::max(s.ops, n);
            if (std::string(op) == "rename" && path == savePath) commits.push_back(n);
        }
        for (int c : commits) {
            fresh(s);
            runTavok(run(), s.args, "kill=" + std::to_string(c + 1));
            ++runs;
            s.valid.insert(stateOf(run()));
        }
        std::printf("%-16s %3d save-file operations, %zu commits, %zu states, %.2f s a run\n", s.name.c_str(),
                    s.ops, commits.size(), s.valid.size(), s.seconds);
    }

    void check(const Scenario& s, const std::string& what) {
        std::string st = stateOf(run());
        if (s.valid.count(st)) return;
        ++bad;
        std::cerr << "crash drill: " << s.name << ", " << what
                  << ": the save holds a state the run never had:\n"
                  << st;
    }

    void killAtOp(const Scenario& s, int k) {
        fresh(s);
        Outcome o = runTavok(run(), s.args, "kill=" + std::to_string(k));
        ++runs;
        ++kills;
        check(s, "killed before operation " + std::to_string(k) + (o.killed ? "" : " (ran to its end)"));
    }

    void killAtRandom(const Scenario& s) {
        std::uniform_int_distribution<long> when(1, std::max(2L, long(s.seconds * 1e6)));
        long us = when(rng);
        fresh(s);
        runTavok(run(), s.args, "", us);
        ++runs;
        ++kills;
        check(s, "killed after " + std::to_string(us) + " us");
    }

    void failOp(const Scenario& s, int k) {
        fresh(s);
        Outcome o = runTavok(run(), s.args, "fail=" + std::to_string(k));
        ++runs;
        ++faults;
        if (o.status != 0) {
            ++bad;
            std::cerr << "crash drill: " << s.name << ": failing operation " << k << " ended the run ("
                      << o.status << "):\n"
                      << o.err;
        }
        check(s, "operation " + std::to_string(k) + " failed");
    }

    // Every read failing: the game plays on, and the save is left exactly as it was.
    void failAllReads(const Scenario& s) {
        fresh(s);
        std::string before;
        {
            std::ifstream in(run() / "Tavok_config.xml", std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            before = ss.str();
        }
        Outcome o = runTavok(run(), s.args, "fail-all=read");
        ++runs;
        ++faults;
        std::ifstream in(run() / "Tavok_config.xml", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bool same = ss.str() == before;
        bool told = o.err.find("cannot be read") != std::string::npos;
        if (o.status != 0 || !same || !told) {
            ++bad;
            std::cerr << "crash drill: " << s.name << ": with every read failing, exit " << o.status
                      << (same ? "" : ", the save changed") << (told ? "" : ", nothing said on stderr")
                      << "\n";
        }
        check(s, "every read failed");
    }
};

} // namespace

int main(int argc, char** argv) {
    fs::path work;
    long killsWanted = 0;
    unsigned seed = 20261220;
    bool every = false, noShift = false;
    int jobs = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "crash drill: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--tavok")
            gTavok = value();
        else if (a == "--assets")
            gAssets = value();
        else if (a == "--work")
            work = value();
        else if (a == "--kills")
            killsWanted = std::stol(value());
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::stoul(value()));
        else if (a == "--every")
            every = true;
        else if (a == "--no-shift")
            noShift = true;
        else if (a == "--jobs")
            jobs = std::max(1, std::stoi(value()));
        else {
            std::cerr << "crash drill: unknown argument " << a << "\n"
                      << "usage: crash_drill --tavok PATH --assets DIR --work DIR [--kills N] [--seed S] "
                         "[--every]\n";
            return 2;
        }
    }
    if (gTavok.empty() || gAssets.empty() || work.empty()) {
        std::cerr
            << "usage: crash_drill --tavok PATH --assets DIR --work DIR [--kills N] [--seed S] [--every]\n";
        return 2;
    }
    fs::remove_all(work);
    fs::create_directories(work);
    ConfigXml::setDurable(false); // the drill's own reading; tavok syncs as it always does

    std::vector<Scenario> scenarios = {
        {"fresh start", [](const fs::path&) {}, {"--frames", "30"}, {}},
        {"damage recovery",
         [](const fs::path& dir) {
             player(dir);
             std::ofstream(dir / "Tavok_config.xml", std::ios::trunc) << "<config><ABCD DDD=";
         },
         {"--frames", "30"},
         {}},
        {"missing save",
         [](const fs::path& dir) {
             player(dir);
             fs::remove(dir / "Tavok_config.xml");
         },
         {"--frames", "30"},
         {}},
        {"player launch", player, {"--frames", "30"}, {}},
        {"shift", player, {"--autoplay", "--autoplay-stages", "1"}, {}},
    };
    if (noShift) scenarios.pop_back();
    Drill d{work, std::mt19937(seed)};
    auto t0 = std::chrono::steady_clock::now();
    for (auto& s : scenarios) d.learn(s);
    // Each job takes every jobs-th piece of work in its own folder; the counts come back in a file.
    std::vector<pid_t> workers;
    std::fflush(stdout); // the jobs must not print the learning lines again
    for (int j = 0; j < jobs; ++j) {
        pid_t pid = jobs == 1 ? 0 : fork();
        if (pid != 0) {
            workers.push_back(pid);
            continue;
        }
        Drill w{work, std::mt19937(seed + 7919u * unsigned(j))};
        w.runName = "run-" + std::to_string(j);
        long piece = 0;
        auto mine = [&] { return piece++ % jobs == j; };
        if (every)
            for (auto& s : scenarios)
                for (int k = 1; k <= s.ops + 1; ++k) {
                    if (mine()) w.killAtOp(s, k);
                    if (k <= s.ops && mine()) w.failOp(s, k);
                }
        for (long i = 0; i < killsWanted; ++i) {
            const Scenario& s = scenarios[static_cast<size_t>(i) % scenarios.size()];
            if (!mine()) continue;
            if (i % 2 == 0)
                w.killAtOp(s, std::uniform_int_distribution<int>(1, s.ops + 1)(w.rng));
            else
                w.killAtRandom(s);
        }
        if (j == 0) {
            // a few failures even in the shortest run
            for (auto& s : scenarios) w.failOp(s, std::uniform_int_distribution<int>(1, s.ops)(w.rng));
            w.failAllReads(scenarios[3]);
        }
        if (jobs == 1) {
            d.runs += w.runs, d.kills += w.kills, d.faults += w.faults, d.bad += w.bad;
            break;
        }
        std::ofstream(work / ("counts-" + std::to_string(j)))
            << w.runs << " " << w.kills << " " << w.faults << " " << w.bad << "\n";
        std::fflush(nullptr);
        _exit(0);
    }
    for (size_t j = 0; j < workers.size(); ++j) {
        int status = 0;
        waitpid(workers[j], &status, 0);
        std::ifstream in(work / ("counts-" + std::to_string(j)));
        long r = 0, k = 0, f = 0, b = 1;
        in >> r >> k >> f >> b;
        d.runs += r, d.kills += k, d.faults += f, d.bad += b;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%ld runs, %ld kills, %ld faults, %ld bad states, %.1f s\n", d.runs, d.kills, d.faults, d.bad,
                secs);
    return d.bad == 0 ? 0 : 1;
}
