/*
 * Reads the asset manifest into a lookup from image name to kind, height and text band, and
 * answers questions about an image from it. Plain names go into a map, while names with a '%'
 * become regular expressions tried in manifest order. The public queries go through one cached
 * search, and an unknown image has an empty kind, which belongs to none of the sets.
 */
#include "AssetKinds.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace layoutcheck {

namespace {

// "finish_%d_%02d.png" -> finish_[0-9]+_[0-9]+\.png
std::string patternToRegex(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%') {
            // Skips a width such as the 02 in "%02d". The width is not enforced, so that pattern
            // also accepts one digit or three.
            size_t j = i + 1;
            while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])) != 0)) ++j;
            if (j < name.size() && name[j] == 'd') {
                out += "[0-9]+";
                // Continues from the 'd', which the loop's own increment then steps over.
                i = j;
                continue;
            }
        }
        // Characters with a meaning in regular expressions are escaped, so the dot in ".png"
        // matches only a dot. A '%' that starts no number is copied as it is.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

} // namespace

AssetKinds AssetKinds::fromManifest(const std::string& text) {
    AssetKinds kinds;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, size, kind;
        if (!(words >> name >> size >> kind) || name[0] == '#') continue;
        // Lines whose second word is not a size such as 640x120 are skipped without an error.
        if (size.find('x') == std::string::npos || !std::isdigit(static_cast<unsigned char>(size[0])))
            continue;
        // From "640x120" only the 120 is kept, as the width is not needed by any query.
        Kind k{kind, std::atoi(size.c_str() + size.find('x') + 1), 0};
        for (std::string word; words >> word;)
            if (word.rfind("band=", 0) == 0) k.band = std::atoi(word.c_str() + 5);
        // A repeated plain name replaces the earlier entry, whereas among patterns the first match
        // wins.
        if (name.find('%') == std::string::npos)
            kinds.exact_[name] = k;
        else
            kinds.patterns_.emplace_back(std::regex(patternToRegex(name)), k);
    }
    return kinds;
}

// An exact name wins over any pattern. The result points into this object's containers, so they
// must not change once lookups have begun.
const AssetKinds::Kind* AssetKinds::find(const std::string& image) const {
    if (auto it = exact_.find(image); it != exact_.end()) return &it->second;
    if (auto it = cache_.find(image); it != cache_.end()) return it->second;
    const Kind* found = nullptr;
    for (const auto& [re, k] : patterns_)
        if (std::regex_match(image, re)) {
            found = &k;
            break;
        }
    // Misses are cached as null too, which saves running every expression again for an unknown
    // name.
    cache_[image] = found;
    return found;
}

std::string AssetKinds::kindOf(const std::string& image) const {
    const Kind* k = find(image);
    return k ? k->kind : std::string();
}

float AssetKinds::textBandShare(const std::string& image) const {
    const Kind* k = find(image);
    // A text image 120 high with band=40 gives one third. A missing band, or one as high as the
    // image, means the words fill the whole image.
    if (!k || k->kind != "text" || k->band <= 0 || k->height <= k->band) return 1.0f;
    return float(k->band) / float(k->height);
}

bool AssetKinds::isOpaque(const std::string& image) const {
    static const std::set<std::string> kOpaque = {"panel", "backdrop", "tile", "floor", "counter"};
    return kOpaque.count(kindOf(image)) != 0;
}

bool AssetKinds::isPanel(const std::string& image) const {
    static const std::set<std::string> kPanels = {"panel", "cell",   "button", "pill", "ribbon",
                                                  "tab",   "speech", "shelf",  "bar",  "fill"};
    return kPanels.count(kindOf(image)) != 0;
}

// "shelf" is in this set and in isPanel's, so one image can be both.
bool AssetKinds::isBackground(const std::string& image) const {
    static const std::set<std::string> kBackgrounds = {"backdrop", "tile",  "floor", "counter",
                                                       "mask",     "clear", "shade", "halo",
                                                       "glow",     "deco",  "cloud", "shelf"};
    return kBackgrounds.count(kindOf(image)) != 0;
}

} // namespace layoutcheck
