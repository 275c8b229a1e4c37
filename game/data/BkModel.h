#pragma once
#include <array>
#include <string>

// One encyclopedia entry.
struct BkModel {
    int id = 0;
    std::string name; // empty for entries that are not available
    std::array<int, 6> values{};
    bool available = false;
    bool collected = false;
};
