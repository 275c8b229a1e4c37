/*
 * Measures and draws UTF-8 text through SDL_ttf, either centred and shrunk into a box on a given
 * canvas or as one line on a new canvas. Both ways take the lock, pick the Latin or the CJK font
 * file from the style flag and the text itself, and get their open fonts from one cache. An
 * outline is painted first with a second, outlined font, and the fill goes over it. Cached fonts
 * stay open until the renderer is destroyed, so SDL_ttf has to be running until then.
 */
#include "tools/assetgen/TextRenderer.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <sstream>
#include <vector>

namespace assetgen {

TextRenderer::TextRenderer(std::string latinFont, std::string cjkFont)
    : latin_(std::move(latinFont)), cjk_(std::move(cjkFont)) {
    if (!TTF_WasInit()) TTF_Init();
}

TextRenderer::~TextRenderer() {
    for (auto& [k, f] : faces_) TTF_CloseFont(f);
}

bool TextRenderer::ok() const {
    TTF_Font* a = TTF_OpenFont(latin_.c_str(), 12);
    TTF_Font* b = TTF_OpenFont(cjk_.c_str(), 12);
    bool good = a && b;
    if (a) TTF_CloseFont(a);
    if (b) TTF_CloseFont(b);
    return good;
}

bool TextRenderer::hasCjk(const std::string& utf8) {
    // The bytes are read as unsigned because plain char may be signed, and a lead byte would then
    // compare as negative. "é" (C3 A9) gives false, "中" (E4 B8 AD) gives true; continuation bytes
    // end at 0xBF and cannot match.
    for (unsigned char ch : utf8)
        if (ch >= 0xE3) return true; // lead bytes of U+3000 and above
    return false;
}

// The caller must hold mutex_, since this reads and fills faces_. The returned font belongs to the
// cache and must not be closed by the caller.
TTF_Font* TextRenderer::face(bool cjk, int size, int outline) {
    auto key = std::make_tuple(cjk, size, outline);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((cjk ? cjk_ : latin_).c_str(), size);
    if (f) {
        // The outline width is a setting of the font object itself, so it is part of the key:
        // plain and outlined text of one size need two fonts.
        TTF_SetFontOutline(f, outline);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so the same file is not tried again for this key.
    faces_[key] = f;
    return f;
}

static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    // Empty text still gives one line. A newline at the very end adds none: "a\n" is one line,
    // "a\n\nb" is three.
    if (lines.empty()) lines.push_back("");
    return lines;
}

void TextRenderer::drawFitted(Canvas& c, const std::string& text, float x, float y, float w, float h,
                              int maxSize, const TextStyle& style) {
    // The mutex is not recursive, so drawFitted and renderLine must not call each other.
    std::lock_guard<std::mutex> lock(mutex_);
    bool cjk = style.cjk || hasCjk(text);
    auto lines = splitLines(text);
    // Sizes go down by 2 above 24 and by 1 from there: 28, 26, 24, 23 and so on to 6. A maxSize
    // below 6 draws nothing.
    for (int size = maxSize; size >= 6; size -= (size > 24 ? 2 : 1)) {
        // The outline shrinks with the text but stays at least 1 pixel: 4 pixels at maxSize 40
        // become 2 at size 20.
        int outline = style.outlinePx > 0 ? std::max(1, style.outlinePx * size / std::max(1, maxSize)) : 0;
        TTF_Font* f = face(cjk, size, 0);
        if (!f) return;
        int lineH = TTF_FontLineSkip(f), maxW = 0;
        for (const auto& l : lines) {
            int lw = 0, lh = 0;
            TTF_SizeUTF8(f, l.c_str(), &lw, &lh);
            maxW = std::max(maxW, lw);
        }
        int totalH = lineH * int(lines.size());
        // Measuring uses the plain font, so the outline is added on both sides here. Size 6 is
        // accepted even when the text still overflows; it then sticks out evenly around the box.
        if ((maxW + 2 * outline > w || totalH + 2 * outline > h) && size > 6) continue;
        float top = y + (h - float(totalH)) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A blank line has nothing to render but keeps its height, because totalH and the
            // index i both count it.
            if (lines[i].empty()) continue;
            int lw = 0, lh = 0;
            TTF_SizeUTF8(f, lines[i].c_str(), &lw, &lh);
            int lx = int(x + (w - float(lw)) / 2), ly = int(top + float(lineH) * float(i));
            if (outline > 0 && style.outline.a > 0) {
                TTF_Font* fo = face(cjk, size, outline);
                SDL_Color oc{uint8_t(style.outline.r * 255), uint8_t(style.outline.g * 255),
                             uint8_t(style.outline.b * 255), 255};
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(fo, lines[i].c_str(), oc)) {
                    // The outlined surface is larger by the outline width on each side, so it
                    // starts that much further up and left to surround the fill.
                    c.blit(s, lx - outline, ly - outline, style.outline.a);
                    SDL_FreeSurface(s);
                }
            }
            SDL_Color fc{uint8_t(style.fill.r * 255), uint8_t(style.fill.g * 255),
                         uint8_t(style.fill.b * 255), 255};
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), fc)) {
                c.blit(s, lx, ly, style.fill.a);
                SDL_FreeSurface(s);
            }
        }
        return;
    }
}

// The ascent handed back is that of the plain font, or 0 without a font. It leaves out the outline
// margin, so the glyphs start outlinePx rows lower in the canvas.
Canvas TextRenderer::renderLine(const std::string& text, int size, const TextStyle& style, int& ascent) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool cjk = style.cjk || hasCjk(text);
    TTF_Font* f = face(cjk, size, 0);
    ascent = f ? TTF_FontAscent(f) : 0;
    int o = style.outlinePx;
    int w = 1, h = f ? TTF_FontHeight(f) : 1;
    if (f) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    // Text measuring 50x20 with a 2 pixel outline gets a 54x24 canvas. The lower bound of 1 covers
    // empty text, whose width is 0.
    Canvas out(std::max(1, w + 2 * o), std::max(1, h + 2 * o));
    if (!f || text.empty()) return out;
    if (o > 0 && style.outline.a > 0) {
        TTF_Font* fo = face(cjk, size, o);
        SDL_Color oc{uint8_t(style.outline.r * 255), uint8_t(style.outline.g * 255),
                     uint8_t(style.outline.b * 255), 255};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(fo, text.c_str(), oc)) {
            out.blit(s, 0, 0, style.outline.a);
            SDL_FreeSurface(s);
        }
    }
    SDL_Color fc{uint8_t(style.fill.r * 255), uint8_t(style.fill.g * 255), uint8_t(style.fill.b * 255), 255};
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), fc)) {
        // The outlined surface already includes its margin and sits at 0,0, so the fill moves in
        // by the outline width to line up with it.
        out.blit(s, o, o, style.fill.a);
        SDL_FreeSurface(s);
    }
    return out;
}

} // namespace assetgen
