#include "AutoplaySkill.h"

std::optional<AutoplaySkill> AutoplaySkill::named(const std::string& name) {
    // a good player taps about three times a second; an average one half as fast and errs one tap in ten
    if (name == "good") return AutoplaySkill{"good", 18, 6, 0.0};
    if (name == "average") return AutoplaySkill{"average", 36, 18, 0.1};
    return std::nullopt;
}
