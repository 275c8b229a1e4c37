#pragma once
#include <rapidjson/document.h>
#include <string>
#include <string_view>

namespace tk {

// Deepest nesting of objects and arrays any JSON reader accepts; our files and messages use a few levels.
constexpr int kMaxJsonDepth = 100;

// Parses `text` into `doc` with the iterative parser (no recursion per level) after refusing anything
// nested deeper than kMaxJsonDepth, so code that walks the document recursively stays safe too.
// On failure `error` reads "at offset N: what went wrong.", and `doc` is left null.
bool parseJson(rapidjson::Document& doc, std::string_view text, std::string& error);

// Byte offset of the first bracket that opens level maxDepth + 1, or npos when the text stays within it.
size_t jsonTooDeepAt(std::string_view text, int maxDepth);

} // namespace tk
