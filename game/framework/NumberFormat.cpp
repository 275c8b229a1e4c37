#include "framework/NumberFormat.h"
#include <cstdio>

namespace {

// Formats into a stack buffer; a longer text is formatted again at its full length.
template <class... Ints> std::string formatInts(const char* pattern, Ints... values) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, pattern, values...);
    if (n < 0) return {};
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string out(size_t(n), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, values...);
    return out;
}

} // namespace

std::string formatNumber(const char* pattern, int a) {
    return formatInts(pattern, a);
}

std::string formatNumber(const char* pattern, int a, int b) {
    return formatInts(pattern, a, b);
}
