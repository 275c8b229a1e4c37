#include "data/SaveFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
public:
    void SetUp() override {
        // One directory per test: ctest runs them side by side.
        dir =
            fs::path(TAVOK_BINARY_DIR) / "test-saves" /
            (std::string("SaveFileTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { SaveFile::setFaultHook(nullptr); }
    std::string path() const { return (dir / "save.xml").string(); }
    std::string last() const { return SaveFile::lastGoodPath(path()); }
    std::string tmp() const { return path() + ".tmp"; }
    static void spit(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::optional<std::string> slurp(const std::string& p) {
        if (!fs::exists(p)) return std::nullopt;
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void hardLink(const std::string& from, const std::string& to) {
        ASSERT_EQ(::link(from.c_str(), to.c_str()), 0);
    }
    fs::path dir;
};

// Names left behind by a run killed between the steps of a commit, or by a commit that failed half
// way, share inodes with the save or its last good copy. The temp file is written over in place only
// when nothing else names it; whatever was left, the save ends up new and the copy whole.
TEST_F(SaveFileTest, LeftoversSharingAnInodeAreNeverWrittenThrough) {
    struct Case {
        const char* name;
        std::function<void(SaveFileTest&)> leave;
        bool keep;
        std::optional<std::string> lastGood;
    };
    const Case cases[] = {
        {"nothing left over", [](SaveFileTest&) {}, true, "old save"},
        {"nothing left over, no copy kept", [](SaveFileTest&) {}, false, "copy"},
        {"temp file linked to the copy", [](SaveFileTest& t) { hardLink(t.last(), t.tmp()); }, true,
         "old save"},
        {"temp file linked to the copy, no copy kept", [](SaveFileTest& t) { hardLink(t.last(), t.tmp()); },
         false, "copy"},
        {"temp file linked to the save", [](SaveFileTest& t) { hardLink(t.path(), t.tmp()); }, true,
         "old save"},
        {"temp file linked to the save, no copy kept", [](SaveFileTest& t) { hardLink(t.path(), t.tmp()); },
         false, "copy"},
        {"the copy is the save itself",
         [](SaveFileTest& t) {
             fs::remove(t.last());
             hardLink(t.path(), t.last());
         },
         true, "old save"},
        {"the copy is the save and the temp file both",
         [](SaveFileTest& t) {
             fs::remove(t.last());
             hardLink(t.path(), t.last());
             hardLink(t.path(), t.tmp());
         },
         true, "old save"},
        {"the copy's own temp name linked to the save",
         [](SaveFileTest& t) { hardLink(t.path(), t.last() + ".tmp"); }, true, "old save"},
        {"no copy yet", [](SaveFileTest& t) { fs::remove(t.last()); }, true, "old save"},
        {"an unrelated leftover temp file",
         [](SaveFileTest& t) { spit(t.tmp(), "half a save, longer than the new one"); }, true, "old save"},
    };
    for (const Case& c : cases)
        for (bool durable : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (durable ? ", durable" : ""));
            fs::remove_all(dir);
            fs::create_directories(dir);
            spit(path(), "old save");
            spit(last(), "copy");
            c.leave(*this);
            ASSERT_TRUE(SaveFile::replace(path(), "new", durable, c.keep));
            EXPECT_EQ(slurp(path()), "new");
            EXPECT_EQ(slurp(last()), c.lastGood);
            EXPECT_FALSE(fs::exists(tmp()));
            // And the next commit on top of it.
            ASSERT_TRUE(SaveFile::replace(path(), "newer", durable, true));
            EXPECT_EQ(slurp(path()), "newer");
            EXPECT_EQ(slurp(last()), "new");
        }
}

// Every operation of a commit failing in turn: the save holds the old or the new bytes and the copy
// holds a whole earlier save, never a mixture.
TEST_F(SaveFileTest, AFailureAtAnyStepLeavesTheSaveAndTheCopyWhole) {
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE("failing operation " + std::to_string(failAt));
        fs::remove_all(dir);
        fs::create_directories(dir);
        spit(path(), "first save");
        spit(last(), "copy of an earlier one");
        ASSERT_TRUE(SaveFile::replace(path(), "second save, a longer one", true, true));
        int op = 0;
        SaveFile::setFaultHook([&](SaveFile::Op, const std::string&) { return op++ == failAt ? EIO : 0; });
        bool ok = SaveFile::replace(path(), "third", true, true);
        SaveFile::setFaultHook(nullptr);
        auto save = slurp(path());
        ASSERT_TRUE(save == "second save, a longer one" || save == "third") << *save;
        auto copy = slurp(last());
        if (copy) {
            EXPECT_TRUE(copy == "first save" || copy == "second save, a longer one") << *copy;
        }
        if (ok) {
            EXPECT_EQ(save, "third");
        }
        // The next commit always goes through and keeps what was the save.
        ASSERT_TRUE(SaveFile::replace(path(), "fourth", true, true));
        EXPECT_EQ(slurp(path()), "fourth");
        EXPECT_EQ(slurp(last()), save);
        if (failAt >= op) break; // every operation has failed once
    }
}

} // namespace
