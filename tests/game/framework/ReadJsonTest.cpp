/*
 * Checks how ReadJson finds a text by key in language_.json for the language set in GameData. The
 * file is read on first use and then kept, so a test writes it before the first lookup and calls
 * reset() to have a changed one read. Most tests use small files in the fixture's asset directory,
 * and the last one reads the assets in the source tree.
 */
#include "framework/ReadJson.h"
#include "AssetDirFixture.h"
#include "data/GameData.h"
#include "engine/base/Log.h"

namespace {

class ReadJsonTest : public AssetDirFixture {
protected:
    void SetUp() override {
        AssetDirFixture::SetUp();
        GameData::reset();
        ReadJson::reset();
    }
    // Undoes SetUp in reverse, with the asset directory going last.
    void TearDown() override {
        ReadJson::reset();
        GameData::reset();
        AssetDirFixture::TearDown();
    }
    // Sets the language on every call, so lookups in several languages go through the same loaded
    // document.
    static std::string text(const std::string& key, int language) {
        GameData::getInstance()->language = language;
        return ReadJson::getInstance()->getStringByKey(key);
    }
};

// The odd entries (a repeated id, a number for a text, a bare string, no id, a numeric id) must
// not spoil the lookup of the good ones.
const char* kTexts = R"([
 {"id": "hello", "en": "Hello", "zh-rCN": "你好", "zh-rTW": "妳好", "ja": "こんにちは"},
 {"id": "only_en", "en": "Only English"},
 {"id": "hello", "en": "Second hello"},
 {"id": "number", "en": 5},
 "stray",
 {"en": "no id"},
 {"id": 7, "en": "numeric id"}
])";

TEST_F(ReadJsonTest, LooksUpByKeyInTheCurrentLanguage) {
    write("language_.json", kTexts);
    struct Case {
        const char* key;
        int language;
        const char* expected;
    };
    // An unknown language falls back to English, but a known one that lacks the text does not:
    // only_en is empty in 1 and "Only English" in 5. The string "7" does not match the numeric id
    // 7.
    const Case cases[] = {
        {"hello", 0, "Hello"}, {"hello", 1, "你好"},
        {"hello", 21, "妳好"}, {"hello", 9, "こんにちは"},
        {"hello", 5, "Hello"}, {"hello", -3, "Hello"},         // not offered: English
        {"only_en", 1, ""},    {"only_en", 5, "Only English"}, // language missing
        {"missing", 0, ""},    {"number", 0, ""},
        {"7", 0, ""},          {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.key, c.language), c.expected) << c.key << " " << c.language;
    EXPECT_TRUE(ReadJson::getInstance()->isLoaded());
}

TEST_F(ReadJsonTest, FirstEntryWithTheKeyWins) {
    write("language_.json", kTexts);
    EXPECT_EQ(text("hello", 0), "Hello");
}

TEST_F(ReadJsonTest, LanguageCodes) {
    struct Case {
        int language;
        const char* code;
    };
    const Case cases[] = {{0, "en"}, {1, "zh-rCN"}, {21, "zh-rTW"}, {9, "ja"},
                          {5, "en"}, {2, "en"},     {100, "en"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(ReadJson::languageCode(c.language), c.code) << c.language;
        // The pictures' index names the same language as the texts.
        int known = ReadJson::knownLanguage(c.language);
        EXPECT_STREQ(ReadJson::languageCode(known), c.code) << c.language;
        // An unknown language becomes 0, as 5 does, and a known one stays itself, as 21 does.
        EXPECT_TRUE(known == 0 || known == c.language) << c.language;
    }
}

TEST_F(ReadJsonTest, BrokenOrMissingFileLeavesAnEmptyDocument) {
    // In turn: cut off in the middle, an object where a list is needed, an empty file, and no file
    // at all.
    const char* bad[] = {"[{\"id\": \"hello\", \"en\": \"Hel", "{\"id\": \"hello\", \"en\": \"Hello\"}", "",
                         nullptr};
    for (const char* content : bad) {
        SCOPED_TRACE(content ? content : "(no file)");
        std::filesystem::remove(assets / "language_.json");
        if (content) write("language_.json", content);
        // Without this the result of the previous case would be kept and the new file never read.
        ReadJson::reset();
        EXPECT_FALSE(ReadJson::getInstance()->isLoaded());
        EXPECT_EQ(text("hello", 0), "");
        if (content) {
            EXPECT_TRUE(std::filesystem::exists(assets / "language_.json")); // left as it is, for a fix
        }
    }
}

TEST_F(ReadJsonTest, TooDeepAFileIsRefusedAtStartUpWithWhere) {
    // 200,000 nested objects once overflowed the stack while loading
    std::string deep;
    for (int i = 0; i < 200'000; ++i) deep += R"({"a":)";
    write("language_.json", "[" + deep);
    ReadJson::reset();
    tk::resetAssetErrors(); // logged once per name
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadJson::getInstance()->isLoaded());
    std::string log = testing::internal::GetCapturedStderr();
    // The list is level 1 and each object opens 5 characters after the one before. The 100th
    // object would be level 101, and it stands at 1 + 99 * 5 = 496.
    EXPECT_NE(log.find("language_.json: not valid JSON at offset 496: nested deeper than 100 levels"),
              std::string::npos)
        << log;
    EXPECT_EQ(text("hello", 0), "");
}

// The second write changes the file on disk only; the old text is served until reset().
TEST_F(ReadJsonTest, FileIsReadOnceUntilReset) {
    write("language_.json", kTexts);
    EXPECT_EQ(text("hello", 0), "Hello");
    write("language_.json", R"([{"id": "hello", "en": "Changed"}])");
    EXPECT_EQ(text("hello", 0), "Hello");
    ReadJson::reset();
    EXPECT_EQ(text("hello", 0), "Changed");
}

TEST_F(ReadJsonTest, AuthoredFileHasEveryLanguageForItsKeys) {
    tk::FileUtils::getInstance().setSearchPaths({std::string(TAVOK_SOURCE_DIR) + "/assets/"});
    ReadJson::reset();
    ASSERT_TRUE(ReadJson::getInstance()->isLoaded());
    for (int language : {0, 1, 21, 9}) EXPECT_FALSE(text("bkfy_content_101", language).empty()) << language;
}

} // namespace
