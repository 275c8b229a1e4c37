#pragma once
#include "data/NdModel.h"
#include "engine/platform/Random.h"
#include <cstdint>
#include <string>
#include <vector>

// The capsule machine's arithmetic: prices, which pool a button draws from, the draw itself, the
// catalogue number and the collection's bookkeeping.
namespace CapsuleRules {

inline constexpr int kSmallDrawCost = 500, kLargeDrawCost = 1500;
// The machine's buttons.
inline constexpr int kSmallDraw = 1, kLargeDraw = 2;

// Coins a draw button costs; 0 for a tag that is no draw.
int drawCost(int button);
bool canDraw(uint32_t money, int cost);
// The pool entry for r in [0, 1): index int(r * size), kept inside the pool even when r rounds up
// to 1. Null for an empty pool, so a missing table refuses the draw instead of reading past it.
const NdModel* pick(const std::vector<NdModel>& pool, double r);
// One uniformly drawn entry (every copy equally likely); null for an empty pool.
const NdModel* draw(const std::vector<NdModel>& pool, tk::Random& random);

// id % 1000 + (id / 1000) * 100: capsule 2011 is 211.
int catalogueNumber(int id);
// The number as the book prints it, "%03d".
std::string catalogueText(int id);

// Rows of two in the book: ceiling(capsules / 2).
int rowCount(int capsules);
// Capsules with owned > 0 over every group.
int ownedCount(const std::vector<std::vector<NdModel>>& groups);
// Sets the first not-owned record with `id` to owned; true only when one changed (a first draw).
bool markOwned(std::vector<std::vector<NdModel>>& groups, int id);

} // namespace CapsuleRules
