/*
 * Tests parseJson and the depth scan jsonTooDeepAt with text at, just past and far past the
 * nesting limit. Refused text must give a message with an offset and leave the document null.
 */
#include "engine/base/JsonParse.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// Repeats open and close depth times around inner, so an inner bracket pair adds one more level.
std::string nested(int depth, const char* open, const char* inner, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

} // namespace

TEST(JsonParse, RefusesNestingPastTheLimitWithWhereAndWhy) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::string error; // start of the message when refused
    };
    // This opener is five characters long. With a limit of 100 levels, the 101st brace sits at
    // offset 100 * 5 = 500, while the 101st bare bracket sits at offset 100.
    const std::string objectOpen = R"({"a":)";
    const Case cases[] = {
        {"arrays at the limit", nested(kMaxJsonDepth, "[", "1", "]"), true, ""},
        {"objects at the limit", nested(kMaxJsonDepth - 1, objectOpen.c_str(), "{}", "}"), true, ""},
        {"one array too deep", nested(kMaxJsonDepth + 1, "[", "", "]"), false,
         "at offset 100: nested deeper"},
        {"mixed, too deep", nested(kMaxJsonDepth, "[{\"k\":", "[]", "}]"), false, "at offset "},
        {"200,000 objects", nested(200'000, objectOpen.c_str(), "1", "}"), false,
         "at offset 500: nested deeper"},
        {"200,000 unclosed arrays", std::string(200'000, '['), false, "at offset 100: nested deeper"},
        {"brackets inside strings do not count", "[\"" + std::string(500, '[') + "\\\"{{{\"]", true, ""},
        {"closing brackets alone do not go below zero", "]]]]", false, "at offset 0: "},
        {"bad JSON keeps the parser's reason", R"({"cmd":)", false, "at offset 7: Invalid value."},
        {"empty", "", false, "at offset 0: The document is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document d;
        std::string error;
        EXPECT_EQ(parseJson(d, c.text, error), c.ok) << error;
        if (c.ok) continue;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(d.IsNull());
    }
}

TEST(JsonParse, DepthScanFindsTheFirstBracketPastTheLimit) {
    EXPECT_EQ(jsonTooDeepAt("[[[]]]", 3), std::string_view::npos);
    EXPECT_EQ(jsonTooDeepAt("[[[]]]", 2), 2u);
    // The first inner pair closes again before the next opens, so depth 3 is first reached at
    // offset 5.
    EXPECT_EQ(jsonTooDeepAt("[[],[[]]]", 2), 5u);
    EXPECT_EQ(jsonTooDeepAt(R"(["\\", [[]]])", 2), 8u); // an escaped backslash ends before the quote
}
