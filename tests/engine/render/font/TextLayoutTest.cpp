/*
 * Checks the steps that turn UTF-8 text into placed lines: decoding, wrapping to a width,
 * splitting without a width, and aligning a line in its box. Wrapping is measured with fixedWidth
 * instead of a real font, so a width of 30 simply means three characters. The wrap helper decodes,
 * wraps and encodes again, which lets the tables hold plain strings; splitLines is then held to
 * the same results.
 */
#include "engine/render/font/TextLayout.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// Every character is 10 wide, so widths are easy to reason about.
float fixedWidth(std::u32string_view s) {
    return 10.0f * static_cast<float>(s.size());
}

// A width of 0 turns wrapping off, leaving only the line breaks in the text itself.
std::vector<std::string> wrap(const std::string& text, float width) {
    std::vector<std::string> out;
    for (auto& l : wrapText(decodeUtf8(text), width, fixedWidth)) out.push_back(encodeUtf8(l));
    return out;
}

struct WrapCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

} // namespace

// Each malformed byte becomes its own U+FFFD, and decoding resumes at the next byte. So 0xE4
// followed by 'x' gives one replacement and keeps the 'x', while the three bytes ED A0 80, which
// would spell U+D800, give three.
TEST(Utf8Test, DecodesValidTextAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE4\xB8\xAD\xE6\x96\x87", U"\u4E2D\u6587"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},                 // not a lead byte
        {"\xE4\xB8", U"\uFFFD\uFFFD"},           // cut short: each byte replaced, nothing swallowed
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xE4x", U"\uFFFDx"},                   // continuation missing: the next character survives
    };
    for (auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(Utf8Test, EncodeRoundTrips) {
    // One character for each UTF-8 length, from one to four bytes.
    std::u32string s = U"a\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(decodeUtf8(encodeUtf8(s)), s);
}

TEST(WrapTextTest, Table) {
    // A line may fill the width exactly: "hello big" is 9 characters, or 90. A word too long for
    // any line still starts on a new one: at 40, "cdefgh" does not fill up the line of "ab" but
    // breaks into "cdef" and "gh". At least one character goes on each line, or a width of 5 would
    // never get through "abc".
    const WrapCase cases[] = {
        {"no width: one line", "hello big world", 0, {"hello big world"}},
        {"fits exactly", "hello", 50, {"hello"}},
        {"wraps at spaces", "hello big world", 90, {"hello big", "world"}},
        {"spaces at the break are dropped", "ab    cd", 40, {"ab", "cd"}},
        {"long word broken between characters", "abcdefgh", 30, {"abc", "def", "gh"}},
        {"long word after a short one", "ab cdefgh", 40, {"ab", "cdef", "gh"}},
        {"newlines kept, blank line too", "a\n\nb", 0, {"a", "", "b"}},
        {"CRLF", "a\r\nb", 0, {"a", "b"}},
        {"ideographs break anywhere",
         "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",
         20,
         {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97"}},
        {"leading spaces of a paragraph stay", "  ab", 0, {"  ab"}},
        {"narrower than one character still progresses", "abc", 5, {"a", "b", "c"}},
    };
    for (auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
}

// Japanese and Chinese line breaking: closing punctuation never starts a line, an opening bracket never
// ends one (each case would break differently by ideographs alone).
TEST(WrapTextTest, PunctuationStaysWithItsCharacter) {
    // When a closer would start a line, characters before it move down until the new line starts
    // with one that may. In the run of closers, three characters fit, but neither closer may lead,
    // so the break moves back to just after the first kana. Small kana and the long vowel mark
    // follow the same rule as closers.
    const WrapCase cases[] = {
        {"full stop goes down with the character before it", "あいう。えお", 30, {"あい", "う。え", "お"}},
        {"comma and closing bracket", "あいう、「え」", 30, {"あい", "う、", "「え」"}},
        {"opening bracket goes down with what it opens", "あい「う」", 30, {"あい", "「う」"}},
        {"a run of closers", "あい」。う", 30, {"あ", "い」。", "う"}},
        {"small kana and the long vowel", "あちょっとコーヒー", 30, {"あ", "ちょっ", "とコー", "ヒー"}},
        {"Chinese full-width comma", "中文字，好", 30, {"中文", "字，好"}},
        {"a Latin word in brackets", "あい「ab」", 40, {"あい", "「ab」"}},
        {"punctuation that fits stays on the line", "あい。", 30, {"あい。"}},
    };
    for (auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
}

TEST(WrapTextTest, EmptyTextHasNoLines) {
    // Empty text gives no line at all, unlike a blank line between two newlines, which gives an
    // empty one.
    EXPECT_TRUE(wrap("", 100).empty());
}

TEST(AlignTest, LineLeftEdge) {
    EXPECT_EQ(alignedLineX(TextHAlignment::LEFT, 30, 100), 0);
    // Half of the free space: (100 - 30) / 2 = 35.
    EXPECT_EQ(alignedLineX(TextHAlignment::CENTER, 30, 100), 35);
    EXPECT_EQ(alignedLineX(TextHAlignment::RIGHT, 30, 100), 70);
}

// Labels without a wrap width take their lines from splitLines: exactly the lines wrapText gives them.
TEST(TextLayoutTest, SplitLinesMatchesWrappingWithoutAWidth) {
    const char* texts[] = {"",
                           "a",
                           "a b  c",
                           "  lead",
                           "trail  \t",
                           "one\ntwo",
                           "crlf\r\nx",
                           "\n",
                           "a\n\n b \n",
                           "   ",
                           "\xE4\xB8\xAD \xE6\x96\x87",
                           "tab\tin\tthe middle"};
    std::vector<std::u32string_view> lines;
    // Starts filled, so the first text, which is empty, shows that decoding replaces the old
    // content and does not append to it.
    std::u32string decoded = U"stale storage";
    for (const char* t : texts) {
        decodeUtf8(t, decoded);
        EXPECT_EQ(decoded, decodeUtf8(t)) << t;
        splitLines(decoded, lines);
        std::vector<std::string> split;
        // The views do not own their characters, so they are encoded before the next round
        // overwrites decoded.
        for (auto l : lines) split.push_back(encodeUtf8(l));
        EXPECT_EQ(split, wrap(t, 0)) << '"' << t << '"';
    }
}
