#include "SaveDirFixture.h"

#include <cstdint>
#include <cstdio>

namespace {

using ConfigXmlTest = SaveDirFixture;

std::string plain(std::string scrambled) {
    return ConfigXml::read(scrambled);
}

TEST_F(ConfigXmlTest, FirstReadCreatesTheDefaultsInTheirOrder) {
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "EEE"), 0);

    std::string text = slurp(savePath());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <ABCD ", 0), 0u) << text;
    EXPECT_NE(text.find("\n    <BCDE FFFF="), std::string::npos) << text;
    EXPECT_EQ(keys("ABCD"),
              (std::vector<std::string>{"III", "AAA", "CCC", "DDD", "ADD", "FFF", "GGG", "KKK", "UUU"}));
    EXPECT_EQ(keys("BCDE"), (std::vector<std::string>{"FFFF"}));

    const std::pair<const char*, int32_t> expected[] = {
        {"AAA", 1},  {"CCC", 1},  {"DDD", 0},  {"ADD", 1},
        {"FFF", 15}, {"GGG", 15}, {"KKK", 31}, {"UUU", 1261219},
    };
    for (auto [key, value] : expected) EXPECT_EQ(ConfigXml::getProp("ABCD", key), value) << key;
    EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
    // The fresh file holds the full epoch time, not the wrapped power stamp.
    EXPECT_EQ(static_cast<uint32_t>(ConfigXml::getProp("ABCD", "III")),
              static_cast<uint32_t>(epochOf("2026-12-20 12:00:00")));
    EXPECT_EQ(ConfigXml::getStrProp("ABCD", "AAA"), ConfigXml::save("1"));
}

TEST_F(ConfigXmlTest, UuuIsYesterdaysDateNumberOnTheFirstOfTheMonth) {
    ASSERT_TRUE(tk::Clock::getInstance().useFake("2027-01-01 08:00:00"));
    // 1270101 - 1: the rule subtracts one from the number, not a day from the date.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "UUU"), 1270100);
}

TEST_F(ConfigXmlTest, ValuesRoundTrip) {
    openSave();
    struct Case {
        const char* key;
        std::string text;
        int32_t expected;
    };
    const Case cases[] = {
        {"R0", "0", 0},
        {"R1", "-1", -1},
        {"R2", "-2147483648", INT32_MIN},
        {"R3", "2147483647", INT32_MAX},
        {"R4", "123456789", 123456789},
        {"R5", std::to_string(4294967295u), -1}, // "%u" stamps read back with the same bits
        {"R6", std::to_string(2147483648u), INT32_MIN},
        {"R7", "", 0},
        {"R8", "abc", 0},
        {"R9", "42abc", 42},
    };
    for (const auto& c : cases) ConfigXml::setProp("ABCD", c.key, c.text, false);
    for (const auto& c : cases) EXPECT_EQ(ConfigXml::getProp("ABCD", c.key), c.expected) << c.key;
    // Still there after the process starts over.
    ConfigXml::reset();
    for (const auto& c : cases) EXPECT_EQ(ConfigXml::getProp("ABCD", c.key), c.expected) << c.key;
}

TEST_F(ConfigXmlTest, ScramblingShiftsEveryByteAndIsUndone) {
    std::string s = ConfigXml::save("15");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NE(s[0], '1');
    EXPECT_NE(s[1], '5');
    EXPECT_EQ(static_cast<unsigned char>(s[0]), '1' + (0 ^ ConfigXml::K));
    EXPECT_EQ(static_cast<unsigned char>(s[1]), '5' + (1 ^ ConfigXml::K));
    std::string copy = s;
    EXPECT_EQ(ConfigXml::read(copy), "15");
    EXPECT_EQ(copy, "15"); // read works in place too

    // A byte that wraps past 255 and text the XML writer must escape come back unchanged. (A byte
    // that would wrap to exactly 0 cannot be stored; decimal text never comes near.)
    openSave();
    std::string odd = std::string(1, char(0xfe)) + "<&\"'>\t\n";
    ConfigXml::setProp("ABCD", "ODD", odd, false);
    EXPECT_EQ(plain(ConfigXml::getStrProp("ABCD", "ODD")), odd);
}

TEST_F(ConfigXmlTest, StoredTextIsScrambledUnlessRaw) {
    openSave();
    ConfigXml::setProp("ABCD", "XXX", "15", false);
    ConfigXml::setProp("ABCD", "YYY", "15", true);
    EXPECT_EQ(ConfigXml::getStrProp("ABCD", "XXX"), ConfigXml::save("15"));
    EXPECT_NE(ConfigXml::getStrProp("ABCD", "XXX"), "15");
    EXPECT_EQ(ConfigXml::getStrProp("ABCD", "YYY"), "15");
}

TEST_F(ConfigXmlTest, NewKeysAppendExistingKeysKeepTheirPlace) {
    ConfigXml::getProp("ABCD", "AAA");
    auto before = keys("ABCD");
    ConfigXml::setProp("ABCD", "LLL_1_1", "3", false);
    ConfigXml::setProp("ABCD", "DDD", "500", false);
    ConfigXml::setProp("ABCD", "DDD", "600", false);
    ConfigXml::setProp("ABCD", "LLL_1_1", "2", false);
    auto after = keys("ABCD");
    before.push_back("LLL_1_1");
    EXPECT_EQ(after, before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 600);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_1_1"), 2);
}

TEST_F(ConfigXmlTest, AReadRightAfterAWriteSeesTheNewValue) {
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 0);
    EXPECT_FALSE(ConfigXml::updata);
    ConfigXml::setProp("ABCD", "DDD", "77", false);
    EXPECT_TRUE(ConfigXml::updata);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 77);
    EXPECT_FALSE(ConfigXml::updata);
}

TEST_F(ConfigXmlTest, ReparseAddsButNeverForgets) {
    openSave();
    ConfigXml::setProp("ABCD", "GONE", "5", false);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "GONE"), 5);
    // Someone else rewrites the file without the key; the dictionary still remembers it.
    std::string text = slurp(savePath());
    auto at = text.find(" GONE=");
    ASSERT_NE(at, std::string::npos);
    auto end = text.find('"', text.find('"', at) + 1);
    spit(savePath(), text.substr(0, at) + text.substr(end + 1));
    ConfigXml::setProp("ABCD", "OTHER", "1", false);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "OTHER"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "GONE"), 5);
}

TEST_F(ConfigXmlTest, ElementTextIsKeyedByTheElementName) {
    ConfigXml::getProp("ABCD", "AAA");
    std::string text = slurp(savePath());
    auto at = text.find("<BCDE FFFF=");
    auto close = text.find("/>", at);
    spit(savePath(), text.substr(0, close) + ">hello</BCDE>" + text.substr(close + 2));
    ConfigXml::reset();
    EXPECT_EQ(ConfigXml::getStrProp("BCDE", nullptr), "hello");
    EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
}

TEST_F(ConfigXmlTest, WritingToAnUnknownElementLeavesTheValuesAlone) {
    ConfigXml::getProp("ABCD", "AAA");
    std::string before = slurp(savePath());
    ConfigXml::setProp("NOPE", "AAA", "9", false);
    EXPECT_EQ(slurp(savePath()), before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA"), 1);
}

TEST_F(ConfigXmlTest, ADeletedSaveStartsOverAtTheNextReadAfterAWrite) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "900", false);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 900);
    std::filesystem::remove(savePath());
    ConfigXml::setProp("ABCD", "DDD", "901", false); // nothing to load: not written
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 0);
    EXPECT_EQ(keys("ABCD").front(), "III");
}

TEST_F(ConfigXmlTest, AFailedWriteKeepsTheOldFile) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "10", false);
    std::string before = slurp(savePath());
    // The temporary file cannot be created where a directory stands.
    std::filesystem::create_directory(savePath() + ".tmp");
    ConfigXml::setProp("ABCD", "DDD", "20", false);
    EXPECT_EQ(slurp(savePath()), before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 10);
    std::filesystem::remove(savePath() + ".tmp");
    ConfigXml::setProp("ABCD", "DDD", "30", false);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 30);
}

TEST_F(ConfigXmlTest, EveryWriteKeepsThePreviousSaveAsTheLastGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "10", false);
    std::string first = slurp(savePath());
    ConfigXml::setProp("ABCD", "DDD", "20", false);
    EXPECT_EQ(slurp(savePath() + ".last-good"), first);
    EXPECT_EQ(filesContaining(".tmp"), std::vector<std::string>{});
}

} // namespace
