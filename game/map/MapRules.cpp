/*
 * Computes the level map's numbers and texts from its arguments and constant tables, keeping no
 * state of its own. The lock functions share one grid, 31, 46, 61 and so on: repairLockLevel()
 * puts a saved value on it, and lockNeed() and canUnlock() accept only values on it.
 */
#include "map/MapRules.h"

#include "framework/NumberFormat.h"
#include <algorithm>

namespace MapRules {

const std::array<LockNeed, kLockCount> kLockArr = {{
    {30, 200},   {45, 350},   {60, 500},   {75, 620},   {90, 750},   {105, 890},  {120, 1040}, {135, 1200},
    {150, 1300}, {165, 1450}, {180, 1550}, {195, 1700}, {210, 1850}, {225, 1950}, {240, 2100}, {255, 2250},
    {270, 2350}, {285, 2500}, {300, 0},    {315, 0},    {330, 0},    {345, 0},    {360, 0},    {375, 0},
    {390, 0},    {405, 0},    {420, 0},    {435, 0},    {450, 0},    {465, 0},
}};

int repairLockLevel(int saved, int levelMax) {
    int lock = saved < kFirstLock ? kFirstLock : saved;
    // Integer division drops to the block's start: 50 becomes 31 + 19 / 15 * 15 = 46. With
    // levelMax 70 the loop then raises it to 61 and 76.
    if (lock <= kLastLevel) lock = kFirstLock + (lock - kFirstLock) / kBlock * kBlock;
    while (lock < levelMax && lock <= kLastLevel) lock += kBlock;
    // The step after 181 is 196, which ends the loop; larger saved values also end up there.
    return lock > kLastLevel ? kButtons : lock;
}

const LockNeed* lockNeed(int lockLevel) {
    if (lockLevel < kFirstLock || lockLevel > kLastLevel || (lockLevel - kFirstLock) % kBlock != 0)
        return nullptr;
    // Lock level 61 gives (61 - 31) / 15 = 2, the row {60, 500}.
    return &kLockArr[size_t((lockLevel - kFirstLock) / kBlock)];
}

bool canUnlock(int lockLevel, int starTotal, int levelMax) {
    const LockNeed* need = lockNeed(lockLevel);
    return need && starTotal >= need->stars && levelMax >= lockLevel;
}

const Milestone* markerFor(int levelMax) {
    for (const auto& m : kMilestones)
        if (m.level >= levelMax && m.level <= levelMax + 4) return &m;
    return nullptr;
}

int starBadge(int starSum) {
    // The clamp keeps the badge within 0..3: a sum of 8 gives 2, and 11 gives 3.
    return std::clamp(starSum, 0, 9) / 3;
}

const char* levelNumberFont(int starSum) {
    return starSum >= 9 && starSum <= 11 ? "bmFont/btn_lv_3_num.fnt" : "bmFont/btn_lv_num.fnt";
}

std::string countdownText(int minutes, int seconds) {
    return formatNumber("%02d:%02d", minutes, seconds == 60 ? 59 : seconds);
}

std::string regenerationText(int minutes, int seconds) {
    return formatNumber("0%d:%02d", minutes, seconds);
}

std::string tileName(int index) {
    // Index 10 gives tile 11, index 11 starts again at 01, and index 14 gives 04.
    return formatNumber("level_bg_%02d.png", index <= 10 ? index + 1 : index - 10);
}

float tileStretch(float visibleWidth, float tileWidth) {
    return tileWidth > 0 ? visibleWidth / tileWidth : 1;
}

float roomFor(float y, float visibleTop, float clearTop) {
    // Content scrolled to its top is shifted by visibleTop minus its height. Setting y plus that
    // shift equal to clearTop and solving for the height gives this sum.
    return y + (visibleTop - clearTop);
}

float cutHeight(float lockY, float lockHeight, float fullHeight) {
    return std::min(lockY + 1.7f * lockHeight, fullHeight);
}

Offset clampMapOffset(Offset offset, float lowest) {
    // std::clamp needs its lower bound not above the upper one, so a positive `lowest` is cut to 0
    // and the map stays put.
    return {0, std::clamp(offset.y, std::min(lowest, 0.0f), 0.0f)};
}

float centreOffset(float y, float visibleTop) {
    // For y 1000 on a screen 1136 high this is -(1000 - 568) = -432. The result is not limited
    // here; clampMapOffset() does that.
    return -(y - 0.5f * visibleTop);
}

} // namespace MapRules
