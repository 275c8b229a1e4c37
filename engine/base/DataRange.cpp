/*
 * Passes in-range numbers through silently and logs and replaces the others; lo must not exceed
 * hi.
 */
#include "engine/base/DataRange.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <sstream>

namespace tk {

double clampLoaded(const std::string& source, const std::string& name, double value, double lo, double hi) {
    if (value >= lo && value <= hi) return value;
    // NaN fails both comparisons above and is replaced by clamped 0: in [1, 5] it becomes 1.
    double clamped = value != value ? std::clamp(0.0, lo, hi) : std::clamp(value, lo, hi);
    std::ostringstream msg;
    msg << source << ": " << name << " " << value << " is outside [" << lo << ", " << hi << "]; using "
        << clamped;
    logError(msg.str());
    return clamped;
}

} // namespace tk
