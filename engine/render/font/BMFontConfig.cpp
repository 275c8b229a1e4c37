#include "engine/render/font/BMFontConfig.h"
#include "engine/base/DataRange.h"
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

namespace tk {

namespace {

struct Line {
    std::string_view tag;
    std::map<std::string_view, std::string_view, std::less<>> values;
    bool quoteOpen = false;
};

Line splitLine(std::string_view s) {
    Line line;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    };
    skipSpace();
    size_t t = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    line.tag = s.substr(t, i - t);
    while (true) {
        skipSpace();
        if (i >= s.size()) break;
        size_t k = i;
        while (i < s.size() && s[i] != '=' && s[i] != ' ' && s[i] != '\t') ++i;
        std::string_view key = s.substr(k, i - k);
        std::string_view value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            if (i < s.size() && s[i] == '"') {
                size_t close = s.find('"', i + 1);
                if (close == s.npos) {
                    line.quoteOpen = true;
                    value = s.substr(i + 1);
                    i = s.size();
                } else {
                    value = s.substr(i + 1, close - i - 1);
                    i = close + 1;
                }
            } else {
                size_t v = i;
                while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
                value = s.substr(v, i - v);
            }
        }
        line.values.emplace(key, value);
    }
    return line;
}

std::optional<int> number(const Line& line, std::string_view key) {
    auto it = line.values.find(key);
    if (it == line.values.end()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    if (ec != std::errc() || p != it->second.data() + it->second.size()) return std::nullopt;
    return v;
}

// Metrics beyond this many pixels are no real font's; bounded, the layout's sums cannot overflow.
constexpr int kMaxMetric = 4096;

// A metric brought into range; a value outside is logged with its line and name.
int metric(int lineNo, std::string_view key, int64_t v, int lo, int hi) {
    return int(clampLoaded("font line " + std::to_string(lineNo), std::string(key), v, lo, hi));
}

uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

} // namespace

RefPtr<BMFontConfig> BMFontConfig::parse(std::string_view text, std::string* error) {
    RefPtr<BMFontConfig> cfg(new BMFontConfig());
    std::string ignored;
    if (!cfg->parseLines(text, error ? error : &ignored)) return nullptr;
    return cfg;
}

bool BMFontConfig::parseLines(std::string_view text, std::string* error) {
    bool haveCommon = false;
    int declaredPages = 0, declaredChars = -1, lineNo = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (text.find('\0') != text.npos) {
        *error = "not a text .fnt file (binary data)";
        return false;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == text.npos ? text.npos : nl - pos);
        pos = nl == text.npos ? text.size() : nl + 1;
        ++lineNo;
        Line line = splitLine(raw);
        if (line.tag.empty()) continue;
        if (line.quoteOpen) return fail("unterminated quoted value");
        if (line.tag == "info") {
            int size = number(line, "size").value_or(0);
            fontSize_ = metric(lineNo, "size", size < 0 ? -int64_t(size) : size, 0, kMaxMetric);
        } else if (line.tag == "common") {
            auto lh = number(line, "lineHeight"), base = number(line, "base");
            auto sw = number(line, "scaleW"), sh = number(line, "scaleH");
            if (!lh || *lh <= 0) return fail("common line without a positive lineHeight");
            if (!base || !sw || !sh || *sw <= 0 || *sh <= 0) return fail("common line missing base or scale");
            lineHeight_ = metric(lineNo, "lineHeight", *lh, 1, kMaxMetric);
            base_ = metric(lineNo, "base", *base, -kMaxMetric, kMaxMetric);
            scaleW_ = *sw, scaleH_ = *sh;
            declaredPages = number(line, "pages").value_or(1);
            haveCommon = true;
        } else if (line.tag == "page") {
            auto id = number(line, "id");
            auto file = line.values.find(std::string_view("file"));
            if (!id || file == line.values.end() || file->second.empty())
                return fail("page without id or file");
            if (*id != static_cast<int>(pages_.size())) return fail("pages out of order");
            pages_.emplace_back(file->second);
        } else if (line.tag == "chars") {
            declaredChars = number(line, "count").value_or(-1);
        } else if (line.tag == "char") {
            if (!haveCommon) return fail("char before the common line");
            static constexpr std::string_view keys[] = {"id",      "x",       "y",        "width", "height",
                                                        "xoffset", "yoffset", "xadvance", "page"};
            int v[9];
            for (int k = 0; k < 9; ++k) {
                auto n = number(line, keys[k]);
                if (!n) return fail("char missing or bad " + std::string(keys[k]));
                v[k] = *n;
            }
            BMGlyph g{static_cast<uint32_t>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
            if (v[0] < 0 || g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0 ||
                int64_t(g.x) + g.width > scaleW_ || int64_t(g.y) + g.height > scaleH_)
                return fail("char " + std::to_string(v[0]) + " outside its page");
            if (g.page < 0 || g.page >= declaredPages) return fail("char on a page that does not exist");
            g.xoffset = metric(lineNo, "xoffset", g.xoffset, -kMaxMetric, kMaxMetric);
            g.yoffset = metric(lineNo, "yoffset", g.yoffset, -kMaxMetric, kMaxMetric);
            g.xadvance = metric(lineNo, "xadvance", g.xadvance, -kMaxMetric, kMaxMetric);
            glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            auto a = number(line, "first"), b = number(line, "second"), amount = number(line, "amount");
            if (!a || !b || !amount || *a < 0 || *b < 0) return fail("bad kerning line");
            kerning_[pairKey(uint32_t(*a), uint32_t(*b))] =
                metric(lineNo, "amount", *amount, -kMaxMetric, kMaxMetric);
        }
        // other lines (kernings count, unknown tags) carry nothing we draw
    }
    auto failWhole = [&](const char* why) {
        *error = why;
        return false;
    };
    if (!haveCommon) return failWhole("no common line");
    if (static_cast<int>(pages_.size()) != declaredPages)
        return failWhole("page lines do not match the page count");
    if (glyphs_.empty()) return failWhole("no glyphs");
    if (declaredChars >= 0 && static_cast<int>(glyphs_.size()) < declaredChars)
        return failWhole("fewer glyphs than declared (file cut short?)");
    return true;
}

const BMGlyph* BMFontConfig::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfig::kerning(uint32_t first, uint32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

} // namespace tk
