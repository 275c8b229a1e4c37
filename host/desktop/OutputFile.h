#pragma once
#include <string>

// Writes a whole output file (dumps, screenshots' companions) through a temporary file and a
// rename, creating missing parent folders; false with a reason.
bool writeOutputFile(const std::string& path, const std::string& data, std::string& error);
