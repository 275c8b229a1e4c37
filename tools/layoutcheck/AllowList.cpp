/*
 * Turns the text of an allow list into entries and answers whether a finding on a screen is
 * covered by one. Parsing is strict: the first bad line stops it with a message naming source and
 * line. The reason is demanded but not stored, so matching uses the screen, rule and node text
 * alone.
 */
#include "AllowList.h"

#include <fnmatch.h>
#include <sstream>

namespace layoutcheck {

namespace {

std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so files with Windows line ends parse the same.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

// Entries are appended to out without clearing it, and those read before a bad line stay there.
bool AllowList::parse(const std::string& text, const std::string& source, AllowList& out,
                      std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string body = trim(line);
        if (body.empty() || body[0] == '#') continue;
        // The reason starts at the first '#' that follows a space, so in "shop* overlap Price#1 #
        // two lines" the node text is "Price#1".
        size_t hash = body.find(" #");
        std::string reason = hash == std::string::npos ? std::string() : trim(body.substr(hash + 2));
        std::string where = source + ":" + std::to_string(number) + ": ";
        if (reason.empty()) {
            error = where + "an allowed finding needs its reason after \" # \"";
            return false;
        }
        std::istringstream words(body.substr(0, hash));
        Entry e;
        if (!(words >> e.screen >> e.rule)) {
            error = where + "expected SCREEN-GLOB RULE NODE-TEXT # reason";
            return false;
        }
        // The node text is the rest of the line and may contain spaces. It may also be empty, and
        // then it matches every node, because an empty string is found in any text.
        std::getline(words, e.node);
        e.node = trim(e.node);
        static const char* kRules[] = {"*", "overlap", "outside-panel", "off-frame", "uncovered"};
        bool known = false;
        // A misspelt rule is refused here; otherwise its entry would quietly match nothing.
        for (const char* r : kRules) known = known || e.rule == r;
        if (!known) {
            error = where + "unknown rule \"" + e.rule + "\"";
            return false;
        }
        out.entries_.push_back(e);
    }
    return true;
}

bool AllowList::allows(const std::string& screen, const Finding& f) const {
    for (const Entry& e : entries_) {
        // fnmatch returns 0 for a match. With no flags set, '*' also spans slashes.
        if (fnmatch(e.screen.c_str(), screen.c_str(), 0) != 0) continue;
        if (e.rule != "*" && e.rule != f.rule) continue;
        if (f.node.find(e.node) != std::string::npos) return true;
    }
    return false;
}

} // namespace layoutcheck
