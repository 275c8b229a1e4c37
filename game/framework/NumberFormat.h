#pragma once
#include <string>

// A printf pattern whose "%d" places (with their flags and widths, "%02d", "+%d") take the numbers in
// order: image names ("food_%d.png"), labels ("x%d", "%d/%d"). The text is never cut short.
std::string formatNumber(const char* pattern, int a);
std::string formatNumber(const char* pattern, int a, int b);
