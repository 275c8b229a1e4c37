/*
 * Checks the property-list reader, writer and base64 helpers by feeding them literal text or trees
 * built in code and comparing what comes back. Parsing returns something that tests false on
 * failure and puts the reason in a string passed by the caller, so the tests look at both. Typed
 * getters take a fallback, and many checks pass one that differs from the expected value, so a
 * stored value can be told from a missing one. The tests share only the constant sample sheet and
 * can run in any order.
 */
#include "engine/render/formats/Plist.h"
#include <gtest/gtest.h>

namespace {

using tk::PlistValue;

// The indentation puts whitespace between elements, which the parser has to skip. The data element
// is base64 for "hello", and the self-closed string is a present but empty value.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>a.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{10,20}}</string>
            <key>rotated</key><true/>
            <key>count</key><integer>-42</integer>
            <key>scale</key><real>0.25</real>
        </dict>
    </dict>
    <key>list</key>
    <array><integer>1</integer><string>two</string><false/><data>aGVsbG8=</data></array>
    <key>empty</key><string/>
</dict>
</plist>)";

TEST(Plist, ReadsEveryValueKind) {
    std::string err;
    auto root = tk::parsePlist(kSheet, err);
    ASSERT_TRUE(root) << err;
    ASSERT_TRUE(root->isDict());
    auto* a = root->find("frames")->find("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getString("frame"), "{{2,4},{10,20}}");
    EXPECT_TRUE(a->getBool("rotated"));
    EXPECT_EQ(a->getInt("count"), -42);
    EXPECT_DOUBLE_EQ(a->getReal("scale"), 0.25);
    auto& list = root->find("list")->items();
    // Stops the test here on a wrong size, because the lines below index up to list[3].
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].type(), PlistValue::Type::Bool);
    // The fallback is true, so false can only come from the parsed element.
    EXPECT_FALSE(list[2].asBool(true));
    EXPECT_EQ(std::string(list[3].asData().begin(), list[3].asData().end()), "hello");
    // A key that exists with an empty string yields that string, not the fallback "x"; only an
    // absent key falls back.
    EXPECT_EQ(root->getString("empty", "x"), "");
    EXPECT_EQ(root->find("missing"), nullptr);
    EXPECT_EQ(root->getReal("missing", 7.5), 7.5);
}

TEST(Plist, LenientScalarConversions) {
    struct Case {
        PlistValue v;
        double real;
        int64_t integer;
        // Read with fallback false, so a false here may be the fallback itself; a numeric string
        // such as "3.5" does not turn into true.
        bool boolean;
    } cases[] = {
        {PlistValue("3.5"), 3.5, 3, false}, // numbers written as strings, as particle files do
        {PlistValue(" 12 "), 12, 12, false}, {PlistValue(int64_t(7)), 7, 7, true},
        {PlistValue(2.75), 2.75, 2, true},   {PlistValue(true), 1, 1, true},
        {PlistValue("abc"), -1, -1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.v.asString());
        // Only "abc" should yield the -1 fallback; " 12 " parses despite its blanks, and as an
        // integer 2.75 is cut to 2.
        EXPECT_DOUBLE_EQ(c.v.asReal(-1), c.real);
        EXPECT_EQ(c.v.asInt(-1), c.integer);
        EXPECT_EQ(c.v.asBool(false), c.boolean);
    }
}

TEST(Plist, WriteThenReadGivesTheSameTreeAndTheSameBytes) {
    PlistValue root = PlistValue::dict();
    // Holds characters that XML reserves, so the writer must escape them and the reader must undo
    // it.
    root["name"] = "sheet <&> \"quoted\"";
    // Needs 41 bits, so any step through a 32-bit integer would lose it.
    root["count"] = int64_t(1) << 40;
    root["ratio"] = 0.1;
    root["neg"] = -3.0e-7;
    root["on"] = true;
    root["off"] = false;
    root["blob"] = PlistValue::data({0, 1, 2, 250, 255});
    PlistValue arr = PlistValue::array();
    arr.push(PlistValue(1));
    arr.push(PlistValue::dict());
    root["arr"] = arr;
    root["z-last"] = "end";

    std::string xml = tk::writePlist(root);
    std::string err;
    auto back = tk::parsePlist(xml, err);
    ASSERT_TRUE(back) << err << "\n" << xml;
    EXPECT_EQ(back->getString("name"), "sheet <&> \"quoted\"");
    EXPECT_EQ(back->getInt("count"), int64_t(1) << 40);
    EXPECT_EQ(back->getReal("ratio"), 0.1); // exact: reals are written shortest round-trip
    EXPECT_EQ(back->getReal("neg"), -3.0e-7);
    EXPECT_TRUE(back->getBool("on"));
    EXPECT_FALSE(back->getBool("off", true));
    EXPECT_EQ(back->find("blob")->asData(), (std::vector<uint8_t>{0, 1, 2, 250, 255}));
    EXPECT_EQ(back->find("arr")->items().size(), 2u);
    // key order is kept, so a second write is byte-identical
    ASSERT_EQ(back->entries().back().first, "z-last");
    EXPECT_EQ(tk::writePlist(*back), xml);
}

TEST(Plist, Base64RoundTripsAndRejectsGarbage) {
    // Lengths 0 to 7 cover the empty input and each base64 remainder, with two, one or no padding
    // characters.
    for (size_t n = 0; n < 8; ++n) {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < n; ++i) v.push_back(uint8_t(i * 37 + 1));
        auto back = tk::base64Decode(tk::base64Encode(v));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v);
    }
    // Line breaks and blanks inside the text are skipped, as in wrapped data elements.
    EXPECT_EQ(*tk::base64Decode("aGVs\n bG8="), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    // In order: a character outside the alphabet, padding before the end, a lone character too
    // short to hold a byte, and too much padding.
    for (const char* bad : {"aGV*", "aG=V", "a", "aGVsbG8==="}) EXPECT_FALSE(tk::base64Decode(bad)) << bad;
}

TEST(Plist, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* xml;
        // A fragment that must occur in the error text, not the whole message.
        const char* reason;
    } cases[] = {
        {"not XML", "this is not xml <", "XML error"},
        {"unclosed element", "<plist><dict><key>a</key><string>x</dict></plist>", "XML error"},
        {"wrong root", "<html><dict/></html>", "not <plist>"},
        {"empty plist", "<plist version=\"1.0\"></plist>", "no value"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "no value"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>", "expected <key>"},
        {"bad integer", "<plist><integer>12x</integer></plist>", "bad integer"},
        {"bad real", "<plist><real>one</real></plist>", "bad real"},
        {"bad data", "<plist><data>@@@@</data></plist>", "base64"},
        {"unknown element", "<plist><thing/></plist>", "unknown element"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by the previous one cannot satisfy the search.
        std::string err;
        EXPECT_FALSE(tk::parsePlist(c.xml, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    // These 200 nested arrays are well-formed and properly closed, so nesting depth is the only
    // ground for refusal.
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    deep += "</plist>";
    std::string err;
    EXPECT_FALSE(tk::parsePlist(deep, err));
    EXPECT_NE(err.find("too deep"), std::string::npos) << err;
}

} // namespace
