#pragma once
#include <string>
#include <string_view>

namespace tk {

// The pieces joined into one string, sized once and appended in order. Use it where a literal would be
// added to a temporary string ("+" + std::to_string(n)): GCC 12 at -O3 reports a false -Wrestrict
// overlap inside that operator+, which fails the warnings-as-errors Release build.
template <class... Pieces> std::string concat(const Pieces&... pieces) {
    std::string out;
    out.reserve((std::string_view(pieces).size() + ... + 0));
    (out.append(std::string_view(pieces)), ...);
    return out;
}

} // namespace tk
