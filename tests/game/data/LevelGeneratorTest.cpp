#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The committed levels are exactly what the documented rules produce, so re-tuning starts from them.
TEST(LevelGenerator, CommittedLevelsAreWhatTheRulesWrite) {
    if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    std::string cmd = std::string("python3 ") + TAVOK_SOURCE_DIR + "/tools/levelgen/levelgen.py --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

} // namespace
