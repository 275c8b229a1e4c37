#include "engine/render/font/TextLayout.h"

namespace tk {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 0x2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // reject overlong forms, surrogates and values past U+10FFFF
        static constexpr char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < minFor[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Closing brackets, stops, commas, small kana, the long-vowel and iteration marks: never the first
// character of a line (a line that starts with a lone "。" reads as broken in Japanese and Chinese).
bool mustNotStartLine(char32_t c) {
    static constexpr std::u32string_view kClosers = U"、。，．・：；？！）」』】〕〉》｝］〙〗〟’”"
                                                    U"ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                                    U"ゝゞヽヾ々〻～％｡､｣)]},.!?:;%";
    return kClosers.find(c) != std::u32string_view::npos;
}

// Opening brackets: never the last character of a line, they go with what follows.
bool mustNotEndLine(char32_t c) {
    static constexpr std::u32string_view kOpeners = U"（「『【〔〈《｛［〘〖〝‘“｢([{";
    return kOpeners.find(c) != std::u32string_view::npos;
}

// End of the smallest piece that may start at i: one ideograph, or a run of other non-space characters.
size_t pieceEnd(std::u32string_view para, size_t i) {
    size_t j = i + 1;
    if (!breaksAnywhere(para[i]))
        while (j < para.size() && !isSpace(para[j]) && !breaksAnywhere(para[j])) ++j;
    return j;
}

// End of the unit that wraps as one starting at i: the piece with the closing punctuation after it,
// and an opening bracket together with the piece it opens.
size_t unitEnd(std::u32string_view para, size_t i) {
    size_t j = pieceEnd(para, i);
    while (j < para.size() && !isSpace(para[j])) {
        if (mustNotStartLine(para[j]))
            ++j;
        else if (mustNotEndLine(para[j - 1]))
            j = pieceEnd(para, j);
        else
            break;
    }
    return j;
}

void wrapParagraph(std::u32string_view para, float maxWidth, const TextMeasure& measure,
                   std::vector<std::u32string>& lines) {
    std::u32string line, pending;
    bool lineStart = true; // at the paragraph's start, leading spaces belong to the first word
    size_t i = 0;
    std::u32string unit;
    while (i < para.size() || !unit.empty()) {
        if (unit.empty()) {
            if (isSpace(para[i])) {
                while (i < para.size() && isSpace(para[i])) pending.push_back(para[i++]);
                continue;
            }
            size_t j = unitEnd(para, i);
            unit.assign(para.substr(i, j - i));
            i = j;
        }
        std::u32string prefix = line.empty() && !lineStart ? std::u32string() : pending;
        std::u32string candidate = line + prefix + unit;
        if (maxWidth <= 0 || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            pending.clear();
            unit.clear();
            lineStart = false;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
            pending.clear();
            lineStart = false;
            continue; // retry the unit on a fresh line
        }
        // the unit alone is too wide: take as many characters as fit, at least one
        size_t k = 1;
        while (k < unit.size() && measure(prefix + unit.substr(0, k + 1)) <= maxWidth) ++k;
        lines.push_back(prefix + unit.substr(0, k));
        unit.erase(0, k);
        pending.clear();
        lineStart = false;
    }
    if (!line.empty() || lineStart) lines.push_back(std::move(line));
}

// Calls f with each paragraph of text (split at '\n', a '\r' before it dropped); nothing for no text.
template <class F> void forEachParagraph(std::u32string_view text, F&& f) {
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string_view para =
            text.substr(start, nl == std::u32string_view::npos ? text.npos : nl - start);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        f(para);
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
}

} // namespace

std::vector<std::u32string> wrapText(std::u32string_view text, float maxWidth, const TextMeasure& measure) {
    std::vector<std::u32string> lines;
    forEachParagraph(text, [&](std::u32string_view para) { wrapParagraph(para, maxWidth, measure, lines); });
    return lines;
}

void splitLines(std::u32string_view text, std::vector<std::u32string_view>& lines) {
    lines.clear();
    forEachParagraph(text, [&](std::u32string_view para) {
        while (!para.empty() && isSpace(para.back())) para.remove_suffix(1);
        lines.push_back(para);
    });
}

float alignedLineX(TextHAlignment align, float lineWidth, float boxWidth) {
    switch (align) {
    case TextHAlignment::CENTER:
        return (boxWidth - lineWidth) / 2;
    case TextHAlignment::RIGHT:
        return boxWidth - lineWidth;
    case TextHAlignment::LEFT:
        break;
    }
    return 0;
}

} // namespace tk
