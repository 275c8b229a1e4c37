#pragma once
#include <string_view>

namespace tk {
// Data files compiled into the program (see cmake/Embed.cmake); empty when the name is unknown.
std::string_view embeddedFile(std::string_view name);
bool embeddedExists(std::string_view name);
} // namespace tk
