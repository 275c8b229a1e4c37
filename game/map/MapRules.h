#pragma once
#include "framework/MilestoneRewards.h"

#include <array>
#include <string>

// The level map's arithmetic: lock levels, the milestone marker, star badges, countdown texts and scroll
// limits. Plain functions so tests reach every rule without building the map.
namespace MapRules {

inline constexpr int kButtons = 196; // levels 1..195 and the end of the path
inline constexpr int kLastLevel = 195;
inline constexpr int kFirstLock = 31; // levels 1..30 are open from the start
inline constexpr int kBlock = 15;
inline constexpr int kTiles = 14;

// The milestones are the reward panel's table; the map draws a marker ("level_dd_bq_%d.png") from it.
using ::kMilestones;
using ::Milestone;
inline constexpr int kMilestoneCount = static_cast<int>(std::tuple_size_v<decltype(::kMilestones)>);

// {levels to clear, stars needed} per lock level, index (lock - 31) / 15.
struct LockNeed {
    int levels;
    int stars;
};
inline constexpr int kLockCount = 30;
extern const std::array<LockNeed, kLockCount> kLockArr;

// The lock level to save when entering the map: a value below the first lock or off the block grid
// (a damaged save) is put back on the grid first, then raised by whole blocks while it lies below
// levelMax and is at most 195; above 195 it is 196.
int repairLockLevel(int saved, int levelMax);

// The lock's requirement, or null for the final lock at 196 (and anything off the grid).
const LockNeed* lockNeed(int lockLevel);
// Whether OK on the lock's popup opens the block; stars are only compared, never spent.
bool canUnlock(int lockLevel, int starTotal, int levelMax);

// The marker shown on the map: the first milestone whose level lies in [levelMax, levelMax + 4], or null.
const Milestone* markerFor(int levelMax);

// Badge of a level from the sum of its three stages' stars: "levelBtn_%d.png" with sum / 3, and the
// gold number font for 9..11.
int starBadge(int starSum);
const char* levelNumberFont(int starSum);

// "%02d:%02d", a 60 shown as 59 (the first display of a timer that has not ticked yet).
std::string countdownText(int minutes, int seconds);
// The per-second regeneration text "0%d:%02d".
std::string regenerationText(int minutes, int seconds);

// Tile i (0..14) of the background: 01..11, then 01, 02, 03 (and 04 above the top for the last lock).
std::string tileName(int index);
// Horizontal stretch of the 640-wide tiles so they span the visible width.
float tileStretch(float visibleWidth, float tileWidth);

// The content height the lock lets the player scroll over.
float cutHeight(float lockY, float lockHeight, float fullHeight);
// The content height that, scrolled to the top, shows a point at map height `y` at screen height
// `clearTop` (below the currency bar) on a screen `visibleTop` high.
float roomFor(float y, float visibleTop, float clearTop);
// The map only moves vertically, between its bottom (0) and its top (lowest).
struct Offset {
    float x, y;
};
Offset clampMapOffset(Offset offset, float lowest);
// The offset that puts a point of the map in the vertical middle of the screen.
float centreOffset(float y, float visibleTop);

} // namespace MapRules
