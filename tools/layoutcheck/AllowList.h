#pragma once
#include "LayoutChecker.h"

#include <string>
#include <vector>

namespace layoutcheck {

// Findings that are intended, each with its reason. One per line:
//   SCREEN-GLOB RULE NODE-TEXT  # reason
// SCREEN-GLOB matches the screen name (shell wildcards), RULE is a finding's rule or "*", NODE-TEXT is
// found inside the finding's node description. A line without a reason is an error.
class AllowList {
public:
    static bool parse(const std::string& text, const std::string& source, AllowList& out, std::string& error);
    bool allows(const std::string& screen, const Finding& f) const;

private:
    struct Entry {
        std::string screen, rule, node;
    };
    std::vector<Entry> entries_;
};

} // namespace layoutcheck
