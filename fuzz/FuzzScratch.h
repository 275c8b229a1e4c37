#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A folder of this fuzzing process's own for targets whose reader takes a file, removed at exit.
class FuzzScratch {
public:
    static const std::string& dir(); // ends with '/'
    // Replaces the folder's contents with one file holding the input.
    static void writeOnly(const std::string& name, const uint8_t* data, size_t size);
};
