/*
 * Translates between a language index and its panel position through one table: position 2 gives
 * 21, and 21 gives 2.
 */
#include "framework/SettingRules.h"

int settingLanguage(int position) {
    if (position < 0 || position >= int(kSettingLanguages.size())) return -1;
    return kSettingLanguages[std::size_t(position)];
}

int settingPosition(int language) {
    for (std::size_t i = 0; i < kSettingLanguages.size(); ++i)
        if (kSettingLanguages[i] == language) return int(i);
    return -1;
}
