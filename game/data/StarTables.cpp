/*
 * Loads the player's collected progress from the save: stars per stage, encyclopedia entries and
 * capsules, then fills the capsule draw pools. Stage results are read by one shared routine for
 * both series, but only the normal series corrects the stage counter from them. Encyclopedia and
 * capsule rows are placed into vectors indexed by group number, and the capsule groups are the
 * input from which initNdData builds its pools.
 */
#include "data/StarTables.h"
#include "data/SaveKeys.h"
#include "data/SaveRanges.h"
#include <algorithm>

namespace {
using SaveKeys::numbered;

// Levels past readUpTo still get rows of zeros, so each vector has one row per level and level l
// sits at index l - 1.
StarTables::Stars readStars(int levels, int readUpTo, const char* stars, const char* best, const char* award,
                            PropStore& save) {
    StarTables::Stars out;
    for (int l = 1; l <= levels; ++l) {
        std::array<int, 3> s{}, b{}, a{};
        if (l <= readUpTo)
            for (int st = 1; st <= 3; ++st) {
                size_t i = size_t(st - 1);
                s[i] = SaveRanges::stars(save.getProp(numbered(stars, l, st)));
                b[i] = SaveRanges::count(save.getProp(numbered(best, l, st)));
                a[i] = SaveRanges::count(save.getProp(numbered(award, l, st)));
                // Stages with 3, 0 and 2 stars add 5 to starTotal but 2 to starredStages.
                if (s[i] > 0) {
                    out.starTotal += s[i];
                    ++out.starredStages;
                }
            }
        out.stars.push_back(s);
        out.best.push_back(b);
        out.award.push_back(a);
    }
    return out;
}
} // namespace

StarTables::Stars StarTables::initAllStarVec(int levels, int levelMax, int& stageCount, PropStore& save) {
    Stars out =
        readStars(levels, levelMax, SaveKeys::kStageStars, SaveKeys::kStageCash, SaveKeys::kStagePower, save);
    // The counter is rebuilt from the stars: four starred stages give 5. When it differs, the
    // caller's variable and the save change together, so the two stay in step.
    int count = 1 + out.starredStages;
    if (count != stageCount) {
        stageCount = count;
        save.setProp(SaveKeys::kStageCount, std::to_string(count));
    }
    return out;
}

StarTables::Stars StarTables::initAllHdStarVec(PropStore& save) {
    return readStars(kEventStarLevels, kEventStarLevels, SaveKeys::kEventStageStars,
                     SaveKeys::kEventStageCash, SaveKeys::kEventStagePower, save);
}

StarTables::Encyclopedia StarTables::initAllBkVec(PropStore& save, const TextLookup& text,
                                                  const ContentTables& t) {
    Encyclopedia out;
    for (const ContentTables::EncyclopediaRow& row : t.encyclopedia) {
        if (row.group < 0) continue;
        // The vector grows to the highest group seen, and group numbers without rows remain as
        // empty groups. Negative groups are skipped above because the cast would turn them into
        // huge indexes.
        if (size_t(row.group) >= out.groups.size()) out.groups.resize(size_t(row.group) + 1);
        BkModel m;
        m.id = row.id;
        m.available = row.available;
        // An unavailable entry keeps its place in the group with only its id set, and does not
        // count as collected.
        if (row.available) {
            m.values = row.values;
            m.name = text("bkfy_name_" + std::to_string(row.id));
            m.collected = save.getProp(numbered(SaveKeys::kEncyclopedia, row.id)) != 0;
            if (m.collected) ++out.collected;
        }
        out.groups[size_t(row.group)].push_back(std::move(m));
    }
    return out;
}

StarTables::Capsules StarTables::initNdVec(PropStore& save, const TextLookup& text, const ContentTables& t) {
    Capsules out;
    for (const ContentTables::CapsuleRow& row : t.capsules) {
        if (row.group < 0) continue;
        if (size_t(row.group) >= out.groups.size()) out.groups.resize(size_t(row.group) + 1);
        NdModel m;
        m.id = row.id;
        m.pool = row.pool;
        m.grade = row.grade;
        m.series = row.series;
        m.owned = SaveRanges::count(save.getProp(numbered(SaveKeys::kCapsulesOwned, row.id)));
        m.name = text("nd_name_" + std::to_string(row.id));
        m.image = "nd_ui_" + std::to_string(row.id) + ".png";
        // Kinds are counted, not copies: owning four of one capsule adds 1.
        if (m.owned > 0) ++out.ownedKinds;
        out.groups[size_t(row.group)].push_back(std::move(m));
    }
    return out;
}

// Copies set a capsule's weight in its pool. Pool 1 at grade 5 gives 5 * (1 + 1) = 10, and pool 2
// at grade 3 gives 1 * (1 + 3) = 4.
int StarTables::capsuleCopies(int pool, int grade) {
    int copies = (pool == 1 || pool == 3) ? 5 : 1;
    int extra = grade == 5 ? 1 : 3;
    return copies * (1 + extra);
}

StarTables::Pools StarTables::initNdData(const std::vector<std::vector<NdModel>>& groups,
                                         tk::Random& random) {
    Pools out;
    for (const auto& group : groups)
        for (const NdModel& m : group) {
            auto& pool = m.pool <= 2 ? out.a : out.b;
            pool.insert(pool.end(), size_t(capsuleCopies(m.pool, m.grade)), m);
        }
    // Both shuffles draw from the same generator in turn, so swapping them would change the
    // resulting orders.
    random.shuffle(out.a);
    random.shuffle(out.b);
    return out;
}
