#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// One concrete image of the pack, after its pattern was filled.
struct ImageSpec {
    std::string name;    // e.g. "food_101.png"
    std::string pattern; // e.g. "food_%d.png"
    int width = 0, height = 0;
    std::string kind;
    std::map<std::string, std::string> params;
    std::vector<int> args; // the numbers filled into the pattern
    int language = -1;     // language index when the image holds text
    int languageArg = -1;  // which of the numbers is the language index
    int sheet = -1;        // -1: standalone file only

    std::string param(const std::string& key, const std::string& fallback = "") const;
    int intParam(const std::string& key, int fallback = 0) const;
};

struct SheetSpec {
    int id = 0;
    std::string base; // e.g. "pvr/public_food"
};

// The list of every image of the pack (assets/manifest.txt), its sheets and patterns.
class Manifest {
public:
    // Parses the text; on a bad line returns nothing and says which line and why.
    static std::optional<Manifest> parse(const std::string& text, std::string& error);
    static std::optional<Manifest> load(const std::string& path, std::string& error);

    const std::vector<ImageSpec>& images() const { return images_; }
    const std::vector<SheetSpec>& sheets() const { return sheets_; }
    // Every pattern as written (with its %d), for the coverage check.
    const std::vector<std::string>& patterns() const { return patterns_; }
    const ImageSpec* find(const std::string& name) const;
    // The names a pattern expands to (empty for an unknown pattern).
    const std::vector<std::string>& expand(const std::string& pattern) const;

    static const std::vector<int>& languages(); // 0, 1, 21, 9
    static const char* languageCode(int index); // "en", "zh-rCN", "zh-rTW", "ja"

private:
    std::vector<ImageSpec> images_;
    std::vector<SheetSpec> sheets_;
    std::vector<std::string> patterns_;
    std::map<std::string, size_t> byName_;
    std::map<std::string, std::vector<std::string>> expansions_;
};

// printf-style fill of %d / %0Nd conversions with the given numbers, in order.
std::string formatPattern(const std::string& pattern, const std::vector<int>& args);
// Number of %d conversions in a pattern.
int countConversions(const std::string& pattern);

} // namespace assetgen
