#pragma once
#include <string>

// One capsule of the capsule machine.
struct NdModel {
    int id = 0;
    int pool = 0;  // 1-4: which pool and how heavily it is drawn
    int grade = 0; // 2-5
    int series = 0;
    int owned = 0;
    std::string name, image;
};
