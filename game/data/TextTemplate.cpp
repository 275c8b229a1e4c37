/*
 * Copies the template in one left-to-right pass, swapping each "%d" for the next value; a "%d"
 * left over once the values run out stays as text.
 */
#include "data/TextTemplate.h"

std::string fillTemplate(const std::string& tmpl, std::initializer_list<long long> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '%' && i + 1 < tmpl.size()) {
            if (tmpl[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (tmpl[i + 1] == 'd' && next != values.end()) {
                out += std::to_string(*next++);
                ++i;
                continue;
            }
        }
        out += tmpl[i];
    }
    return out;
}
