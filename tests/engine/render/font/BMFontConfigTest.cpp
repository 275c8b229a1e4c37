/*
 * Feeds complete font descriptions held in memory to BMFontConfig::parse and checks what it reads,
 * what it clamps and what it refuses. Two fixtures carry the checks: kGood, a one-page text font
 * that replaced turns into damaged variants, and a two-page font given as text, XML and binary
 * that must read alike. The binary form is put together from le16, le32 and block, so the damage
 * tests can patch its bytes at known offsets. Refusals are matched on a part of the error text,
 * which leaves the wording around that part free.
 */
#include "engine/render/font/BMFontConfig.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// The damage tables search for exact pieces of this text, spacing included, so an edit here can
// leave a case with nothing to replace. 'B' spans x 10 to 20 on a page 64 wide and can be pushed
// over the edge by changing x alone. The space has no size but still counts towards the three
// glyphs.
const std::string kGood =
    "info face=\"Test Font\" size=32 bold=0 italic=0 charset=\"\" unicode=1\n"
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test font_0.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=5 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=10 height=20 xoffset=0 yoffset=5 xadvance=11 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Changes only the first occurrence, so a pattern must be long enough to reach the glyph it means:
// "xadvance=11 page=0" hits 'B', while "page=0" alone would hit 'A'. The text is taken by value,
// so the shared fixture stays intact.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    auto p = s.find(from);
    // Without a match the text would stay undamaged and its case would test nothing. The ASSERT
    // macros need a function returning void, hence EXPECT_NE here and the second check before
    // replacing.
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

} // namespace

TEST(BMFontConfigTest, ReadsGlyphsPagesAndKerning) {
    std::string error;
    auto cfg = BMFontConfig::parse(kGood, &error);
    ASSERT_TRUE(cfg) << error;
    EXPECT_EQ(cfg->lineHeight(), 40);
    EXPECT_EQ(cfg->base(), 30);
    EXPECT_EQ(cfg->fontSize(), 32);
    ASSERT_EQ(cfg->pages().size(), 1u);
    EXPECT_EQ(cfg->pages()[0], "test font_0.png"); // quoted names keep their spaces
    EXPECT_EQ(cfg->glyphCount(), 3u);
    // 'A' has x 0 and xadvance 12, so a lookup that returned the wrong record would show in the
    // values below.
    const BMGlyph* b = cfg->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->xadvance, 11);
    // A character the font lacks gives null, not a substitute glyph, so callers have to check the
    // pointer.
    EXPECT_EQ(cfg->glyph('Z'), nullptr);
    EXPECT_EQ(cfg->kerning('A', 'B'), -2);
    // Kerning belongs to an ordered pair: 65 then 66 has an entry, the reverse has none and gives
    // 0.
    EXPECT_EQ(cfg->kerning('B', 'A'), 0);
}

TEST(BMFontConfigTest, WindowsLineEndingsAndUnknownLinesAreFine) {
    std::string crlf;
    for (char c : kGood) {
        // The last value of a line, such as amount=-2, is now followed directly by a carriage
        // return, which must not be taken as part of the number.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    crlf += "somethingnew key=1\r\n";
    std::string error;
    auto cfg = BMFontConfig::parse(crlf, &error);
    ASSERT_TRUE(cfg) << error;
    EXPECT_EQ(cfg->pages()[0], "test font_0.png");
    EXPECT_EQ(cfg->glyph('A')->page, 0);
}

TEST(BMFontConfigTest, DamagedFilesAreRefusedWithAReason) {
    // reasonPart keeps a case from passing because it was refused for some other reason. Some
    // numbers behind the rows: x=60 plus width 10 ends at 70, past the page width of 64, and the
    // cut text keeps one glyph where its count line promises three. The binary text is built with
    // a length of 6 because it begins with a zero byte, where a plain C string would end.
    struct Case {
        const char* name;
        std::string text;
        const char* reasonPart;
    } cases[] = {
        {"empty", "", "no common line"},
        {"binary", std::string("\0\1\2BMF", 6), "binary"},
        {"no common line",
         replaced(kGood, "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n", ""),
         "char before the common line"},
        {"zero line height", replaced(kGood, "lineHeight=40", "lineHeight=0"), "lineHeight"},
        {"bad number", replaced(kGood, "xadvance=12", "xadvance=1x2"), "xadvance"},
        {"missing field", replaced(kGood, " width=10 height=20 xoffset=1", " height=20 xoffset=1"), "width"},
        {"glyph outside the page", replaced(kGood, "x=10 y=0", "x=60 y=0"), "outside its page"},
        {"glyph on a missing page", replaced(kGood, "xadvance=11 page=0", "xadvance=11 page=3"),
         "page that does not exist"},
        {"page line missing", replaced(kGood, "page id=0 file=\"test font_0.png\"\n", ""), "page count"},
        {"unterminated quote", replaced(kGood, "file=\"test font_0.png\"", "file=\"test font_0.png"),
         "unterminated"},
        {"cut short", kGood.substr(0, kGood.find("char id=66")), "fewer glyphs"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BMFontConfig::parse(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.name << ": " << error;
    }
}

// Unlike a glyph outside its page, an extreme metric does not fail the font: it is brought into
// -4096 to 4096 and the parse still succeeds.
TEST(BMFontConfigTest, MetricsOutOfRangeAreLoggedByNameAndClamped) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged; // the field's name in the log
        int lineHeight, base, size, xadvance, xoffset, kerning;
    };
    // Each row changes one field, so the other five expected values stay those of kGood: 40, 30,
    // 32, 11, 0 and -2, less the changed one. The advance and offset patterns belong to 'B', the
    // glyph checked below. The lowest size gives 4096, not -4096, because fontSize is a magnitude;
    // negating -2147483648 itself would not fit a 32-bit int.
    const Case cases[] = {
        {"huge line height", replaced(kGood, "lineHeight=40", "lineHeight=2000000000"), "lineHeight", 4096,
         30, 32, 11, 0, -2},
        {"huge base", replaced(kGood, "base=30", "base=-2147483648"), "base", 40, -4096, 32, 11, 0, -2},
        {"lowest size", replaced(kGood, "size=32", "size=-2147483648"), "size", 40, 30, 4096, 11, 0, -2},
        {"huge advance", replaced(kGood, "xadvance=11", "xadvance=2147483647"), "xadvance", 40, 30, 32, 4096,
         0, -2},
        {"huge offset",
         replaced(kGood, "xoffset=0 yoffset=5 xadvance=11", "xoffset=-99999 yoffset=5 xadvance=11"),
         "xoffset", 40, 30, 32, 11, -4096, -2},
        {"huge kerning", replaced(kGood, "amount=-2", "amount=-2147483648"), "amount", 40, 30, 32, 11, 0,
         -4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        testing::internal::CaptureStderr();
        auto cfg = BMFontConfig::parse(c.text, &error);
        // The capture has to end before ASSERT_TRUE can leave the test, since only one stderr
        // capture may be active at a time.
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(cfg) << error;
        // The space after the name marks the end of the word, so "base " is not found in a longer
        // word such as "baseline".
        EXPECT_NE(log.find(std::string(c.logged) + " "), std::string::npos) << log;
        EXPECT_EQ(cfg->lineHeight(), c.lineHeight);
        EXPECT_EQ(cfg->base(), c.base);
        EXPECT_EQ(cfg->fontSize(), c.size);
        EXPECT_EQ(cfg->glyph('B')->xadvance, c.xadvance);
        EXPECT_EQ(cfg->glyph('B')->xoffset, c.xoffset);
        EXPECT_EQ(cfg->kerning('A', 'B'), c.kerning);
    }
}

// The sum here is 4294967294, which a wrapping 32-bit int would hold as -2, a value that looks
// smaller than the page width of 64.
TEST(BMFontConfigTest, GlyphsReachingPastThePageNeverOverflow) {
    // x + width past the largest int must be refused, not wrapped around into range
    std::string text = replaced(kGood, "x=10 y=0 width=10", "x=2147483647 y=0 width=2147483647");
    std::string error;
    EXPECT_FALSE(BMFontConfig::parse(text, &error));
    EXPECT_NE(error.find("outside its page"), std::string::npos) << error;
}

namespace {

// One font on two pages with two kerning pairs, as the generator writes it in each of its formats.
const std::string kTwoPagesText =
    "info face=\"Two\" size=-24 bold=0 italic=0 charset=\"\" unicode=1 padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=30 base=24 scaleW=32 scaleH=16 pages=2 packed=0\n"
    "page id=0 file=\"two_0.png\"\n"
    "page id=1 file=\"two_1.png\"\n"
    "chars count=3\n"
    "char id=48 x=0 y=0 width=10 height=14 xoffset=-1 yoffset=6 xadvance=11 page=0 chnl=15\n"
    "char id=49 x=12 y=2 width=8 height=14 xoffset=2 yoffset=6 xadvance=9 page=1 chnl=15\n"
    "char id=8364 x=20 y=0 width=12 height=16 xoffset=0 yoffset=4 xadvance=13 page=1 chnl=15\n"
    "kernings count=2\n"
    "kerning first=48 second=49 amount=-1\n"
    "kerning first=49 second=8364 amount=2\n";

// Carries the same metrics as kTwoPagesText, plus syntax the text form lacks: a declaration, a
// comment with a lone apostrophe, an escaped ampersand, a single-quoted attribute and spaces
// before the closing slash. The face name differs from the text form, but no check compares it.
const std::string kTwoPagesXml = R"(<?xml version="1.0"?>
<font>
  <!-- written by the generator's XML option -->
  <info face="Two &amp; More" size="-24" bold="0" italic="0" charset="" unicode="1" padding="1,2,3,4" spacing="1,1"/>
  <common lineHeight="30" base="24" scaleW="32" scaleH="16" pages="2" packed="0"/>
  <pages>
    <page id="0" file="two_0.png" />
    <page id="1" file='two_1.png' />
  </pages>
  <chars count="3">
    <char id="48" x="0" y="0" width="10" height="14" xoffset="-1" yoffset="6" xadvance="11" page="0" chnl="15" />
    <char id="49" x="12" y="2" width="8" height="14" xoffset="2" yoffset="6" xadvance="9" page="1" chnl="15" />
    <char id="8364" x="20" y="0" width="12" height="16" xoffset="0" yoffset="4" xadvance="13" page="1" chnl="15" />
  </chars>
  <kernings count="2">
    <kerning first="48" second="49" amount="-1" />
    <kerning first="49" second="8364" amount="2" />
  </kernings>
</font>
)";

// Low byte first. The masks also handle negative values: -24 becomes 0xE8 0xFF, its 16-bit two's
// complement. Anything above 16 bits is dropped.
void le16(std::string& s, int v) {
    s += char(v & 0xff), s += char((v >> 8) & 0xff);
}
// Low byte first as well: 8364, or 0x20AC, becomes 0xAC 0x20 0 0.
void le32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
// The stored length counts the body alone, not the five bytes of type and length before it.
void block(std::string& s, int type, const std::string& body) {
    s += char(type);
    le32(s, uint32_t(body.size()));
    s += body;
}

// The binary version 3 layout, byte by byte.
std::string twoPagesBinary() {
    std::string info;
    le16(info, -24);
    info += char(0x02), info += char(0); // unicode bit, charset
    le16(info, 100);
    info += char(1);                                                    // aa
    info += char(1), info += char(2), info += char(3), info += char(4); // padding
    info += char(1), info += char(1), info += char(0);                  // spacing, outline
    // The explicit count keeps the zero that ends the name; without it the string would stop at
    // three bytes.
    info += std::string("Two\0", 4);
    std::string common;
    // Same order as the common line of the text form: lineHeight, base, scaleW, scaleH, pages.
    for (int v : {30, 24, 32, 16, 2}) le16(common, v);
    common += std::string("\0\0\0\0\0", 5); // packed bits and channels
    // Each name takes 10 bytes with its zero. The damage test replaces exactly these 20 bytes.
    std::string pages = std::string("two_0.png\0two_1.png\0", 20);
    std::string chars;
    // One record is 20 bytes: a 4-byte id, seven 16-bit values, then the page and channel bytes.
    // That puts the page byte at offset 18, which the damage test relies on.
    auto ch = [&](uint32_t id, int x, int y, int w, int h, int xo, int yo, int adv, int page) {
        le32(chars, id);
        for (int v : {x, y, w, h, xo, yo, adv}) le16(chars, v);
        chars += char(page), chars += char(15);
    };
    ch(48, 0, 0, 10, 14, -1, 6, 11, 0);
    ch(49, 12, 2, 8, 14, 2, 6, 9, 1);
    ch(8364, 20, 0, 12, 16, 0, 4, 13, 1);
    std::string kerns;
    // A kerning record is 10 bytes: two 32-bit ids and a signed 16-bit amount.
    le32(kerns, 48), le32(kerns, 49), le16(kerns, -1);
    le32(kerns, 49), le32(kerns, 8364), le16(kerns, 2);
    std::string s = "BMF\x03";
    block(s, 1, info);
    block(s, 2, common);
    block(s, 3, pages);
    block(s, 4, chars);
    block(s, 5, kerns);
    return s;
}

} // namespace

// One set of expected values serves the three formats, so a field misread in one of them is
// reported under that format's name.
TEST(BMFontConfigTest, TextXmlAndBinaryReadTheSameFont) {
    const std::pair<const char*, std::string> formats[] = {
        {"text", kTwoPagesText}, {"xml", kTwoPagesXml}, {"binary", twoPagesBinary()}};
    for (const auto& [name, data] : formats) {
        SCOPED_TRACE(name);
        std::string error;
        auto cfg = BMFontConfig::parse(data, &error);
        ASSERT_TRUE(cfg) << error;
        EXPECT_EQ(cfg->lineHeight(), 30);
        EXPECT_EQ(cfg->base(), 24);
        // The three forms store -24; the sign is dropped on reading.
        EXPECT_EQ(cfg->fontSize(), 24);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(cfg->pages(), (std::vector<std::string>{"two_0.png", "two_1.png"}));
        ASSERT_EQ(cfg->glyphCount(), 3u);
        const BMGlyph* zero = cfg->glyph('0');
        const BMGlyph* one = cfg->glyph('1');
        const BMGlyph* euro = cfg->glyph(0x20AC);
        ASSERT_TRUE(zero && one && euro);
        EXPECT_EQ(zero->xoffset, -1);
        EXPECT_EQ(zero->page, 0);
        EXPECT_EQ(one->x, 12);
        EXPECT_EQ(one->y, 2);
        EXPECT_EQ(one->page, 1);
        EXPECT_EQ(euro->height, 16);
        EXPECT_EQ(euro->yoffset, 4);
        EXPECT_EQ(euro->xadvance, 13);
        EXPECT_EQ(cfg->kerning('0', '1'), -1);
        EXPECT_EQ(cfg->kerning('1', 0x20AC), 2);
        EXPECT_EQ(cfg->kerning('1', '0'), 0);
        // the glyphs cover 4..20 below the line's top
        EXPECT_EQ(cfg->inkTop(), 4);
        EXPECT_EQ(cfg->inkBottom(), 20);
    }
}

TEST(BMFontConfigTest, DamagedXmlAndBinaryFontsAreRefusedWithAReason) {
    std::string binary = twoPagesBinary();
    auto cut = [](std::string s, size_t n) { return s.substr(0, s.size() - n); };
    std::string badVersion = binary;
    // The version is the byte right after "BMF".
    badVersion[3] = 2;
    std::string offPage = binary; // char 49's page byte (block 4 starts after the others' headers)
    // Id 49 as four bytes. The '1' in two_1.png is followed by a dot and the kerning pairs come
    // later, so the first match is the char record.
    size_t charsAt = binary.find(std::string("\x31\0\0\0", 4));
    ASSERT_NE(charsAt, std::string::npos);
    // Offset 18 skips the id and seven 16-bit values. The font has only pages 0 and 1.
    offPage[charsAt + 18] = 5;
    std::string oddChars = binary;
    // The header of block 4 with its length of 60, three records of 20 bytes. Lowering it to 59
    // leaves the last record incomplete.
    size_t chars4 = binary.find(std::string("\x04\x3c\0\0\0", 5));
    ASSERT_NE(chars4, std::string::npos);
    oddChars[chars4 + 1] = 0x3b;
    // Each row aims at one check. Moving x to 30 ends that glyph at 38 on a page 32 wide. Cutting
    // three bytes leaves the kerning block 17 of its declared 20. Overwriting the page names with
    // as many 'x' keeps the block lengths true, so only the terminating zeros are missing.
    struct Case {
        const char* name;
        std::string data;
        const char* reasonPart;
    } cases[] = {
        {"xml without common", replaced(kTwoPagesXml, "<common", "<uncommon"), "char before the common line"},
        {"xml unquoted value", replaced(kTwoPagesXml, "lineHeight=\"30\"", "lineHeight=30"), "not quoted"},
        {"xml cut inside an element", kTwoPagesXml.substr(0, kTwoPagesXml.find("width=\"8\"")),
         "unterminated XML element"},
        {"xml glyph off its page", replaced(kTwoPagesXml, "x=\"12\"", "x=\"30\""), "outside its page"},
        {"xml missing page", replaced(kTwoPagesXml, "<page id=\"1\" file='two_1.png' />", ""), "page count"},
        {"xml of something else", "<?xml version=\"1.0\"?><plist><dict/></plist>", "<font>"},
        {"binary of an older version", badVersion, "version 2"},
        {"binary cut inside a block", cut(binary, 3), "runs past the end"},
        {"binary char on a missing page", offPage, "page that does not exist"},
        {"binary chars not whole", oddChars, "not whole records"},
        {"binary without pages",
         replaced(binary, std::string("two_0.png\0two_1.png\0", 20), std::string(20, 'x')),
         "terminating zero"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(BMFontConfig::parse(c.data, &error));
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
    }
}
