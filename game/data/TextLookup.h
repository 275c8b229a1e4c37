#pragma once
#include <functional>
#include <string>

// Localized text by key (the language file); empty for a missing key.
using TextLookup = std::function<std::string(const std::string& key)>;
