/*
 * Works out the capsule machine's prices, draws and ownership from what the caller passes in, and
 * keeps no state. The price functions fit together: an unknown button costs 0, and canDraw()
 * refuses a cost of 0, so such a button cannot give a free draw.
 */
#include "collections/CapsuleRules.h"

#include "framework/NumberFormat.h"

namespace CapsuleRules {

int drawCost(int button) {
    switch (button) {
    case kSmallDraw:
        return kSmallDrawCost;
    case kLargeDraw:
        return kLargeDrawCost;
    default:
        return 0;
    }
}

bool canDraw(uint32_t money, int cost) {
    return cost > 0 && money >= uint32_t(cost);
}

const NdModel* pick(const std::vector<NdModel>& pool, double r) {
    if (pool.empty()) return nullptr;
    if (!(r >= 0)) r = 0; // also NaN
    // In a pool of 7, r = 0.5 gives 3.5, cut to index 3, the fourth entry.
    size_t index = size_t(r * double(pool.size()));
    if (index >= pool.size()) index = pool.size() - 1;
    return &pool[index];
}

const NdModel* draw(const std::vector<NdModel>& pool, tk::Random& random) {
    if (pool.empty()) return nullptr;
    return &pool[size_t(random.nextBelow(int32_t(pool.size())))];
}

int catalogueNumber(int id) {
    return id % 1000 + (id / 1000) * 100;
}

std::string catalogueText(int id) {
    return formatNumber("%03d", catalogueNumber(id));
}

int rowCount(int capsules) {
    return capsules <= 0 ? 0 : (capsules + 1) / 2;
}

int ownedCount(const std::vector<std::vector<NdModel>>& groups) {
    int count = 0;
    for (const auto& group : groups)
        for (const NdModel& m : group)
            if (m.owned > 0) ++count;
    return count;
}

bool markOwned(std::vector<std::vector<NdModel>>& groups, int id) {
    // Owned records are passed over, so an id that occurs twice is marked one record per call.
    for (auto& group : groups)
        for (NdModel& m : group)
            if (m.id == id && m.owned <= 0) {
                m.owned = 1;
                return true;
            }
    return false;
}

} // namespace CapsuleRules
