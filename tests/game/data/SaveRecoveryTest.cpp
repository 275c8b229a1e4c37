/*
 * Drives the save layer through damaged, missing, unreadable and half-written files and checks
 * which data comes back and what is left on disk. A typical test writes through ConfigXml, drops
 * the in-memory state with reset(), puts chosen bytes at savePath(), and lets the next getProp
 * load them. The order matters: once loaded, values are served from memory, so a file changed
 * without a reset goes unnoticed. Two kinds of sibling file are watched: ".last-good", which
 * trails the save by one write, and ".corrupt." files, which hold rejected bytes.
 */
#include "SaveDirFixture.h"
#include "data/SaveFile.h"

#include <cerrno>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SaveRecoveryTest = SaveDirFixture;

// One kind of bad file. The name becomes part of the generated test's name, so it must be unique
// and use only letters, digits and underscores. The bytes sit in a std::string because one case
// consists of NUL characters, which a C string could not carry.
struct Damage {
    const char* name;
    std::string bytes;
};

// The cases run from no bytes at all to well-formed XML. The last one parses without error and is
// bad only because its root is "settings" instead of "config", so a successful parse alone must
// not count as a good save.
std::vector<Damage> damagedSaves() {
    std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <ABCD DDD=\"8\" FFF=\"9\"/>\n"
        "    <BCDE FFFF=\"8\"/>\n</config>\n";
    return {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"nul_filled", std::string(512, '\0')},
        {"garbage", "\x89PNG\r\n\x1a\n not a save at all \xff\xfe"},
        {"wrong_root", "<?xml version=\"1.0\"?>\n<settings><ABCD DDD=\"8\"/></settings>\n"},
    };
}

class DamagedSave : public SaveDirFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, IsKeptAsideAndANewSaveBegins) {
    spit(savePath(), GetParam().bytes);
    // The first getProp triggers the load, so the bad bytes must be on disk before it. The values
    // 15 and 1 are the defaults of a new save, which shows that nothing was taken from the damaged
    // file.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
    EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
    auto aside = filesContaining(".corrupt.");
    ASSERT_EQ(aside.size(), 1u);
    // The full name is compared, stamp included, so this holds only while the clock used for
    // naming stands at that moment.
    EXPECT_EQ(aside[0], savePath() + ".corrupt.20261220-120000");
    EXPECT_EQ(slurp(aside[0]), GetParam().bytes);
    EXPECT_EQ(ConfigXml::lastCorruptPath(), aside[0]);
}

TEST_P(DamagedSave, IsReplacedByTheLastGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "1234", false);
    ASSERT_TRUE(ConfigXml::commit());
    // Each write turns the previous save into the last good copy. Without this second change the
    // copy would not yet hold 1234, and the test would have nothing to recover.
    ConfigXml::setProp("ABCD", "EEE", "55", false); // the copy now holds DDD 1234 without EEE
    ConfigXml::reset();
    spit(savePath(), GetParam().bytes);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 1234);
    // EEE was 55 in the newest save but is absent from the copy. Reading 0 therefore shows that
    // the data came from the copy, one write back.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "EEE"), 0);
    EXPECT_EQ(slurp(filesContaining(".corrupt.").at(0)), GetParam().bytes);
    EXPECT_TRUE(std::filesystem::exists(savePath() + ".last-good"));
}

// The lambda names each instance after its damage, so a failure reads as "truncated" or
// "wrong_root" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSave, ::testing::ValuesIn(damagedSaves()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveRecoveryTest, ADamagedLastGoodCopyIsKeptAsideToo) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "1", false);
    // The reset has to come before the two files are overwritten: it ends the use of the values in
    // memory, so the next getProp has to go to disk.
    ConfigXml::reset();
    spit(savePath(), "garbage");
    spit(savePath() + ".last-good", "more garbage");
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
    // With both the save and its copy rejected, the load falls back to defaults, and each file is
    // set aside under its own name so that neither set of bytes is lost.
    EXPECT_EQ(filesContaining(".corrupt.").size(), 2u);
    EXPECT_EQ(slurp(savePath() + ".last-good.corrupt.20261220-120000"), "more garbage");
}

TEST_F(SaveRecoveryTest, RepeatedDamageKeepsTheNewestThreeCopies) {
    const char* damage[] = {"first", "second", "third", "fourth", "fifth"};
    for (const char* bytes : damage) {
        ConfigXml::reset();
        spit(savePath(), bytes);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
        // With the copy gone, the next round has nothing to recover from and must start a new save
        // again.
        std::filesystem::remove(savePath() + ".last-good"); // the fresh save is damaged next round
    }
    auto aside = filesContaining(".corrupt.");
    std::vector<std::string> contents;
    for (auto& f : aside) contents.push_back(slurp(f));
    // The files are compared by content, and sorted first so that the listing order does not
    // matter. Five damaged saves leave three: "first" and "second" are dropped as the oldest, and
    // the expected list is alphabetical, not by age.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"fifth", "fourth", "third"}));
}

TEST_F(SaveRecoveryTest, DamageDuringARunIsNeitherReadNorKept) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "300", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::setProp("ABCD", "DDD", "400", false);
    ASSERT_TRUE(ConfigXml::commit());
    // After the commits of 300 and 400 the save holds 400 and the copy holds 300.
    const std::string copy = slurp(savePath() + ".last-good");
    spit(savePath(), "<config><ABCD");
    // The value still comes from memory, so damage that appears after loading has no effect on the
    // running game.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 400);
    ConfigXml::setProp("ABCD", "DDD", "500", false);
    // This commit replaces the damaged file. It must not first move that file into the last good
    // copy, as it would with a sound save, or the only fallback would be lost.
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::reset();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 500);
    // The damaged bytes never became the last good copy.
    EXPECT_EQ(slurp(savePath() + ".last-good"), copy);
}

TEST_F(SaveRecoveryTest, AMissingSaveComesBackFromItsLastGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "777", false);
    ConfigXml::setProp("ABCD", "AAA", "12", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::setProp("ABCD", "DDD", "778", false); // so the copy holds 777
    ConfigXml::reset();
    const std::string copy = slurp(savePath() + ".last-good");
    std::filesystem::remove(savePath());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 777);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA"), 12);
    // The save is restored byte for byte from the copy, not rebuilt from the values that were
    // read.
    EXPECT_EQ(slurp(savePath()), copy);
    EXPECT_EQ(slurp(savePath() + ".last-good"), copy); // never replaced by a fresh file
    // A missing file leaves no bytes to keep, so nothing is set aside.
    EXPECT_TRUE(filesContaining(".corrupt.").empty());
}

TEST_F(SaveRecoveryTest, ASaveWithoutPlayerDataComesBackFromAGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "555", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::setProp("ABCD", "EEE", "1", false);
    ConfigXml::reset();
    // This file parses and has the right root but no ABCD element. As a good copy exists, it is
    // treated as damage; with no copy, the same kind of file is filled with defaults instead, as
    // MissingMarkerGetsTheAbsentDefaults shows.
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <BCDE/>\n</config>\n";
    spit(savePath(), bytes);
    auto* gd = GameData::getInstance();
    EXPECT_TRUE(gd->loadFromSave());
    EXPECT_EQ(gd->money, 555u);
    EXPECT_EQ(gd->levelMax, 1);
    EXPECT_EQ(slurp(filesContaining(".corrupt.").at(0)), bytes);
}

// A read that fails is not damage: the save is left as it is and nothing is written over it.
TEST_F(SaveRecoveryTest, AReadErrorIsRetriedAndNeverTakenForDamage) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "4242", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::setProp("ABCD", "EEE", "1", false);
    ConfigXml::reset();
    const std::string good = slurp(savePath()), copy = slurp(savePath() + ".last-good");
    // The counts sit on both sides of the retry limit. With kReadTries - 1 failures the last try
    // still succeeds; with kReadTries no try is left.
    for (int failures : {1, ConfigXml::kReadTries - 1, ConfigXml::kReadTries, 100}) {
        SCOPED_TRACE(failures);
        spit(savePath(), good);
        spit(savePath() + ".last-good", copy);
        int left = failures;
        // The test for operation and path comes first, so left is lowered only by reads of the
        // save itself, and reads of the copy pass. Returning 0 lets the operation go ahead. The
        // lambda holds left by reference, so the hook has to be removed before this round of the
        // loop ends.
        SaveFile::setFaultHook([&](SaveFile::Op op, const std::string& path) {
            return op == SaveFile::Op::Read && path == savePath() && left-- > 0 ? EIO : 0;
        });
        ConfigXml::reset();
        testing::internal::CaptureStderr();
        // From the file, or from its last good copy in memory when the file stays unreadable.
        EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 4242);
        ConfigXml::setProp("ABCD", "DDD", "1", false);
        bool written = ConfigXml::flush();
        std::string err = testing::internal::GetCapturedStderr();
        SaveFile::setFaultHook(nullptr);
        bool unreadable = failures >= ConfigXml::kReadTries;
        EXPECT_EQ(ConfigXml::isReadOnly(), unreadable);
        EXPECT_EQ(written, !unreadable);
        EXPECT_EQ(err.find("cannot be read") != std::string::npos, unreadable) << err;
        ConfigXml::reset();
        // A readable save was changed by the write of DDD, so it differs from good, and the copy
        // has moved on as well. An unreadable one must leave both files exactly as they were.
        EXPECT_EQ(slurp(savePath()) == good, unreadable);
        EXPECT_EQ(slurp(savePath() + ".last-good") == copy, unreadable);
        EXPECT_TRUE(filesContaining(".corrupt.").empty());
    }
}

// A save that parses but lacks the defaults marker: a launch cut short right after the empty file.
TEST_F(SaveRecoveryTest, MissingMarkerGetsTheAbsentDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
        // The order is part of the check: keys already in the file stay in front, and the absent
        // defaults are added after them.
        std::vector<std::string> abcdKeys;
        int32_t money;
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Values are stored in an encoded form, so the hand-written files need save() to produce text
    // that getProp can read back.
    const std::string ddd = ConfigXml::save("700");
    const Case cases[] = {
        {"empty elements",
         decl + "<config>\n    <ABCD/>\n    <BCDE/>\n</config>\n",
         {"III", "AAA", "CCC", "DDD", "ADD", "FFF", "GGG", "KKK", "UUU"},
         0},
        {"no elements",
         decl + "<config/>\n",
         {"III", "AAA", "CCC", "DDD", "ADD", "FFF", "GGG", "KKK", "UUU"},
         0},
        {"some keys",
         decl + "<config>\n    <ABCD DDD=\"" + ddd + "\" ZZZ1_1=\"" + ConfigXml::save("2") +
             "\"/>\n    <BCDE/>\n</config>\n",
         {"DDD", "ZZZ1_1", "III", "AAA", "CCC", "ADD", "FFF", "GGG", "KKK", "UUU"},
         700},
        {"marker 0",
         decl + "<config>\n    <ABCD DDD=\"" + ddd + "\"/>\n    <BCDE FFFF=\"" + ConfigXml::save("0") +
             "\"/>\n</config>\n",
         {"DDD", "III", "AAA", "CCC", "ADD", "FFF", "GGG", "KKK", "UUU"},
         700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigXml::reset();
        GameData::reset();
        std::filesystem::remove(savePath() + ".last-good"); // each case is a first launch
        spit(savePath(), c.bytes);
        auto* gd = GameData::getInstance();
        EXPECT_TRUE(gd->loadFromSave());
        EXPECT_TRUE(gd->dataLoaded);
        EXPECT_EQ(keys("ABCD"), c.abcdKeys);
        EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
        EXPECT_EQ(gd->money, static_cast<uint32_t>(c.money));
        EXPECT_EQ(gd->power, 15);
        EXPECT_EQ(gd->levelMax, 1);
        EXPECT_EQ(gd->language, 1);
        EXPECT_TRUE(filesContaining(".corrupt.").empty());
    }
}

// The child rewrites the save as fast as it can; it is killed at random moments. After every kill
// the file parses and holds a value at least as new as the one seen before.
TEST_F(SaveRecoveryTest, KillingAWriterNeverLeavesAHalfWrittenSave) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "0", false);
    // The padding makes the file longer, so writing it takes more time and a kill is more likely
    // to land in the middle of a write.
    for (int i = 0; i < 40; ++i)
        ConfigXml::setProp("ABCD", ("PAD_" + std::to_string(i)).c_str(), "123456", false);
    ASSERT_TRUE(ConfigXml::commit());
    const size_t keyCount = keys("ABCD").size();
    // The fixed seed repeats the same pauses on each run, from 0 to 12 ms, though where a kill
    // lands still depends on scheduling.
    std::mt19937 rng(20261220);
    std::uniform_int_distribution<int> pause(0, 12000);
    int32_t seen = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ConfigXml::reset();
            // The loop has no exit, so the child never returns into the test framework; only the
            // kill ends it. It continues from the saved value plus one, so the numbers on disk can
            // only rise from round to round.
            for (int32_t v = ConfigXml::getProp("ABCD", "DDD") + 1;; ++v) {
                ConfigXml::setProp("ABCD", "DDD", std::to_string(v), false);
                ConfigXml::commit();
            }
        }
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before its file is read. The status check then
        // shows that it died from the signal and did not end by itself.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = slurp(savePath());
        tinyxml2::XMLDocument doc;
        // The raw text is parsed before ConfigXml loads it again, as a load could repair a broken
        // file and hide the failure.
        ASSERT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << "round " << round;
        ASSERT_EQ(keys("ABCD").size(), keyCount);
        ConfigXml::reset();
        int32_t now = ConfigXml::getProp("ABCD", "DDD");
        // Equal is allowed, because a child may be killed before its first commit.
        EXPECT_GE(now, seen) << "round " << round;
        seen = now;
        EXPECT_TRUE(filesContaining(".corrupt.").empty());
    }
    // Without this check the test would also pass if no child had ever managed to write.
    EXPECT_GT(seen, 0);
}

} // namespace
