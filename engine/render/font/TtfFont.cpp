/*
 * Opens SDL_ttf faces over shared font bytes, then measures and draws text with them. Both measure
 * and render cut a line into runs through forEachRun, so a character is sized with the same face
 * that draws it. render asks measure for a line's width, turns that into a left edge, and blends
 * each run's surface into one bitmap from there.
 */
#include "engine/render/font/TtfFont.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace tk {

namespace {

bool ensureTtf() {
    return TTF_WasInit() || TTF_Init() == 0;
}

// Faces read from memory: no file is opened, nor seeked through, per size.
TTF_Font* openFace(const FontFile& file, int size) {
    // The stream reads the bytes in place without a copy, so they must outlive the face. The 1
    // makes SDL_ttf close the stream itself, also when opening fails, and the 0 picks the first
    // face of a collection.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), int(file.size()));
    return rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
}

} // namespace

TtfFont::FileBytes TtfFont::readFile(const std::string& path) {
    return FontFile::open(path);
}

std::unique_ptr<TtfFont> TtfFont::open(const std::string& path, int size, const std::string& fallbackPath,
                                       std::string* error) {
    FileBytes primary = readFile(path);
    if (!primary) {
        if (error) *error = "cannot open font: cannot read " + path;
        return nullptr;
    }
    return open(std::move(primary), size,
                fallbackPath.empty() || fallbackPath == path ? nullptr : readFile(fallbackPath), error);
}

std::unique_ptr<TtfFont> TtfFont::open(FileBytes primary, int size, FileBytes fallback, std::string* error) {
    if (!ensureTtf()) {
        if (error) *error = std::string("TrueType engine failed to start: ") + TTF_GetError();
        return nullptr;
    }
    size = std::max(size, 1);
    std::unique_ptr<TtfFont> font(new TtfFont());
    font->primary_ = primary ? openFace(*primary, size) : nullptr;
    if (!font->primary_) {
        if (error) *error = std::string("cannot open font: ") + TTF_GetError();
        return nullptr;
    }
    // Moving the shared pointer leaves the FontFile where it is, so the open face still reads
    // valid memory. The font now keeps those bytes alive.
    font->primaryBytes_ = std::move(primary);
    // A fallback that shares the primary's bytes could add no glyph, so it is not opened.
    if (fallback && fallback != font->primaryBytes_) {
        font->fallback_ = openFace(*fallback, size);
        if (font->fallback_) font->fallbackBytes_ = std::move(fallback);
    }
    return font;
}

// The faces are closed here, before the members holding their bytes are released, because a face
// may read from them until it is closed.
TtfFont::~TtfFont() {
    if (primary_) TTF_CloseFont(primary_);
    if (fallback_) TTF_CloseFont(fallback_);
}

TTF_Font* TtfFont::faceFor(char32_t c) const {
    // ASCII goes to the primary face without a lookup. A character neither face has also goes
    // there, so it shows as the primary's missing glyph.
    if (!fallback_ || c < 0x80 || TTF_GlyphIsProvided32(primary_, c)) return primary_;
    return TTF_GlyphIsProvided32(fallback_, c) ? fallback_ : primary_;
}

// Calls f(face, utf8) for each run of characters drawn with the same face.
template <class F> void TtfFont::forEachRun(std::u32string_view text, F&& f) const {
    // Runs are as long as possible: two Latin letters, two ideographs only the fallback has and
    // another Latin letter give three runs. Each run holds at least one character, so the loop
    // moves on.
    size_t start = 0;
    while (start < text.size()) {
        TTF_Font* face = faceFor(text[start]);
        size_t end = start + 1;
        while (end < text.size() && faceFor(text[end]) == face) ++end;
        f(face, encodeUtf8(text.substr(start, end - start)));
        start = end;
    }
}

float TtfFont::measure(std::u32string_view text) const {
    int total = 0;
    forEachRun(text, [&](TTF_Font* face, const std::string& utf8) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(face, utf8.c_str(), &w, &h) == 0) total += w;
    });
    return static_cast<float>(total);
}

int TtfFont::lineHeight() const {
    return std::max(TTF_FontLineSkip(primary_), TTF_FontHeight(primary_));
}

TtfFont::Bitmap TtfFont::render(const std::vector<std::u32string>& lines, TextHAlignment align,
                                int boxWidth) const {
    Bitmap bmp;
    int lh = lineHeight();
    bmp.width = std::max(boxWidth, 0);
    bmp.height = lh * static_cast<int>(lines.size());
    // With no lines or no width the bitmap keeps its computed sizes but has no pixels.
    if (bmp.width == 0 || bmp.height == 0) return bmp;
    bmp.rgba.assign(size_t(bmp.width) * bmp.height * 4, 0);
    int ascent = TTF_FontAscent(primary_);
    for (size_t li = 0; li < lines.size(); ++li) {
        float lineW = measure(lines[li]);
        int x = static_cast<int>(std::lround(alignedLineX(align, lineW, float(bmp.width))));
        int top = static_cast<int>(li) * lh;
        forEachRun(lines[li], [&](TTF_Font* face, const std::string& utf8) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(face, utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!raw) return;
            // the blended text comes as 32-bit ARGB: its alpha is read in place, without a converted copy
            SDL_Surface* s = raw;
            if (raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
                if (!s) return;
            }
            int y0 = top + ascent - TTF_FontAscent(face); // baselines of both faces meet
            // Clips the run to the box. A 120 wide line centred in a box of 100 starts at x = -10,
            // so source columns 10 to 109 are drawn.
            int sx0 = std::max(0, -x), sx1 = std::min(s->w, bmp.width - x);
            SDL_LockSurface(s);
            // A fallback face with a larger ascent can start above its line; on the first line y0
            // is then negative and the rows above the bitmap are skipped.
            for (int sy = std::max(0, -y0); sy < s->h && y0 + sy < bmp.height; ++sy) {
                auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                              size_t(sy) * size_t(s->pitch));
                uint8_t* row = &bmp.rgba[size_t(y0 + sy) * size_t(bmp.width) * 4];
                // white premultiplied "over": every channel ends up the same as alpha; without a branch
                // (a clear source pixel leaves the destination as it was) the loop runs in vector lanes
                for (int sx = sx0; sx < sx1; ++sx) {
                    uint8_t* px = row + size_t(x + sx) * 4;
                    uint32_t a = src[sx] >> 24, d = px[3];
                    // The sum stays within a byte: a = 128 over d = 128 gives 128 + 63 = 191, and
                    // d = 255 gives 255 for any a. The multiplication copies that byte into all
                    // four channels, so the CPU's byte order does not matter.
                    uint32_t out = (a + d * (255 - a) / 255) * 0x01010101u;
                    std::memcpy(px, &out, 4);
                }
            }
            SDL_UnlockSurface(s);
            // The next run of the line starts where this surface ends.
            x += s->w;
            SDL_FreeSurface(s);
        });
    }
    return bmp;
}

} // namespace tk
