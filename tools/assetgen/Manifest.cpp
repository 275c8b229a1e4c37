/*
 * Reads a line-based list of images and expands each pattern into concrete image records. parse
 * keeps two things while it walks the lines: the named sets seen so far and the current sheet,
 * which applies to the image lines after it. Ranges on an image line supply numbers, formatPattern
 * puts them into the name, and the results are indexed by name and by pattern for find and expand.
 * The first bad line ends the parse with its number and a reason.
 */
#include "tools/assetgen/Manifest.h"
#include "engine/base/Concat.h"
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

std::string ImageSpec::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// A missing key and a value that std::stoi rejects or finds out of range both give the fallback.
// Since stoi stops at the first non-digit, "12px" counts as 12.
int ImageSpec::intParam(const std::string& key, int fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

const std::vector<int>& Manifest::languages() {
    static const std::vector<int> langs{0, 1, 21, 9};
    return langs;
}

// Index 0 has no case of its own: it shares the default with any unlisted index, including the -1
// of an image without text.
const char* Manifest::languageCode(int index) {
    switch (index) {
    case 1:
        return "zh-rCN";
    case 21:
        return "zh-rTW";
    case 9:
        return "ja";
    default:
        return "en";
    }
}

int countConversions(const std::string& pattern) {
    int n = 0;
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Skips a width such as the 03 in %03d.
        size_t j = i + 1;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
        if (j < pattern.size() && pattern[j] == 'd') ++n;
        i = j;
    }
    return n;
}

std::string formatPattern(const std::string& pattern, const std::vector<int>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
        // A '%' that starts no conversion, or one met after the numbers have run out, is copied as
        // it stands.
        if (j < pattern.size() && pattern[j] == 'd' && next < args.size()) {
            char buf[32];
            // Only the digits between '%' and 'd' reach the format string, so it always takes
            // exactly one int. For "a_%03d.png" and 7 it is "%03d", giving "a_007.png"; snprintf
            // cuts off anything beyond 31 characters.
            std::string desc = tk::concat("%", pattern.substr(i + 1, j - i - 1), "d");
            std::snprintf(buf, sizeof buf, desc.c_str(), args[next++]);
            out += buf;
            i = j;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

namespace {

struct Range {
    bool language = false;
    std::vector<std::vector<int>> tuples; // each fills tuple.size() conversions
};

// Reads a list such as "1,5-7" into the one-number tuples 1, 5, 6, 7. It fails on an empty item or
// an empty list, so success means at least one tuple, which parse needs when it looks at the front
// one. On failure out may already hold some items.
bool parseNumberList(const std::string& text, std::vector<std::vector<int>>& out) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) return false;
        // The search starts at 1 so that a leading minus stays a sign: "-3" is one number and
        // "-3-2" runs from -3 to 2.
        size_t dash = item.find('-', 1);
        try {
            if (dash == std::string::npos) {
                out.push_back({std::stoi(item)});
            } else {
                int a = std::stoi(item.substr(0, dash)), b = std::stoi(item.substr(dash + 1));
                if (b < a || b - a > 100000) return false;
                for (int v = a; v <= b; ++v) out.push_back({v});
            }
        } catch (...) {
            return false;
        }
    }
    return !out.empty();
}

} // namespace

std::optional<Manifest> Manifest::parse(const std::string& text, std::string& error) {
    Manifest m;
    std::map<std::string, std::vector<std::vector<int>>> sets;
    std::stringstream in(text);
    std::string line;
    int lineNo = 0, sheet = -1;
    // Captures lineNo by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& why) {
        error = "manifest line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The first '#' starts a comment only at the start of the line or after a space, so a
        // value like bg=#fff stays whole.
        if (auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.erase(hash);
        std::stringstream ls(line);
        std::vector<std::string> tok;
        // Extraction splits at any whitespace, so the carriage return of a CRLF file, which load
        // reads in binary, disappears here too.
        for (std::string t; ls >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        if (tok[0] == "set") {
            // The list must be one word without spaces. "1:10,2:20" becomes the tuples {1,10} and
            // {2,20}, and each tuple later fills two conversions together instead of being
            // crossed.
            if (tok.size() != 3) return fail("set needs a name and a list");
            std::vector<std::vector<int>> tuples;
            std::stringstream ss(tok[2]);
            for (std::string item; std::getline(ss, item, ',');) {
                std::vector<int> tuple;
                std::stringstream is(item);
                for (std::string n; std::getline(is, n, ':');) {
                    try {
                        tuple.push_back(std::stoi(n));
                    } catch (...) {
                        return fail("bad number in set " + tok[1]);
                    }
                }
                if (!tuples.empty() && tuple.size() != tuples.front().size())
                    return fail("set " + tok[1] + " mixes tuple sizes");
                tuples.push_back(tuple);
            }
            // A set must stand above the lines that use it; declaring the name again replaces the
            // set for the lines that follow.
            sets[tok[1]] = tuples;
            continue;
        }
        if (tok[0] == "files") {
            sheet = -1;
            continue;
        }
        if (tok[0] == "sheet") {
            if (tok.size() != 3) return fail("sheet needs an id and a base name");
            try {
                sheet = std::stoi(tok[1]);
            } catch (...) {
                return fail("bad sheet id");
            }
            // An id can be opened once only, so all images of a sheet stand in one section.
            for (const auto& s : m.sheets_)
                if (s.id == sheet) return fail("sheet " + tok[1] + " declared twice");
            m.sheets_.push_back({sheet, tok[2]});
            continue;
        }
        if (tok.size() < 3) return fail("an image needs a name, a size and a kind");
        ImageSpec base;
        base.pattern = tok[0];
        base.sheet = sheet;
        if (std::sscanf(tok[1].c_str(), "%dx%d", &base.width, &base.height) != 2 || base.width <= 0 ||
            base.height <= 0 || base.width > 4096 || base.height > 4096)
            return fail("bad size " + tok[1]);
        base.kind = tok[2];
        std::vector<Range> ranges;
        for (size_t i = 3; i < tok.size(); ++i) {
            const std::string& t = tok[i];
            if (t[0] == '@') {
                Range r;
                std::string body = t.substr(1);
                // "@lang" is tried first, then set names, then number lists, so a set named "lang"
                // could not be reached.
                if (body == "lang") {
                    r.language = true;
                    for (int l : languages()) r.tuples.push_back({l});
                } else if (sets.count(body)) {
                    r.tuples = sets[body];
                } else if (!parseNumberList(body, r.tuples)) {
                    return fail("bad range " + t);
                }
                ranges.push_back(r);
            } else if (auto eq = t.find('='); eq != std::string::npos) {
                base.params[t.substr(0, eq)] = t.substr(eq + 1);
            } else {
                return fail("unexpected word " + t);
            }
        }
        size_t filled = 0;
        // Tuples within a range have equal size, so the front one speaks for all. A pattern with
        // three conversions can take @lang plus a set of pairs: 1 + 2 = 3.
        for (const auto& r : ranges) filled += r.tuples.front().size();
        if (int(filled) != countConversions(base.pattern))
            return fail(base.pattern + " has " + std::to_string(countConversions(base.pattern)) +
                        " numbers but the ranges fill " + std::to_string(filled));
        m.patterns_.push_back(base.pattern);
        // Cartesian product of the ranges, first range outermost.
        std::vector<size_t> idx(ranges.size(), 0);
        // Works like an odometer, with idx holding one digit per range. The ranges {1,2} and {7,8}
        // give 1,7 then 1,8 then 2,7 then 2,8. Without ranges the body runs once.
        while (true) {
            ImageSpec desc = base;
            for (size_t k = 0; k < ranges.size(); ++k) {
                const auto& tuple = ranges[k].tuples[idx[k]];
                if (ranges[k].language) {
                    desc.language = tuple[0];
                    // Taken before this tuple is appended, so it is the position the language
                    // number is about to get: with @1-3 @lang it is 1.
                    desc.languageArg = int(desc.args.size());
                }
                desc.args.insert(desc.args.end(), tuple.begin(), tuple.end());
            }
            desc.name = formatPattern(base.pattern, desc.args);
            // Recorded before the duplicate test, so a "same=1" pattern still expands to its full
            // list of names although it adds no images.
            m.expansions_[base.pattern].push_back(desc.name);
            if (m.byName_.count(desc.name)) {
                // "same=1" marks a second pattern for images listed before (another name form).
                if (base.param("same") != "1") return fail("image " + desc.name + " listed twice");
            } else {
                // The index is the size before the push. Indexes stay right when images_ grows,
                // where pointers would not.
                m.byName_[desc.name] = m.images_.size();
                m.images_.push_back(std::move(desc));
            }
            size_t k = ranges.size();
            while (k > 0) {
                --k;
                if (++idx[k] < ranges[k].tuples.size()) break;
                idx[k] = 0;
                if (k == 0) {
                    // The outermost digit wrapped too, so every combination is done; this value
                    // tells the test below to leave the outer loop.
                    k = size_t(-1);
                    break;
                }
            }
            if (ranges.empty() || k == size_t(-1)) break;
        }
    }
    return m;
}

std::optional<Manifest> Manifest::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), error);
}

// The pointer leads into images_, so it must not be used after the manifest is gone. An unknown
// name gives null.
const ImageSpec* Manifest::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &images_[it->second];
}

} // namespace assetgen

namespace assetgen {

const std::vector<std::string>& Manifest::expand(const std::string& pattern) const {
    // Static, so that the reference returned for an unknown pattern stays valid.
    static const std::vector<std::string> none;
    auto it = expansions_.find(pattern);
    return it == expansions_.end() ? none : it->second;
}

} // namespace assetgen
