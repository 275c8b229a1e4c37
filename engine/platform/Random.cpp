#include "engine/platform/Random.h"

namespace tk {

Random& Random::getInstance() {
    static Random random;
    return random;
}

void Random::seed(uint32_t s) {
    gen_.seed(s);
}

int32_t Random::next() {
    return static_cast<int32_t>(gen_() >> 1);
}

int32_t Random::nextBelow(int32_t n) {
    if (n <= 1) return 0;
    // Rejection instead of a plain modulo keeps every value equally likely; std distributions are
    // not the same on every standard library, this is.
    const uint32_t range = 1u << 31;
    const uint32_t limit = range - range % static_cast<uint32_t>(n);
    uint32_t r;
    do r = static_cast<uint32_t>(next());
    while (r >= limit);
    return static_cast<int32_t>(r % static_cast<uint32_t>(n));
}

} // namespace tk
