#pragma once
#include "engine/base/Types.h"
#include "framework/SwipePages.h"
#include <array>

// The daily sign-in's calendar and date arithmetic, free of nodes and of the save file.
namespace SignInRules {

inline constexpr int kDays = 29, kRewardsPerDay = 3, kPages = 3;
inline constexpr int kMakeUpCash = 10;
// Finished shifts since the last sign-in day that grant the next one.
inline constexpr int kPlaysNeeded = 5;
inline constexpr float kPageWidth = SwipePages::kPageWidth;

// Reward types of the calendar (0: no reward).
enum RewardType : int {
    kNone = 0,
    kCoins = 1,
    kCoinsBig = 2,
    kCash = 3,
    kCashMore = 4,
    kCashMost = 5,
    kPower = 6,
    kPowerMax = 7,
    kPowerMaxBig = 8,
    kSmallPackage = 9,
    kBigPackage = 10,
};

struct Reward {
    int type = kNone, amount = 0;
};
using DayRewards = std::array<Reward, kRewardsPerDay>;

// What one slot pays once its icons land, and what it reports as coins and cash gained.
struct Credit {
    int coins = 0, cash = 0, power = 0, powerMax = 0;
    bool reported = false;
};

// Date numbers: "%d%02d%02d" of (years since 1900, month 1-12, day of month) read as an integer.
int dateNumber(int yearsSince1900, int month, int day);
inline int yearOf(int date) {
    return date / 10000;
}
inline int monthOf(int date) {
    return date % 10000 / 100;
}
inline int dayOf(int date) {
    return date % 100;
}

// A saved day count outside 0-29 (a finished cycle, a damaged save) starts the cycle again.
int loadedDay(int saved);
// The day credited by a rollover after `continuousDay` days: the next one, or 1 after day 29.
int nextDay(int continuousDay);
// Missed days since `last` that can be bought back when `day` is credited `now`. Months count as 30
// days however far apart; a year change, the first day of a cycle and a negative gap give none, and
// the cycle never runs past day 29.
int makeUpDays(int last, int now, int day);

// The outcome of the daily check for the saved state.
struct Rollover {
    int continuousDay = 0, fillCount = 0, playCount = 0;
    bool showSingin = false, canSignIn = false, nextCount = false;
    // What to write back: "UAB" = "0" (a button left over from an earlier day), and the grant itself
    // ("UUU", "UAB" = "1", "UAA" = "0", "UAD").
    bool clearShown = false, granted = false;
};
Rollover rollover(int last, int now, int savedDay, int savedFill, int playCount, bool savedShown);
// Whether a finished shift counts towards the next day: every shift but the first lesson (normal
// level 1-1), until today is signed in (`lastSignIn`, the saved date, is `today` or later).
bool shiftCounts(int gameMode, int level, int stage, int lastSignIn, int today);

// The table row of slot 0-28 (day 1-29).
const DayRewards& rewardsOf(int slot);
int rewardCount(int slot);
// Slots 8, 19 and 28 have the large box and pay by their own rule.
bool isLargeSlot(int slot);
Credit creditOf(int slot);
// The amount printed under a reward's icon (a package shows 1).
int shownAmount(const Reward& reward);
// The currency a reward's flying icon goes to: 0 cash, 1 coins, 2 power (capacity included).
int iconCurrency(int type);

// How a slot looks with `continuousDay` days credited and `fillCount` days to make up.
enum class SlotState { Credited, MakeUp, Future };
SlotState slotState(int slot, int continuousDay, int fillCount);
// The slot a make-up claims, or -1 when none can be made up (no days left, the cycle full, or
// too little cash).
int makeUpSlot(int continuousDay, int fillCount, long long cash);
// The slot claimed on opening with a grant.
int grantedSlot(int continuousDay);

// Layout, in the strip's coordinates: a box's centre as the strip holds it (offset included).
tk::Vec2 boxPosition(int slot);
// The x fractions of a box where its rewards sit, for 1-3 rewards.
float rewardFraction(int count, int index);
// The page shown on opening.
int startPage(int continuousDay);
float pageOffset(int page);
float stripXAfterMove(float stripX, float startX, float touchX);
int pageAfterSwipe(int page, float startX, float endX, float threshold);
float swipeThreshold(float visibleHeight);

} // namespace SignInRules
