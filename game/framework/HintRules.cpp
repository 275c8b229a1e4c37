/*
 * Maps a hint type to the buttons of its popup as plain data, without touching the engine. The
 * level changes the result only for type 3, and the language only picks image names.
 */
#include "framework/HintRules.h"

namespace HintRules {

std::vector<HintButton> hintButtons(int type, int levelMax, int language) {
    const std::string lang = std::to_string(language);
    auto single = [&](int tag) {
        return HintButton{
            tag,  "hint_an.png", 320, 452, {{"hint_antw_" + std::to_string(tag) + "_" + lang + ".png", -1.f}},
            false};
    };
    switch (type) {
    case 1:
        return {HintButton{100, "hint_b_an.png", 200, 452, {{"hint_xyzp_coin.png", 60.f}}, true},
                HintButton{1, "hint_g_an.png", 440, 452, {{"hint_antw_1.png", -1.f}}, false}};
    case 2:
        return {single(2)};
    case 3:
        // With levelMax 3, type 3 gets one button; from 4 on it gets two, with tags 3 and 1.
        if (levelMax < 4) return {single(3)};
        return {HintButton{3, "hint_b_an.png", 200, 452, {{"hint_antw_p_" + lang + ".png", -1.f}}, false},
                HintButton{1,
                           "hint_g_an.png",
                           440,
                           452,
                           {{"hint_xyzp_" + lang + ".png", 82.f}, {"hint_xyzp_logo.png", 176.f}},
                           false}};
    case 4:
    case 5:
        return {single(type)};
    default:
        return {};
    }
}

} // namespace HintRules
