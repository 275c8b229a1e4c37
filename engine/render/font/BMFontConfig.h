#pragma once
#include "engine/base/Ref.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk {

// One glyph of an AngelCode font: its rectangle on a page and how it sits on the line.
struct BMGlyph {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

// An AngelCode bitmap font description in any of the generator's three formats: text ("info", "common",
// "page", "char", "kerning" lines of key=value pairs), XML (the same records as elements) or binary
// (version 3 blocks). Parsing checks what drawing relies on, so a damaged file is refused whole with a
// reason instead of drawing garbage.
class BMFontConfig : public Ref {
public:
    // Null on failure, with the reason in *error. The format is told by the file's first bytes.
    static RefPtr<BMFontConfig> parse(std::string_view data, std::string* error);

    const BMGlyph* glyph(uint32_t codePoint) const;
    int kerning(uint32_t first, uint32_t second) const;
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    int fontSize() const { return fontSize_; }
    // The band below a line's top that the font's visible glyphs cover. Generators leave room above
    // and below the figures inside lineHeight as they see fit; a label is as tall as this band.
    int inkTop() const { return inkTop_; }
    int inkBottom() const { return inkBottom_; }
    // Page image file names as written in the file (relative to the .fnt's folder).
    const std::vector<std::string>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

    // One record of the text or XML format: its tag and key=value pairs (the parsers' own type).
    struct Record;

private:
    bool parseText(std::string_view text, std::string* error);
    bool parseXml(std::string_view text, std::string* error);
    bool parseBinary(std::string_view data, std::string* error);
    std::string apply(const Record& r, int& declaredChars);
    // The records every format holds; each gives an empty string or what is wrong.
    std::string setCommon(int lineHeight, int base, int scaleW, int scaleH, int pages);
    std::string addPage(int id, std::string_view file);
    std::string addGlyph(const BMGlyph& g);
    void setFontSize(int64_t size);
    void addKerning(uint32_t first, uint32_t second, int64_t amount);
    bool finish(int declaredChars, std::string* error);

    int lineHeight_ = 0, base_ = 0, fontSize_ = 0, scaleW_ = 0, scaleH_ = 0, declaredPages_ = 0;
    int inkTop_ = 0, inkBottom_ = 0;
    bool haveCommon_ = false;
    std::string where_; // the record being read, for range messages
    std::vector<std::string> pages_;
    std::unordered_map<uint32_t, BMGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
};

} // namespace tk
