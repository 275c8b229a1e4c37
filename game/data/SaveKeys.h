#pragma once
#include <string>

// Every key of the save file, named for what it holds. The texts are the file's and never change:
// saves written by every earlier version use them.
namespace SaveKeys {

// The two elements under "config".
inline constexpr const char* kPlayer = "ABCD";
inline constexpr const char* kMarker = "BCDE";
// In kMarker: "1" once the defaults of a new save are written.
inline constexpr const char* kDefaultsWritten = "FFFF";

// In kPlayer, one value each.
inline constexpr const char* kLevelMax = "AAA";
inline constexpr const char* kEventLevelMax = "AAA_WSJ";
inline constexpr const char* kStageCount = "CCC";
inline constexpr const char* kEventStageCount = "CCC_WSJ";
inline constexpr const char* kLanguage = "ADD";
inline constexpr const char* kCoins = "DDD";
inline constexpr const char* kCash = "EEE";
inline constexpr const char* kPower = "FFF";
inline constexpr const char* kPowerMax = "GGG";
inline constexpr const char* kStarsSpent = "HHH";
inline constexpr const char* kInfinitePower = "AII";
inline constexpr const char* kInfiniteStart = "AJJ";
// The power save's moment: wrapped every 10 000 000 s, at full width, and the latest ever stamped.
inline constexpr const char* kPowerStamp = "III";
inline constexpr const char* kPowerStampFull = "IIF";
inline constexpr const char* kPowerStampLatest = "IIH";
inline constexpr const char* kPowerTimer = "JJJ";
inline constexpr const char* kMapLock = "KKK";
inline constexpr const char* kClipGuideShown = "PPP";
inline constexpr const char* kCookGuideShown = "QQQ";
inline constexpr const char* kMusicOff = "RRR";
inline constexpr const char* kSoundOff = "SSS";
// The date number of the last day the daily check ran.
inline constexpr const char* kLastDailyCheck = "UUU";
inline constexpr const char* kSignInPlays = "UAA";
inline constexpr const char* kSignInShown = "UAB";
inline constexpr const char* kSignInDay = "UAC";
inline constexpr const char* kSignInMakeUps = "UAD";

// Prefixes of the numbered keys: the prefix, then the number (see numbered and stage below).
inline constexpr const char* kAchievementState = "ABB1_"; // achievement tag
inline constexpr const char* kAchievementProgress = "AGG1_";
inline constexpr const char* kAchievementTier = "ZZZ1_";
inline constexpr const char* kDishIntro = "ACC_";       // 1000 + dish number
inline constexpr const char* kNoticeSeen = "ALL_";      // notice id
inline constexpr const char* kMilestone = "AMM_";       // marker, level
inline constexpr const char* kEncyclopedia = "APP_";    // entry id
inline constexpr const char* kCapsulesOwned = "AQQ_";   // capsule id
inline constexpr const char* kIngredientLevel = "NNN_"; // ingredient id
inline constexpr const char* kItemInUse = "OAA_";       // kitchen item id
inline constexpr const char* kItemLevel = "OOO_";
// Per stage (level, stage), normal and event series: stars, cash and power given for three stars.
inline constexpr const char* kStageStars = "LLL_";
inline constexpr const char* kEventStageStars = "LLL_WSJ_";
inline constexpr const char* kStageCash = "MMM_";
inline constexpr const char* kEventStageCash = "MMM_WSJ_";
inline constexpr const char* kStagePower = "MAA_";
inline constexpr const char* kEventStagePower = "MAA_WSJ_";

inline std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}
inline std::string numbered(const char* prefix, int a, int b) {
    return prefix + std::to_string(a) + "_" + std::to_string(b);
}

} // namespace SaveKeys
