/*
 * Turns a bitmap-font description into a BMFontConfig, accepting three encodings: text lines, XML
 * elements and version 3 binary blocks. parse looks at the leading bytes and picks one reader. The
 * text and XML readers reduce each line or element to a Record and pass it to apply, while the
 * binary reader decodes fields itself; both routes end in the same setCommon, addPage, addGlyph
 * and addKerning. Those that can refuse a value return an empty string for success or the reason
 * as text, and the first reason stops the run. The common data must come before any glyph, and
 * finish makes the checks that need the whole file. where_ holds the current position, so that a
 * clamped metric can be logged with its place.
 */
#include "engine/render/font/BMFontConfig.h"
#include "engine/base/DataRange.h"
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace tk {

// One text line or XML element as a tag with its attributes. The tag and the keys are views into
// the source text, so a Record must not outlive that text; the values are owned strings because
// unescaping XML can produce characters that the source does not hold in that form.
struct BMFontConfig::Record {
    std::string_view tag;
    std::map<std::string_view, std::string, std::less<>> values;
    // Set by splitLine alone, and parseText refuses the line; the XML reader reports an open quote
    // through its error string instead.
    bool quoteOpen = false;

    // The whole value has to be one integer that fits an int: "12" gives 12, while "12px", an
    // empty value and an overflowing one give nothing. Callers cannot tell a missing key from a
    // malformed one.
    std::optional<int> number(std::string_view key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        int v = 0;
        auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
        if (ec != std::errc() || p != it->second.data() + it->second.size()) return std::nullopt;
        return v;
    }
};

namespace {

using Record = BMFontConfig::Record;

// Newline counts as blank here because XML attributes may be spread over several lines.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits "char id=65 x=2" into the tag "char" and the pairs id=65 and x=2. A word with no equals
// sign becomes a key with an empty value, which number() then treats as absent.
Record splitLine(std::string_view s) {
    Record line;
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
                // A quoted value runs to the next quote, so it may contain spaces and equals
                // signs: file="a b.png" gives a b.png. There is no escape for a quote inside it.
                size_t close = s.find('"', i + 1);
                if (close == s.npos) {
                    line.quoteOpen = true;
                    value = s.substr(i + 1);
                    // Jumping to the end of the line stops the loop, as nothing after an open
                    // quote can be split reliably.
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
        // emplace keeps the first value when a key is repeated.
        line.values.emplace(key, std::string(value));
    }
    return line;
}

// XML character references in an attribute value; an unknown one is kept as written.
std::string xmlUnescape(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        size_t semi = v[i] == '&' ? v.find(';', i) : v.npos;
        // A semicolon more than ten characters away is not taken as the end of a reference, so a
        // bare ampersand in ordinary text stays as it is.
        if (semi == v.npos || semi - i > 10) {
            out += v[i];
            continue;
        }
        std::string_view ent = v.substr(i + 1, semi - i - 1);
        static const std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        auto named =
            std::find_if(std::begin(kNamed), std::end(kNamed), [&](auto& n) { return n.first == ent; });
        unsigned code = 0;
        bool numeric = ent.size() > 1 && ent[0] == '#';
        if (numeric) {
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            auto digits = ent.substr(hex ? 2 : 1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Only codes 1 to 127 are replaced, since the result is appended as a single char. For
            // "&#x41;" the digits "41" are read in base 16, giving 65, the letter A.
            numeric = ec == std::errc() && p == digits.data() + digits.size() && code > 0 && code < 0x80;
        }
        if (named != std::end(kNamed))
            out += named->second;
        else if (numeric)
            out += char(code);
        else {
            // Only the ampersand is written here; the rest of the unknown reference is copied by
            // the following rounds of the loop.
            out += v[i];
            continue;
        }
        // The loop's own increment then steps past the semicolon. Replaced text is not scanned
        // again, so "&amp;lt;" becomes "&lt;" and not "<".
        i = semi;
    }
    return out;
}

// Next element's tag and attributes from pos; comments, declarations and closing tags are skipped.
// Nothing when the text is used up; a malformed element sets err.
std::optional<Record> nextElement(std::string_view s, size_t& pos, std::string& err) {
    while (true) {
        size_t lt = s.find('<', pos);
        if (lt == s.npos) return std::nullopt;
        // Comments are dealt with before the search for a closing bracket because they may contain
        // brackets and unpaired quotes of their own.
        if (s.substr(lt, 4) == "<!--") {
            size_t end = s.find("-->", lt + 4);
            if (end == s.npos) {
                err = "unterminated XML comment";
                return std::nullopt;
            }
            pos = end + 3;
            continue;
        }
        size_t gt = lt + 1;
        char quote = 0;
        // A '>' inside a quoted value does not end the element, and inside one kind of quote the
        // other kind is an ordinary character.
        while (gt < s.size() && (quote || s[gt] != '>')) {
            if (quote && s[gt] == quote)
                quote = 0;
            else if (!quote && (s[gt] == '"' || s[gt] == '\''))
                quote = s[gt];
            ++gt;
        }
        if (gt >= s.size()) {
            err = "unterminated XML element";
            return std::nullopt;
        }
        // The position moves past the element before its contents are looked at, so every later
        // path, including the skip of declarations and closing tags, makes progress.
        pos = gt + 1;
        std::string_view body = s.substr(lt + 1, gt - lt - 1);
        if (body.empty() || body[0] == '?' || body[0] == '!' || body[0] == '/') continue;
        // The slash of a self-closing element is removed so that it is not read as an attribute
        // name.
        if (body.back() == '/') body.remove_suffix(1);
        Record r;
        size_t i = 0;
        while (i < body.size() && !isBlank(body[i])) ++i;
        r.tag = body.substr(0, i);
        while (true) {
            while (i < body.size() && isBlank(body[i])) ++i;
            if (i >= body.size()) break;
            size_t k = i;
            while (i < body.size() && body[i] != '=' && !isBlank(body[i])) ++i;
            std::string_view key = body.substr(k, i - k);
            while (i < body.size() && isBlank(body[i])) ++i;
            if (i >= body.size() || body[i] != '=') {
                err = "attribute " + std::string(key) + " of <" + std::string(r.tag) + "> has no value";
                return std::nullopt;
            }
            ++i;
            while (i < body.size() && isBlank(body[i])) ++i;
            if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) {
                err = "attribute " + std::string(key) + " of <" + std::string(r.tag) + "> is not quoted";
                return std::nullopt;
            }
            // The closing quote must be of the same kind as the opening one.
            size_t close = body.find(body[i], i + 1);
            if (close == body.npos) {
                err = "unterminated quoted value";
                return std::nullopt;
            }
            r.values.emplace(key, xmlUnescape(body.substr(i + 1, close - i - 1)));
            i = close + 1;
        }
        return r;
    }
}

// Metrics beyond this many pixels are no real font's; bounded, the layout's sums cannot overflow.
constexpr int kMaxMetric = 4096;

// A metric brought into range; a value outside is logged with where it was read and its name.
int metric(const std::string& where, std::string_view key, int64_t v, int lo, int hi) {
    // The values passed in come from integers of 32 bits or fewer, so the conversion to double is
    // exact.
    return int(clampLoaded(where, std::string(key), double(v), lo, hi));
}

// The first code point fills the upper 32 bits, so order matters: (1, 2) gives 0x100000002 and (2,
// 1) gives 0x200000001.
uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

// Little-endian fields of the binary format.
struct Reader {
    const uint8_t* p;
    size_t n, at = 0;
    // Compares by subtraction, so a huge block size cannot wrap around as at + k could. This
    // relies on at never passing n: the reads below check nothing themselves, and a caller must
    // ask ok() for the bytes first.
    bool ok(size_t k) const { return n - at >= k; }
    unsigned u8() { return p[at++]; }
    unsigned u16() {
        unsigned v = unsigned(p[at]) | unsigned(p[at + 1]) << 8;
        at += 2;
        return v;
    }
    // Going through the 16-bit types restores the sign: the bytes FE FF read as 0xFFFE and become
    // -2.
    int s16() { return int(int16_t(uint16_t(u16()))); }
    uint32_t u32() {
        uint32_t v = uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
                     uint32_t(p[at + 3]) << 24;
        at += 4;
        return v;
    }
};

constexpr char kBinaryMagic[3] = {'B', 'M', 'F'};

} // namespace

// Returns null on failure, dropping the partly filled config. error may be null; it is written
// only on failure, so a caller should judge by the returned pointer and not by the string.
RefPtr<BMFontConfig> BMFontConfig::parse(std::string_view data, std::string* error) {
    RefPtr<BMFontConfig> cfg(new BMFontConfig());
    std::string ignored;
    std::string* err = error ? error : &ignored;
    std::string_view lead = data;
    if (lead.substr(0, 3) == "\xEF\xBB\xBF") lead.remove_prefix(3); // a byte-order mark some editors add
    while (!lead.empty() && isBlank(lead.front())) lead.remove_prefix(1);
    // The binary mark must be the very first bytes, so it is tested on the untouched data. XML is
    // recognised by '<' after any byte-order mark and blanks, and whatever remains is tried as
    // text.
    bool ok = data.size() >= 3 && std::memcmp(data.data(), kBinaryMagic, 3) == 0 ? cfg->parseBinary(data, err)
              : !lead.empty() && lead.front() == '<'                             ? cfg->parseXml(lead, err)
                                                                                 : cfg->parseText(data, err);
    return ok ? cfg : nullptr;
}

// Line height and base are clamped, but the scale is kept as given because addGlyph checks glyph
// rectangles against it. A page count of 0 passes here, yet addGlyph then refuses glyphs, as no
// page index is below 0.
std::string BMFontConfig::setCommon(int lineHeight, int base, int scaleW, int scaleH, int pages) {
    if (lineHeight <= 0) return "common line without a positive lineHeight";
    if (scaleW <= 0 || scaleH <= 0) return "common line missing base or scale";
    if (pages < 0) return "negative page count";
    lineHeight_ = metric(where_, "lineHeight", lineHeight, 1, kMaxMetric);
    base_ = metric(where_, "base", base, -kMaxMetric, kMaxMetric);
    scaleW_ = scaleW, scaleH_ = scaleH;
    declaredPages_ = pages;
    haveCommon_ = true;
    return {};
}

std::string BMFontConfig::addPage(int id, std::string_view file) {
    if (file.empty()) return "page without id or file";
    // Each id must equal the number of pages already held, so ids run 0, 1, 2 and match the index
    // in pages_. A repeated or skipped id is refused.
    if (id != static_cast<int>(pages_.size())) return "pages out of order";
    pages_.emplace_back(file);
    return {};
}

std::string BMFontConfig::addGlyph(const BMGlyph& g) {
    if (!haveCommon_) return "char before the common line";
    // Subtracting the width, already known not to be negative, avoids the overflow that x + width
    // could have. With a scale of 256 and a width of 20, x may be at most 236.
    if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0 || g.x > scaleW_ - g.width ||
        g.y > scaleH_ - g.height)
        return "char " + std::to_string(g.id) + " outside its page";
    // Compared with the declared count and not with pages_, so glyphs may come before the page
    // records; finish checks that the two counts agree.
    if (g.page < 0 || g.page >= declaredPages_) return "char on a page that does not exist";
    // A repeated id replaces the earlier glyph. Offsets and advance are clamped in the stored
    // copy, whereas a bad rectangle or page refuses the file.
    BMGlyph& kept = glyphs_[g.id] = g;
    kept.xoffset = metric(where_, "xoffset", g.xoffset, -kMaxMetric, kMaxMetric);
    kept.yoffset = metric(where_, "yoffset", g.yoffset, -kMaxMetric, kMaxMetric);
    kept.xadvance = metric(where_, "xadvance", g.xadvance, -kMaxMetric, kMaxMetric);
    return {};
}

// A negative size is kept as its magnitude, so -24 becomes 24. The 64-bit parameter lets even the
// smallest int be negated without overflow.
void BMFontConfig::setFontSize(int64_t size) {
    fontSize_ = metric(where_, "size", size < 0 ? -size : size, 0, kMaxMetric);
}

void BMFontConfig::addKerning(uint32_t first, uint32_t second, int64_t amount) {
    kerning_[pairKey(first, second)] = metric(where_, "amount", amount, -kMaxMetric, kMaxMetric);
}

// Returns an empty string when the record was taken or ignored, otherwise the reason it was
// refused. declaredChars changes only on a "chars" record.
std::string BMFontConfig::apply(const Record& line, int& declaredChars) {
    if (line.tag == "info") {
        setFontSize(line.number("size").value_or(0));
    } else if (line.tag == "common") {
        auto lh = line.number("lineHeight"), base = line.number("base");
        auto sw = line.number("scaleW"), sh = line.number("scaleH");
        if (!lh || *lh <= 0) return "common line without a positive lineHeight";
        if (!base || !sw || !sh) return "common line missing base or scale";
        return setCommon(*lh, *base, *sw, *sh, line.number("pages").value_or(1));
    } else if (line.tag == "page") {
        auto id = line.number("id");
        auto file = line.values.find(std::string_view("file"));
        if (!id || file == line.values.end()) return "page without id or file";
        return addPage(*id, file->second);
    } else if (line.tag == "chars") {
        // A missing or unreadable count becomes -1, which turns off the comparison in finish.
        declaredChars = line.number("count").value_or(-1);
    } else if (line.tag == "char") {
        // The order matters: v is filled by index and then initialises BMGlyph member by member,
        // so the keys must follow the order of its members.
        static constexpr std::string_view keys[] = {"id",      "x",       "y",        "width", "height",
                                                    "xoffset", "yoffset", "xadvance", "page"};
        int v[9];
        for (int k = 0; k < 9; ++k) {
            auto n = line.number(keys[k]);
            if (!n) return "char missing or bad " + std::string(keys[k]);
            v[k] = *n;
        }
        // Checked before the cast, which would turn -1 into 4294967295.
        if (v[0] < 0) return "char " + std::to_string(v[0]) + " outside its page";
        return addGlyph({static_cast<uint32_t>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    } else if (line.tag == "kerning") {
        auto a = line.number("first"), b = line.number("second"), amount = line.number("amount");
        if (!a || !b || !amount || *a < 0 || *b < 0) return "bad kerning line";
        addKerning(uint32_t(*a), uint32_t(*b), *amount);
    }
    // other records (kernings count, unknown tags) carry nothing we draw
    return {};
}

bool BMFontConfig::parseText(std::string_view text, std::string* error) {
    int declaredChars = -1, lineNo = 0;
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
        where_ = "font line " + std::to_string(lineNo);
        Record line = splitLine(raw);
        // Blank lines are skipped but still counted, so reported line numbers match the text.
        if (line.tag.empty()) continue;
        std::string why = line.quoteOpen ? "unterminated quoted value" : apply(line, declaredChars);
        if (!why.empty()) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return finish(declaredChars, error);
}

bool BMFontConfig::parseXml(std::string_view text, std::string* error) {
    int declaredChars = -1;
    size_t pos = 0;
    bool sawFont = false;
    // Counts the newlines before a position. The callers pass the place where the search for an
    // element began, which can lie on an earlier line than the element itself; hence "near" in the
    // messages.
    auto lineOf = [&](size_t at) {
        return std::to_string(1 + std::count(text.begin(), text.begin() + long(at), '\n'));
    };
    while (true) {
        size_t start = pos;
        std::string err;
        auto el = nextElement(text, pos, err);
        if (!el) {
            // nextElement returns nothing both at the end of the text and on malformed input; only
            // the error string tells them apart.
            if (err.empty()) break;
            *error = "XML near line " + lineOf(start) + ": " + err;
            return false;
        }
        // Nesting is not checked: elements are applied in the order they appear, and "font" itself
        // passes through apply as an unknown tag.
        sawFont = sawFont || el->tag == "font";
        where_ = "font XML line " + lineOf(start);
        std::string why = apply(*el, declaredChars);
        if (!why.empty()) {
            *error = "XML near line " + lineOf(start) + ": " + why;
            return false;
        }
    }
    if (!sawFont) {
        *error = "not a bitmap font (XML without a <font> element)";
        return false;
    }
    return finish(declaredChars, error);
}

bool BMFontConfig::parseBinary(std::string_view data, std::string* error) {
    Reader r{reinterpret_cast<const uint8_t*>(data.data()), data.size(), 3};
    auto fail = [&](const std::string& why) {
        *error = "binary font: " + why;
        return false;
    };
    if (!r.ok(1)) return fail("no version");
    unsigned version = r.u8();
    if (version != 3) return fail("version " + std::to_string(version) + " (only version 3 is read)");
    int declaredChars = -1;
    where_ = "binary font";
    while (r.at < r.n) {
        if (!r.ok(5)) return fail("block header cut short");
        unsigned type = r.u8();
        uint32_t size = r.u32();
        if (!r.ok(size)) return fail("block " + std::to_string(type) + " runs past the end of the file");
        // Each block gets a reader limited to its own bytes, and the outer one moves on by the
        // full size at once. A case may therefore leave bytes unread, as the common block does,
        // without disturbing the next block.
        Reader b{r.p + r.at, size};
        r.at += size;
        std::string why;
        switch (type) {
        case 1: // info: the size is all we use
            if (!b.ok(2)) return fail("info block too short");
            setFontSize(b.s16());
            break;
        case 2: {
            if (!b.ok(15)) return fail("common block too short");
            // The fields are read into locals in file order, since the order in which function
            // arguments are evaluated is not fixed; only one read is left inside the call.
            int lh = int(b.u16()), base = int(b.u16()), sw = int(b.u16()), sh = int(b.u16());
            why = setCommon(lh, base, sw, sh, int(b.u16()));
            break;
        }
        case 3: {
            // names end in a zero byte, all of the same length
            const char* s = reinterpret_cast<const char*>(b.p);
            size_t at = 0;
            while (why.empty() && at < size) {
                const void* zero = std::memchr(s + at, 0, size - at);
                if (!zero) return fail("page name without its terminating zero");
                size_t len = size_t(static_cast<const char*>(zero) - (s + at));
                // Binary pages carry no id, so the next free index is passed. A block holding
                // "a.png" and "b.png", each with its zero, is 12 bytes and gives pages 0 and 1.
                why = addPage(int(pages_.size()), std::string_view(s + at, len));
                at += len + 1;
            }
            break;
        }
        case 4:
            if (size % 20 != 0) return fail("chars block is not whole records");
            // The count follows from the block size: 40 bytes declare 2 glyphs. If both had the
            // same id only one would be kept, and finish would refuse the file.
            declaredChars = int(size / 20);
            while (why.empty() && b.ok(20)) {
                BMGlyph g;
                uint32_t id = b.u32();
                // Keeps ids to the same range as the text and XML forms, where they are read as
                // int.
                if (id > uint32_t(INT_MAX)) return fail("char id out of range");
                g.id = id;
                g.x = int(b.u16()), g.y = int(b.u16()), g.width = int(b.u16()), g.height = int(b.u16());
                g.xoffset = b.s16(), g.yoffset = b.s16(), g.xadvance = b.s16();
                g.page = int(b.u8());
                // Unused, but it must be read to complete the 20-byte record; otherwise the next
                // glyph would start one byte early.
                b.u8(); // channel
                why = addGlyph(g);
            }
            break;
        case 5:
            if (size % 10 != 0) return fail("kerning block is not whole records");
            while (b.ok(10)) {
                uint32_t first = b.u32(), second = b.u32();
                addKerning(first, second, b.s16());
            }
            break;
        default:
            break; // blocks a later version may add
        }
        if (!why.empty()) return fail(why);
    }
    return finish(declaredChars, error);
}

// Runs after the whole input is read, because pages and glyphs can arrive in either order and
// totals are known only now. It also works out the vertical ink range.
bool BMFontConfig::finish(int declaredChars, std::string* error) {
    auto failWhole = [&](const char* why) {
        *error = why;
        return false;
    };
    if (!haveCommon_) return failWhole("no common line");
    if (static_cast<int>(pages_.size()) != declaredPages_)
        return failWhole("page lines do not match the page count");
    if (glyphs_.empty()) return failWhole("no glyphs");
    // Glyphs are counted by distinct id. More than declared is accepted; fewer is taken as a
    // cut-off file.
    if (declaredChars >= 0 && static_cast<int>(glyphs_.size()) < declaredChars)
        return failWhole("fewer glyphs than declared (file cut short?)");
    bool any = false;
    for (const auto& [id, g] : glyphs_) {
        // Glyphs without area, such as a typical space, draw nothing and must not widen the range.
        // Glyphs spanning 5 to 25 and 2 to 12 give an ink range of 2 to 25.
        if (g.width <= 0 || g.height <= 0) continue;
        int top = g.yoffset, bottom = g.yoffset + g.height;
        inkTop_ = any ? std::min(inkTop_, top) : top;
        inkBottom_ = any ? std::max(inkBottom_, bottom) : bottom;
        any = true;
    }
    // With nothing visible to measure, the full line height stands in for the ink range.
    if (!any) inkTop_ = 0, inkBottom_ = lineHeight_;
    return true;
}

// Null means the font has no such glyph, and the caller has to handle that.
const BMGlyph* BMFontConfig::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Gives 0 for a pair without an entry, so callers can add the result without a test. The pair must
// be in the order first, then second, as it was stored.
int BMFontConfig::kerning(uint32_t first, uint32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

} // namespace tk
