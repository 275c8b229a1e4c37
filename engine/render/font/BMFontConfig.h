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

// An AngelCode bitmap font description in the text format ("info", "common", "page", "char", "kerning"
// lines of key=value pairs). Parsing checks what drawing relies on, so a damaged file is refused whole
// with a reason instead of drawing garbage.
class BMFontConfig : public Ref {
public:
    // Null on failure, with the reason in *error.
    static RefPtr<BMFontConfig> parse(std::string_view text, std::string* error);

    const BMGlyph* glyph(uint32_t codePoint) const;
    int kerning(uint32_t first, uint32_t second) const;
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    int fontSize() const { return fontSize_; }
    // Page image file names as written in the file (relative to the .fnt's folder).
    const std::vector<std::string>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    bool parseLines(std::string_view text, std::string* error);

    int lineHeight_ = 0, base_ = 0, fontSize_ = 0, scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<uint32_t, BMGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
};

} // namespace tk
