#pragma once
#include "engine/render/font/FontFile.h"
#include "engine/render/font/TextLayout.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tk {

// A TrueType face at one pixel size, with an optional fallback face for the code points it lacks
// (a Latin face falls back to a CJK one). Text is rasterised white so labels tint it with their colour.
class TtfFont {
public:
    struct Bitmap {
        std::vector<uint8_t> rgba; // premultiplied, rows top to bottom
        int width = 0, height = 0;
    };

    // A font file's bytes, opened once and shared by the faces of every size opened from it.
    using FileBytes = std::shared_ptr<const FontFile>;

    // Null when the primary face cannot be opened (reason in *error); a missing fallback is ignored.
    static std::unique_ptr<TtfFont> open(const std::string& path, int size, const std::string& fallbackPath,
                                         std::string* error);
    // The file's bytes through FileUtils (mapped); null when it cannot be read or is empty.
    static FileBytes readFile(const std::string& path);
    // The same from bytes already read; fallback may be null.
    static std::unique_ptr<TtfFont> open(FileBytes primary, int size, FileBytes fallback, std::string* error);
    ~TtfFont();
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    float measure(std::u32string_view text) const;
    int lineHeight() const;
    // Lines aligned in a box boxWidth wide, one lineHeight per line.
    Bitmap render(const std::vector<std::u32string>& lines, TextHAlignment align, int boxWidth) const;

private:
    TtfFont() = default;
    TTF_Font* faceFor(char32_t c) const;
    template <class F> void forEachRun(std::u32string_view text, F&& f) const;

    TTF_Font* primary_ = nullptr;
    TTF_Font* fallback_ = nullptr;
    FileBytes primaryBytes_, fallbackBytes_; // the faces read from them while open
};

} // namespace tk
