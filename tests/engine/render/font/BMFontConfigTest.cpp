#include "engine/render/font/BMFontConfig.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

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

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    auto p = s.find(from);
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
    const BMGlyph* b = cfg->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->xadvance, 11);
    EXPECT_EQ(cfg->glyph('Z'), nullptr);
    EXPECT_EQ(cfg->kerning('A', 'B'), -2);
    EXPECT_EQ(cfg->kerning('B', 'A'), 0);
}

TEST(BMFontConfigTest, WindowsLineEndingsAndUnknownLinesAreFine) {
    std::string crlf;
    for (char c : kGood) {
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

TEST(BMFontConfigTest, MetricsOutOfRangeAreLoggedByNameAndClamped) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged; // the field's name in the log
        int lineHeight, base, size, xadvance, xoffset, kerning;
    };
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
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(cfg) << error;
        EXPECT_NE(log.find(std::string(c.logged) + " "), std::string::npos) << log;
        EXPECT_EQ(cfg->lineHeight(), c.lineHeight);
        EXPECT_EQ(cfg->base(), c.base);
        EXPECT_EQ(cfg->fontSize(), c.size);
        EXPECT_EQ(cfg->glyph('B')->xadvance, c.xadvance);
        EXPECT_EQ(cfg->glyph('B')->xoffset, c.xoffset);
        EXPECT_EQ(cfg->kerning('A', 'B'), c.kerning);
    }
}

TEST(BMFontConfigTest, GlyphsReachingPastThePageNeverOverflow) {
    // x + width past the largest int must be refused, not wrapped around into range
    std::string text = replaced(kGood, "x=10 y=0 width=10", "x=2147483647 y=0 width=2147483647");
    std::string error;
    EXPECT_FALSE(BMFontConfig::parse(text, &error));
    EXPECT_NE(error.find("outside its page"), std::string::npos) << error;
}
