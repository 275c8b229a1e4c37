/*
 * Runs the scenario checker as a separate cmake process and judges it by its exit status and its
 * output. The fixture first builds an empty folder with a small shell program and a script. Each
 * call of run then writes a rule file, starts cmake on it and keeps what it printed in log. One
 * test holds every rule true, one breaks six at once, and one varies the exit status of the shell
 * program.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// RunScenario.cmake against a stand-in for tavok, so the .check rules are tried without the game.
class RunScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // one folder per test: ctest runs them in parallel
        dir = fs::path(TAVOK_BINARY_DIR) / "host-test-runs" /
              (std::string("RunScenario.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // prints its arguments, writes a dump and a file that differs every run
        std::ofstream(dir / "fake-tavok")
            << "#!/bin/sh\n"
               "echo \"host-request {\\\"method\\\":\\\"showVideo\\\"}; done\"\n"
               "echo \"args: $*\" >&2\n"
               "mkdir -p out && printf '{\"a\": 1}' > out/tree.json\n"
               "date +%N > out/noise.txt\n"
               "exit ${FAKE_EXIT:-0}\n";
        // A file made by ofstream has no execute bit, so without this the shell program could not
        // be started.
        fs::permissions(dir / "fake-tavok", fs::perms::owner_all);
        std::ofstream(dir / "s.script") << "wait 1\n";
    }

    // exit status of the cmake run; its output in log
    int run(const std::string& rules, const std::string& env = "") {
        // The temporary stream closes at the end of this statement, so the rules are on disk
        // before cmake reads them.
        std::ofstream(dir / "s.check") << rules;
        // The shell takes env as an assignment in front of the command, so FAKE_EXIT=3 reaches
        // cmake and the programs it starts.
        std::string cmd = env + " cmake -DTAVOK=" + (dir / "fake-tavok").string() +
                          " -DSCRIPT=" + (dir / "s.script").string() + " -DWORK=" + (dir / "work").string() +
                          " -DASSETS=/tmp -P " + TAVOK_SOURCE_DIR + "/tests/scenarios/RunScenario.cmake > " +
                          (dir / "log").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream f(dir / "log");
        std::ostringstream s;
        s << f.rdbuf();
        log = s.str();
        // A status of -1 means the shell did not end normally; it differs from 0, so EXPECT_EQ
        // with 0 still fails.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    fs::path dir;
    std::string log;
};

TEST_F(RunScenario, PassingRules) {
    // The semicolon in the stdout rule separates list items in CMake, so this rule holds only if
    // its text stays whole. The dump {"a": 1} is exactly 8 bytes, the lowest size that min-bytes 8
    // accepts.
    EXPECT_EQ(run("# every rule that holds\n"
                  "args --clock \"2027-01-01 10:00:00\" --video manual\n"
                  "stdout contains {\"method\":\"showVideo\"}; done\n"
                  "stdout lacks app-exit\n"
                  "stderr contains --headless --strict-assets --save-dir\n"
                  "stderr contains 2027-01-01 10:00:00 --video manual\n"
                  "file out/tree.json exists\n"
                  "file out/tree.json contains {\"a\": 1}\n"
                  "file out/tree.json lacks \"b\"\n"
                  "file out/tree.json min-bytes 8\n"
                  "rerun-identical out/tree.json\n"),
              0)
        << log;
}

TEST_F(RunScenario, EachFailingRuleIsReported) {
    EXPECT_NE(run("file out/tree.json contains nothing-like-this\n"
                  "file out/none exists\n"
                  "stdout lacks done\n"
                  "file out/tree.json min-bytes 100\n"
                  "bogus rule\n"
                  "rerun-identical out/noise.txt\n"),
              0);
    for (const char* want : {"out/tree.json does not contain: nothing-like-this", "missing file out/none",
                             "stdout contains: done", "out/tree.json has 8 bytes, fewer than 100",
                             "rule not understood: bogus rule", "out/noise.txt differs between two runs"})
        EXPECT_NE(log.find(want), std::string::npos) << want << "\n" << log;
}

TEST_F(RunScenario, ExitStatusMustMatch) {
    EXPECT_NE(run("", "FAKE_EXIT=3"), 0);
    EXPECT_NE(log.find("exit status 3, expected 0"), std::string::npos) << log;
    EXPECT_EQ(run("exit 3\n", "FAKE_EXIT=3"), 0) << log;
    EXPECT_NE(run("exit 2\n"), 0);
}

} // namespace
