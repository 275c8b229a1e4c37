#pragma once
#include "tools/assetgen/Canvas.h"
#include <map>
#include <mutex>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

struct TextStyle {
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    int outlinePx = 0;
    bool cjk = false; // use the CJK face (Chinese and Japanese text)
};

// Renders UTF-8 text with the two free faces the pack ships. SDL_ttf faces are not safe to share
// between threads, so every call holds one lock; text is a small share of the work.
class TextRenderer {
public:
    TextRenderer(std::string latinFont, std::string cjkFont);
    ~TextRenderer();
    bool ok() const;

    // Draws text centred in the box, shrinking the size until it fits; '\n' breaks lines.
    void drawFitted(Canvas& c, const std::string& text, float x, float y, float w, float h, int maxSize,
                    const TextStyle& style);
    // Renders one line at a fixed size into its own canvas (for font pages); returns its advance.
    Canvas renderLine(const std::string& text, int size, const TextStyle& style, int& ascent);

    static bool hasCjk(const std::string& utf8);

private:
    TTF_Font* face(bool cjk, int size, int outline);
    std::string latin_, cjk_;
    std::map<std::tuple<bool, int, int>, TTF_Font*> faces_;
    std::mutex mutex_;
};

} // namespace assetgen
