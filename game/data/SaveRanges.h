#pragma once
#include <cstdint>

// The valid range of every player value the save holds. A value read from the file is clamped into
// it, so a damaged or edited save can neither leave the game without a playable level nor feed an
// overflow into the arithmetic that follows.
namespace SaveRanges {

// Room above any balance the game reaches, far enough from the 32-bit limit that rewards added to
// it cannot wrap.
constexpr int32_t kMaxCurrency = 999'999'999;
constexpr int32_t kMaxPower = 9'999;
constexpr int32_t kMaxPowerCap = 999;
constexpr int32_t kDefaultPowerCap = 15;
// Counters (achievement progress, capsules owned, shifts played, rewards given): the same room.
constexpr int32_t kMaxCount = 999'999'999;
constexpr int32_t kMaxIngredientLevel = 5;
// Date numbers ("%d%02d%02d" of years since 1900, month, day) up to the year 11899.
constexpr int32_t kMaxDate = 9'991'231;

int32_t clampTo(int64_t v, int64_t lo, int64_t hi);
// Open levels (one past the last once all are done) and stage counts of the normal and the event
// series; below 1 reads as 1.
int32_t levelMax(int32_t saved);
int32_t stageCount(int32_t saved);
int32_t hdLevelMax(int32_t saved);
int32_t hdStageCount(int32_t saved);
// Coins and cash: 0 .. kMaxCurrency (a negative text is not 4 billion coins).
uint32_t currency(int32_t saved);
// The cap: a cap of 0 or below is no cap at all and reads as the default.
int32_t powerMax(int32_t saved);
int32_t power(int32_t saved);
// Seconds toward the next point (stored "%u"); more than a wrap of the stamps is never owed.
uint32_t powerTimer(uint32_t saved);
// Stars spent on ingredients: no more than every stage's three stars.
int32_t starsSpent(int32_t saved);

// The per-key readers of the content tables.
// Stars of one stage: 0..3.
int32_t stars(int32_t saved);
// Any counter: 0 .. kMaxCount.
int32_t count(int32_t saved);
// Achievement progress: lifetime sums stop at the 32-bit limit while they are added, so only below 0
// is damage.
int32_t progress(int32_t saved);
// An achievement's state (0 counting, 1 reward ready, 2 all done) and a dish's introduction
// (0 unseen, 1 shown, 2 known): 0..2.
int32_t threeWay(int32_t saved);
int32_t ingredientLevel(int32_t saved);
// The level at which the map is locked: 0 .. one past the last level (no lock left).
int32_t mapLock(int32_t saved);
int32_t date(int32_t saved);

} // namespace SaveRanges
