// An AngelCode font description, then a line laid out with its glyphs and kerning.
#include "engine/render/font/BMFontConfig.h"
#include "engine/render/font/TextLayout.h"
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto font = tk::BMFontConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!font) return 0;
    // A character without a glyph adds no width but still becomes last for the next pair. Advances
    // 10 and 12 with kerning -1 give 21.
    auto measure = [&](std::u32string_view run) {
        long width = 0;
        char32_t last = 0;
        for (char32_t c : run) {
            if (const tk::BMGlyph* g = font->glyph(c))
                width += g->xadvance + (last ? font->kerning(last, c) : 0);
            last = c;
        }
        return float(width);
    };
    // The wrap width of three line heights comes from the parsed font, so the input also decides
    // where lines break.
    tk::wrapText(tk::decodeUtf8("Tavok AB BA 12 \xe4\xbd\xa0\xe5\xa5\xbd\nnext line"),
                 float(font->lineHeight()) * 3, measure);
    return 0;
}
