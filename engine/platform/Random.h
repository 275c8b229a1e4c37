#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace tk {

// The engine's pseudo-random source: the same seed gives the same numbers on every machine.
class Random {
public:
    static Random& getInstance();
    void seed(uint32_t s);
    // uniform in [0, 2^31)
    int32_t next();
    // uniform in [0, n) for n > 0
    int32_t nextBelow(int32_t n);
    template <class T> void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(nextBelow(int32_t(i)))]);
    }

private:
    std::mt19937 gen_{5489u};
};

} // namespace tk
