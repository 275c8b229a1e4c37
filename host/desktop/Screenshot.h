#pragma once
#include <string>

// A PNG of the running scene at the frame size; false with a reason.
bool writeScreenshot(const std::string& path, int frameWidth, int frameHeight, std::string& error);
