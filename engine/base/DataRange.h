#pragma once
#include <string>

namespace tk {

// A number a data file gives the engine, brought into [lo, hi]: a value outside is logged with the
// file and the field's name and clamped; NaN becomes the in-range value nearest to 0.
double clampLoaded(const std::string& source, const std::string& name, double value, double lo, double hi);

} // namespace tk
