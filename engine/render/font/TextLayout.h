#pragma once
#include "engine/base/Types.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// UTF-8 to code points; a malformed or truncated sequence becomes U+FFFD, never a lost line.
std::u32string decodeUtf8(std::string_view text);
// The same into out, reusing its storage.
void decodeUtf8(std::string_view text, std::u32string& out);
std::string encodeUtf8(std::u32string_view text);

// Width of a run of text in the font at hand.
using TextMeasure = std::function<float(std::u32string_view)>;

// Splits text into lines at '\n' and, when maxWidth > 0, wraps greedily at spaces. Ideographs may break
// anywhere, except that closing punctuation stays with the character before it and an opening bracket
// with the one after it; a word wider than the line is broken between characters. Spaces at a wrap point
// are dropped.
std::vector<std::u32string> wrapText(std::u32string_view text, float maxWidth, const TextMeasure& measure);
// The lines wrapText gives without a width, as views into text, into lines (reused): each paragraph
// without its trailing spaces (and a '\r' before its '\n'). A label laid out every second allocates nothing.
void splitLines(std::u32string_view text, std::vector<std::u32string_view>& lines);

// Left edge of a line of lineWidth inside a box of boxWidth.
float alignedLineX(TextHAlignment align, float lineWidth, float boxWidth);

// True for code points that break like ideographs (CJK, kana, hangul, full-width forms).
bool breaksAnywhere(char32_t c);

} // namespace tk
