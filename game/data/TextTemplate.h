#pragma once
#include <initializer_list>
#include <string>

// Fills the "%d" places of a localized template with the given numbers in order ("%%" is a percent sign).
// The template comes from the language file, so it is never handed to printf.
std::string fillTemplate(const std::string& tmpl, std::initializer_list<long long> values);
