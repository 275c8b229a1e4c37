#pragma once
#include "tools/assetgen/TextRenderer.h"
#include <string>
#include <vector>

namespace assetgen {

// One bitmap font of the pack: its file, glyph size and colours.
struct FontSpec {
    std::string name; // "bmFont/js_num1.fnt"
    int size = 36;
    Rgba fill, outline;
};

// Bakes AngelCode text-format fonts (.fnt + one page PNG) from the pack's TrueType face.
class FontBaker {
public:
    // Characters every number font carries: digits and the signs the labels put around them.
    static const std::string& charset();
    static const std::vector<FontSpec>& fonts();

    struct Baked {
        std::string fnt;           // the .fnt text
        std::string pageName;      // file name of the page, next to the .fnt
        std::vector<uint8_t> rgba; // page pixels
        int width = 0, height = 0;
    };
    static Baked bake(const FontSpec& desc, TextRenderer& text);
};

} // namespace assetgen
