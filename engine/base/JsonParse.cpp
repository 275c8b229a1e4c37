/*
 * Parses JSON in two passes: a bracket scan measures nesting first, and only text within the limit
 * reaches rapidjson.
 */
#include "engine/base/JsonParse.h"
#include <rapidjson/error/en.h>

namespace tk {

size_t jsonTooDeepAt(std::string_view text, int maxDepth) {
    // Strings are skipped exactly as the parser reads them, so brackets inside text never count.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ returns offset 2.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

bool parseJson(rapidjson::Document& doc, std::string_view text, std::string& error) {
    // Cleared first because the depth refusal returns before the parser touches doc.
    doc.SetNull();
    size_t deep = jsonTooDeepAt(text, kMaxJsonDepth);
    if (deep != std::string_view::npos) {
        error = "at offset " + std::to_string(deep) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels.";
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = "at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        doc.SetNull();
        return false;
    }
    return true;
}

} // namespace tk
