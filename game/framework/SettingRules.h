#pragma once
#include <array>
#include <cstddef>

// The settings panel's choices as plain numbers: the offered languages in their order on the panel,
// and the saved switch values ("RRR", "SSS": 0 on, 1 off; toggle state the same).
inline constexpr std::array<int, 4> kSettingLanguages = {0, 1, 21, 9};

// The language index at panel position 0-3; -1 for any other position.
int settingLanguage(int position);
// The panel position showing `language`; -1 when that language is not offered.
int settingPosition(int language);
// A switch's toggle state and saved value: 0 while on, 1 while off.
inline int switchState(bool on) {
    return on ? 0 : 1;
}
inline const char* switchValue(bool on) {
    return on ? "0" : "1";
}
