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
        // more than 32 bits can hold: the nearest end, not whatever the low bits happen to be
        {"RA", "4294967296", INT32_MAX},
        {"RB", "99999999999999999999999", INT32_MAX},
        {"RC", "-2147483649", INT32_MIN},
        {"RD", "-99999999999999999999999", INT32_MIN},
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
    ASSERT_TRUE(ConfigXml::commit());
    auto after = keys("ABCD");
    before.push_back("LLL_1_1");
    EXPECT_EQ(after, before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 600);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_1_1"), 2);
}

TEST_F(ConfigXmlTest, WritesChangeMemoryAndOneCommitWritesThemAll) {
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 0);
    EXPECT_FALSE(ConfigXml::updata);
    const std::string before = slurp(savePath());
    const uint64_t commits = ConfigXml::commitCount();
    ConfigXml::setProp("ABCD", "DDD", "77", false);
    ConfigXml::setProp("ABCD", "EEE", "5", false);
    EXPECT_TRUE(ConfigXml::updata);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 77); // read from memory at once
    EXPECT_EQ(slurp(savePath()), before);             // the file waits for the commit
    ASSERT_TRUE(ConfigXml::commit());
    EXPECT_FALSE(ConfigXml::updata);
    EXPECT_EQ(ConfigXml::commitCount(), commits + 1);
    EXPECT_EQ(plain(attributes("ABCD").at(3).second), "77");
    EXPECT_EQ(keys("ABCD").back(), "EEE");
    EXPECT_EQ(slurp(savePath() + ".last-good"), before);

    // Writing what is already there changes nothing, so nothing is committed.
    ConfigXml::setProp("ABCD", "DDD", "77", false);
    ConfigXml::setProp("ABCD", "FFF", "15", false);
    EXPECT_FALSE(ConfigXml::updata);
    EXPECT_TRUE(ConfigXml::commit());
    EXPECT_EQ(ConfigXml::commitCount(), commits + 1);
}

// The reference: what the store did before it kept the document in memory. Every write loaded the
// file, set the attribute in the first element of that name and printed the whole document back.
std::string oldStoreWrite(const std::string& text, const char* element, const char* key,
                          const std::string& value) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS);
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        if (std::string(e->Name()) == element) {
            e->SetAttribute(key, ConfigXml::save(value).c_str());
            break;
        }
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

TEST_F(ConfigXmlTest, TheFileIsByteForByteWhatTheOldStoreWrote) {
    // A hand-made save with odd spacing, a comment, an escaped value and keys in no order.
    const std::string fixture = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<config>\n"
                                "  <ABCD  DDD=\"" +
                                ConfigXml::save("120") + "\" LLL_2_1=\"" + ConfigXml::save("3") +
                                "\" ODD=\"&lt;&amp;&quot;\"\n AAA=\"" + ConfigXml::save("3") +
                                "\"/>\n<BCDE FFFF=\"" + ConfigXml::save("1") + "\"></BCDE>\n</config>\n";
    struct Change {
        const char* element;
        const char* key;
        const char* value;
    };
    const Change changes[] = {
        {"ABCD", "DDD", "90"},    {"ABCD", "LLL_2_2", "1"}, {"ABCD", "AAA", "3"}, // unchanged
        {"ABCD", "ODD", "<&>"},   {"BCDE", "NEW", "7"},     {"NOPE", "X", "1"},   // no such element
        {"ABCD", "LLL_2_1", "2"}, {"ABCD", "DDD", "-5"},    {"ABCD", "III", "4294967295"},
    };
    spit(savePath(), fixture);
    std::string expected = fixture;
    for (const auto& c : changes) {
        expected = oldStoreWrite(expected, c.element, c.key, c.value);
        ConfigXml::setProp(c.element, c.key, c.value, false);
    }
    ASSERT_TRUE(ConfigXml::commit());
    EXPECT_EQ(slurp(savePath()), expected);
    // And the same again after the next opening, change by change.
    ConfigXml::reset();
    for (const auto& c : changes) {
        expected = oldStoreWrite(expected, c.element, c.key, std::string(c.value) + "0");
        ConfigXml::setProp(c.element, c.key, std::string(c.value) + "0", false);
        ASSERT_TRUE(ConfigXml::commit());
        EXPECT_EQ(slurp(savePath()), expected) << c.key;
    }
}

TEST_F(ConfigXmlTest, AFileChangedBehindTheGameIsNeitherReadNorKeptAsTheLastGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "KEEP", "5", false);
    ASSERT_TRUE(ConfigXml::commit());
    const std::string copy = slurp(savePath() + ".last-good");
    // Someone else rewrites the file; the store goes on with what the game holds.
    spit(savePath(), "<config><ABCD DDD=\"x\"/></config>");
    EXPECT_EQ(ConfigXml::getProp("ABCD", "KEEP"), 5);
    ConfigXml::setProp("ABCD", "OTHER", "1", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::reset();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "KEEP"), 5);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "OTHER"), 1);
    // The last good copy is still the store's own earlier file, not the stranger's.
    EXPECT_EQ(slurp(savePath() + ".last-good"), copy);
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
    EXPECT_FALSE(ConfigXml::updata);
    ConfigXml::flush();
    EXPECT_EQ(slurp(savePath()), before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA"), 1);
}

TEST_F(ConfigXmlTest, ASaveDeletedWhileTheGameRunsIsWrittenBackWhole) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "900", false);
    ASSERT_TRUE(ConfigXml::commit());
    std::filesystem::remove(savePath());
    ConfigXml::setProp("ABCD", "DDD", "901", false);
    ASSERT_TRUE(ConfigXml::commit());
    ConfigXml::reset();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 901);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 15);
}

TEST_F(ConfigXmlTest, AFailedCommitKeepsTheOldFileAndTheChanges) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "10", false);
    ASSERT_TRUE(ConfigXml::commit());
    std::string before = slurp(savePath());
    // The temporary file cannot be created where a directory stands.
    std::filesystem::create_directory(savePath() + ".tmp");
    ConfigXml::setProp("ABCD", "DDD", "20", false);
    EXPECT_FALSE(ConfigXml::commit());
    EXPECT_FALSE(ConfigXml::commit()); // frame commits wait a while before trying again
    EXPECT_EQ(slurp(savePath()), before);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 20);
    EXPECT_TRUE(ConfigXml::updata);
    std::filesystem::remove(savePath() + ".tmp");
    ConfigXml::setProp("ABCD", "EEE", "30", false);
    EXPECT_TRUE(ConfigXml::flush());
    ConfigXml::reset();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 20);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "EEE"), 30);
}

TEST_F(ConfigXmlTest, EveryCommitKeepsThePreviousSaveAsTheLastGoodCopy) {
    openSave();
    ConfigXml::setProp("ABCD", "DDD", "10", false);
    ASSERT_TRUE(ConfigXml::commit());
    std::string first = slurp(savePath());
    ConfigXml::setProp("ABCD", "DDD", "20", false);
    ASSERT_TRUE(ConfigXml::commit());
    EXPECT_EQ(slurp(savePath() + ".last-good"), first);
    EXPECT_EQ(filesContaining(".tmp"), std::vector<std::string>{});
}

} // namespace
