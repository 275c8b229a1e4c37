#include "Screenshot.h"

bool writeScreenshot(const std::string& path, int frameWidth, int frameHeight, std::string& error) {
    error = "screenshots are not available in this build (no offscreen renderer)";
    return false;
}
