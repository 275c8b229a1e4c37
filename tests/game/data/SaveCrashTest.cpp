// The save under a kill or a failure at every one of its file operations: after each, the next
// opening holds the old or the new state, and never a fresh player while a good copy existed.
#include "SaveDirFixture.h"
#include "data/SaveFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// The values a drill follows: coins, the open level and one stage's stars.
using State = std::tuple<int32_t, int32_t, int32_t>;
const State kFresh{0, 1, 0};
const State kOld{500, 2, 2}, kMid{2000, 3, 3}, kNew{2500, 3, 3};

void write(const State& s) {
    ConfigXml::setProp("ABCD", "DDD", std::to_string(std::get<0>(s)), false);
    ConfigXml::setProp("ABCD", "AAA", std::to_string(std::get<1>(s)), false);
    ConfigXml::setProp("ABCD", "LLL_1_1", std::to_string(std::get<2>(s)), false);
}

class SaveCrashTest : public SaveDirFixture {
protected:
    struct Drill {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        std::vector<State> valid;
    };

    void clearDir() {
        ConfigXml::reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A player with progress: the save and its last good copy both hold kOld.
    void player() {
        clearDir();
        write(kOld);
        ASSERT_TRUE(ConfigXml::commit());
        ConfigXml::setProp("ABCD", "PAD", "1", false);
        ConfigXml::reset();
    }
    // A shift's end and the return to the map: two commits.
    static void shift() {
        ConfigXml::getProp("ABCD", "AAA");
        write(kMid);
        for (int i = 0; i < 20; ++i)
            ConfigXml::setProp("ABCD", ("NEW_" + std::to_string(i)).c_str(), "7", false);
        ConfigXml::commit();
        write(kNew);
        ConfigXml::commit();
    }
    std::vector<Drill> drills() {
        return {
            {"shift", [this] { player(); }, shift, {kOld, kMid, kNew}},
            {"fresh start", [this] { clearDir(); }, shift, {kFresh, kMid, kNew}},
            {"damage recovery",
             [this] {
                 player();
                 spit(savePath(), "<config><ABCD DDD=");
             },
             shift,
             {kOld, kMid, kNew}},
            {"missing save",
             [this] {
                 player();
                 std::filesystem::remove(savePath());
             },
             shift,
             {kOld, kMid, kNew}},
        };
    }
    static int countOps(const std::function<void()>& act) {
        int n = 0;
        SaveFile::setFaultHook([&](SaveFile::Op, const std::string&) {
            ++n;
            return 0;
        });
        act();
        ConfigXml::reset();
        SaveFile::setFaultHook(nullptr);
        return n;
    }
    // What the next launch finds; the file it leaves must be a whole save.
    State reopen() {
        ConfigXml::reset();
        State s{ConfigXml::getProp("ABCD", "DDD"), ConfigXml::getProp("ABCD", "AAA"),
                ConfigXml::getProp("ABCD", "LLL_1_1")};
        EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
        ConfigXml::reset();
        return s;
    }
    static std::string show(const State& s) {
        return std::to_string(std::get<0>(s)) + "/" + std::to_string(std::get<1>(s)) + "/" +
               std::to_string(std::get<2>(s));
    }
    void expectValid(const Drill& d, const State& s, const std::string& where) {
        EXPECT_NE(std::find(d.valid.begin(), d.valid.end(), s), d.valid.end())
            << d.name << ", " << where << ": found " << show(s);
    }
    // The last good copy, when there is one, is a whole save of one of the states too: the commit
    // writes over an earlier copy's inode, and must never write through a name the copy still has.
    void expectWholeCopy(const Drill& d, const std::string& where) {
        const std::string copy = SaveFile::lastGoodPath(savePath());
        if (!std::filesystem::exists(copy)) return;
        std::string text = slurp(copy);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS)
            << d.name << ", " << where << ": " << text;
        auto* root = doc.RootElement();
        ASSERT_NE(root, nullptr);
        auto* abcd = root->FirstChildElement("ABCD");
        auto* bcde = root->FirstChildElement("BCDE");
        ASSERT_TRUE(abcd && bcde) << d.name << ", " << where << ": " << text;
        auto value = [](const tinyxml2::XMLElement* e, const char* key) {
            const char* raw = e->Attribute(key);
            std::string t = raw ? raw : "";
            return std::atoi(ConfigXml::read(t).c_str());
        };
        EXPECT_EQ(value(bcde, "FFFF"), 1) << d.name << ", " << where;
        State s{value(abcd, "DDD"), value(abcd, "AAA"), value(abcd, "LLL_1_1")};
        EXPECT_NE(std::find(d.valid.begin(), d.valid.end(), s), d.valid.end())
            << d.name << ", " << where << ": the last good copy holds " << show(s);
    }
};

TEST_F(SaveCrashTest, AKillAtEveryFileOperationLeavesTheOldOrTheNewState) {
    for (const Drill& d : drills()) {
        SCOPED_TRACE(d.name);
        d.prepare();
        const int ops = countOps(d.act);
        ASSERT_GT(ops, 5);
        for (int k = 1; k <= ops + 1; ++k) {
            d.prepare();
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int seen = 0;
                SaveFile::setFaultHook([&](SaveFile::Op, const std::string&) {
                    if (++seen == k) raise(SIGKILL);
                    return 0;
                });
                d.act();
                raise(SIGKILL); // no exit handlers: the end of the run is a kill too
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
            expectWholeCopy(d, "killed before operation " + std::to_string(k));
            expectValid(d, reopen(), "killed before operation " + std::to_string(k));
        }
    }
}

TEST_F(SaveCrashTest, AFailureOfEveryFileOperationLeavesTheOldOrTheNewState) {
    for (const Drill& d : drills()) {
        SCOPED_TRACE(d.name);
        d.prepare();
        const int ops = countOps(d.act);
        for (int k = 1; k <= ops; ++k) {
            d.prepare();
            int seen = 0;
            SaveFile::Op failed = SaveFile::Op::Read;
            SaveFile::setFaultHook([&](SaveFile::Op op, const std::string&) {
                if (++seen != k) return 0;
                failed = op;
                return EIO;
            });
            testing::internal::CaptureStderr();
            d.act();
            SaveFile::setFaultHook(nullptr);
            expectWholeCopy(d, std::string("failed ") + SaveFile::opName(failed));
            State s = reopen();
            testing::internal::GetCapturedStderr();
            expectValid(d, s,
                        std::string("failed ") + SaveFile::opName(failed) + " (operation " +
                            std::to_string(k) + ")");
        }
    }
}

} // namespace
