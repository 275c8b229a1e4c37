/*
 * Starts the built tavok through the shell with one command line after another and compares exit
 * statuses: 0 for the help text, 2 for arguments it refuses.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// The real program's exit statuses for bad command lines; these paths end before the game starts.
TEST(TavokProgram, CommandLineExitStatuses) {
    std::filesystem::path tavok = std::filesystem::path(TAVOK_BINARY_DIR) / "tavok";
    // Without the program the shell itself would report 127 for each case, so the test is skipped
    // instead of failing.
    if (!std::filesystem::exists(tavok)) GTEST_SKIP() << "tavok is not built";
    const std::pair<std::string, int> cases[] = {
        {"--help", 0},
        {"--bogus", 2},
        {"--frame-size 12", 2},
        {"--headless --video maybe", 2},
        {"--headless --script /no/such/file.script", 2},
        {"--headless --autoplay --autoplay-repeat 2", 2},
    };
    for (const auto& [args, status] : cases) {
        std::string cmd = tavok.string() + " " + args + " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << args;
        EXPECT_EQ(WEXITSTATUS(rc), status) << args;
    }
}

} // namespace
