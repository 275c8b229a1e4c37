/*
 * Works out the daily sign-in from plain values: which day a rollover credits, how many missed
 * days can be bought back, what a slot pays and where its box stands. No state is kept here;
 * rollover returns its result for the caller to apply. Slots count from 0 and days from 1, so N
 * credited days cover slots 0 to N-1, and slot N is the next to make up. One reward table serves
 * both the display helpers and creditOf, while swipe arithmetic goes to SwipePages with this
 * calendar's page count.
 */
#include "collections/SignInRules.h"

#include "framework/SwipePages.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace SignInRules {

namespace {

constexpr Reward r(int type, int amount) {
    return {type, amount};
}

// typeArr and awardArr of the calendar, one row per day.
constexpr std::array<DayRewards, kDays> kCalendar = {{
    {r(kCoins, 200)},
    {r(kCash, 2)},
    {r(kCash, 2)},
    {r(kPower, 6)},
    {r(kCash, 3)},
    {r(kCoins, 600)},
    {r(kSmallPackage, 1)},
    {r(kCash, 3)},
    {r(kPower, 6), r(kCashMore, 10)},
    {r(kCash, 3)},
    {r(kCash, 3)},
    {r(kCoins, 1000)},
    {r(kCashMore, 4)},
    {r(kCashMore, 4)},
    {r(kCashMore, 4)},
    {r(kCashMore, 4)},
    {r(kCoinsBig, 1500)},
    {r(kCashMore, 5)},
    {r(kCashMore, 5)},
    {r(kPowerMax, 1), r(kCashMost, 15)},
    {r(kCashMore, 5)},
    {r(kCashMore, 5)},
    {r(kCoinsBig, 1500)},
    {r(kCashMore, 6)},
    {r(kCashMore, 6)},
    {r(kCashMore, 6)},
    {r(kCashMore, 6)},
    {r(kCoinsBig, 2000)},
    {r(kPowerMaxBig, 1), r(kSmallPackage, 1), r(kBigPackage, 1)},
}};

struct Package {
    int cash, coins, power;
};

// Every type but the big package yields the small one, so callers check the type first.
constexpr Package packageOf(int type) {
    return type == kBigPackage ? Package{10, 2500, 5} : Package{2, 1000, 2};
}

} // namespace

// Zero padding keeps the numbers in calendar order, so dates compare with a plain <: 5 March 2024
// is 1240305 and 12 March is 1240312.
int dateNumber(int yearsSince1900, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", yearsSince1900, month, day);
    return std::atoi(buf);
}

int loadedDay(int saved) {
    return saved >= 0 && saved <= kDays ? saved : 0;
}

int nextDay(int continuousDay) {
    return continuousDay < kDays ? continuousDay + 1 : 1;
}

int makeUpDays(int last, int now, int day) {
    if (yearOf(now) > yearOf(last) || day == 1) return 0;
    int gap = dayOf(now) - dayOf(last) - 1;
    // From 1240328 to 1240402 the day difference is 2 - 28 - 1 = -27, and adding 30 leaves 3.
    if (monthOf(now) != monthOf(last)) gap += 30;
    // With day 27 credited, a gap of 5 is cut to 2, for days 28 and 29.
    if (gap + day > kDays) gap = kDays - day;
    // 31 January to 1 February gives 1 - 31 - 1 + 30 = -1, which becomes 0.
    return std::max(gap, 0);
}

bool shiftCounts(int gameMode, int level, int stage, int lastSignIn, int today) {
    const bool firstLesson = gameMode == 0 && level == 1 && stage == 1;
    return !firstLesson && lastSignIn < today;
}

Rollover rollover(int last, int now, int savedDay, int savedFill, int playCount, bool savedShown) {
    Rollover out;
    out.continuousDay = loadedDay(savedDay);
    // Depends on the day count corrected above: with 27 days credited, a saved 5 becomes 2.
    out.fillCount = std::clamp(savedFill, 0, kDays - out.continuousDay);
    out.playCount = playCount;
    out.nextCount = out.continuousDay == 0;
    out.showSingin = savedShown;
    const bool newDay = last < now;
    // Has to run before the grant, which turns showSingin on again; one call can set both
    // clearShown and granted.
    if (savedShown && newDay) {
        out.showSingin = false;
        out.clearShown = true;
    }
    if (newDay && playCount >= kPlaysNeeded) {
        out.granted = true;
        out.showSingin = true;
        out.canSignIn = true;
        out.playCount = 0;
        const int day = nextDay(out.continuousDay);
        out.nextCount = day == 1;
        out.continuousDay = day;
        // Replaces make-up days still open from an earlier grant instead of adding to them.
        out.fillCount = makeUpDays(last, now, day);
    }
    return out;
}

const DayRewards& rewardsOf(int slot) {
    static const DayRewards none{};
    return slot >= 0 && slot < kDays ? kCalendar[size_t(slot)] : none;
}

int rewardCount(int slot) {
    const auto& row = rewardsOf(slot);
    return int(std::count_if(row.begin(), row.end(), [](const Reward& w) { return w.type != kNone; }));
}

// Must match the table rows with more than one reward, since creditOf pays only the first reward
// of other slots.
bool isLargeSlot(int slot) {
    return slot == 8 || slot == 19 || slot == 28;
}

Credit creditOf(int slot) {
    Credit c;
    const auto& row = rewardsOf(slot);
    // Both packages are summed: 12 cash, 3500 coins and 7 power, beside 1 powerMax.
    if (slot == 28) {
        c.powerMax = row[0].amount;
        for (int type : {row[1].type, row[2].type}) {
            const Package p = packageOf(type);
            c.cash += p.cash;
            c.coins += p.coins;
            c.power += p.power;
        }
        return c;
    }
    const Reward first = row[0];
    switch (first.type) {
    case kCoins:
    case kCoinsBig:
        c.coins = first.amount;
        break;
    case kCash:
    case kCashMore:
    case kCashMost:
        c.cash = first.amount;
        break;
    case kPower:
        c.power = first.amount;
        break;
    case kPowerMax:
    case kPowerMaxBig:
        c.powerMax = first.amount;
        break;
    case kSmallPackage:
    case kBigPackage: {
        const Package p = packageOf(first.type);
        // Credit takes coins before cash, the reverse of Package, so the order here matters.
        c = {p.coins, p.cash, p.power, 0};
        break;
    }
    default:
        return c;
    }
    // Slots 8 and 19 pay their second reward as cash whatever its type and leave reported false;
    // slot 8 gives 6 power and 10 cash.
    if (isLargeSlot(slot)) {
        c.cash += row[1].amount;
        return c;
    }
    c.reported = true;
    return c;
}

int shownAmount(const Reward& reward) {
    return reward.type == kSmallPackage || reward.type == kBigPackage ? 1 : reward.amount;
}

int iconCurrency(int type) {
    switch (type) {
    case kCoins:
    case kCoinsBig:
        return 1;
    case kPower:
    case kPowerMax:
    case kPowerMaxBig:
        return 2;
    default:
        return 0;
    }
}

// With 5 days credited and 2 to make up, slots 0-4 are Credited, 5-6 MakeUp and the rest Future.
SlotState slotState(int slot, int continuousDay, int fillCount) {
    if (slot < continuousDay) return SlotState::Credited;
    if (slot < continuousDay + fillCount) return SlotState::MakeUp;
    return SlotState::Future;
}

int makeUpSlot(int continuousDay, int fillCount, long long cash) {
    if (fillCount <= 0 || cash < kMakeUpCash || continuousDay < 0 || continuousDay >= kDays) return -1;
    return continuousDay;
}

int grantedSlot(int continuousDay) {
    const int slot = continuousDay - 1;
    return slot >= 0 && slot < kDays ? slot : 0;
}

tk::Vec2 boxPosition(int slot) {
    static constexpr float kX[4] = {104, 248, 392, 536};
    static constexpr float kTop = 618, kMiddle = 441, kBottom = 264;
    tk::Vec2 p;
    const int first = std::clamp(slot, 0, kDays - 1);
    // The second page repeats the first page's layout one page further right: slot 13 becomes 2,
    // so x is 392 + kPageWidth - 25.5 and y is 618 - 154.5 = 463.5.
    const int s = first >= 11 && first <= 21 ? first - 11 : first;
    const float shift = first >= 11 && first <= 21 ? kPageWidth : 0;
    if (s < 8 && first < 22) {
        p = {kX[s % 4], s < 4 ? kTop : kMiddle};
    } else if (s == 8) {
        p = {176, kBottom};
    } else if (s == 9 || s == 10) {
        p = {kX[s - 7], kBottom};
    } else if (first <= 25) {
        // Third-page x values already include the page offset, so shift stays 0: slot 23 lands at
        // 1528 - 25.5 = 1502.5.
        p = {1384 + 144 * float(first - 22), kTop};
    } else if (first <= 27) {
        p = {1384 + 144 * float(first - 26), kMiddle};
    } else {
        p = {1744, kMiddle};
    }
    return {p.x + shift - 25.5f, p.y - 154.5f};
}

float rewardFraction(int count, int index) {
    if (count <= 1) return 0.5f;
    if (count == 2) return index == 0 ? 0.25f : 0.75f;
    static constexpr float kThree[3] = {0.2f, 0.5f, 0.8f};
    return kThree[std::clamp(index, 0, 2)];
}

// Opens on the page holding the latest credited slot: 12 days means slot 11, the first on page 1,
// and 23 days means slot 22, the first on page 2. Keep these limits in step with boxPosition.
int startPage(int continuousDay) {
    if (continuousDay < 12) return 0;
    if (continuousDay < 23) return 1;
    return 2;
}

float pageOffset(int page) {
    return SwipePages::pageOffset(page, kPages);
}

float stripXAfterMove(float stripX, float startX, float touchX) {
    return SwipePages::stripXAfterMove(stripX, startX, touchX, kPages);
}

int pageAfterSwipe(int page, float startX, float endX, float threshold) {
    return SwipePages::pageAfterSwipe(page, startX, endX, threshold, kPages);
}

float swipeThreshold(float visibleHeight) {
    return SwipePages::swipeThreshold(visibleHeight);
}

} // namespace SignInRules
