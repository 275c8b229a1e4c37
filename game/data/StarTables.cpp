#include "data/StarTables.h"
#include <algorithm>

namespace {
std::string stageKey(const char* prefix, int level, int stage) {
    return std::string(prefix) + std::to_string(level) + "_" + std::to_string(stage);
}

StarTables::Stars readStars(int levels, int readUpTo, const char* stars, const char* best, const char* award,
                            PropStore& save) {
    StarTables::Stars out;
    for (int l = 1; l <= levels; ++l) {
        std::array<int, 3> s{}, b{}, a{};
        if (l <= readUpTo)
            for (int st = 1; st <= 3; ++st) {
                size_t i = size_t(st - 1);
                s[i] = std::min(save.getProp(stageKey(stars, l, st)), 3);
                b[i] = save.getProp(stageKey(best, l, st));
                a[i] = save.getProp(stageKey(award, l, st));
                // a negative saved count is damage, not stars
                if (s[i] > 0) {
                    out.starTotal += s[i];
                    ++out.starredStages;
                } else {
                    s[i] = 0;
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
    Stars out = readStars(levels, levelMax, "LLL_", "MMM_", "MAA_", save);
    int count = 1 + out.starredStages;
    if (count != stageCount) {
        stageCount = count;
        save.setProp("CCC", std::to_string(count));
    }
    return out;
}

StarTables::Stars StarTables::initAllHdStarVec(PropStore& save) {
    return readStars(kEventStarLevels, kEventStarLevels, "LLL_WSJ_", "MMM_WSJ_", "MAA_WSJ_", save);
}

StarTables::Encyclopedia StarTables::initAllBkVec(PropStore& save, const TextLookup& text,
                                                  const ContentTables& t) {
    Encyclopedia out;
    for (const ContentTables::EncyclopediaRow& row : t.encyclopedia) {
        if (row.group < 0) continue;
        if (size_t(row.group) >= out.groups.size()) out.groups.resize(size_t(row.group) + 1);
        BkModel m;
        m.id = row.id;
        m.available = row.available;
        if (row.available) {
            m.values = row.values;
            m.name = text("bkfy_name_" + std::to_string(row.id));
            m.collected = save.getProp("APP_" + std::to_string(row.id)) != 0;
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
        m.owned = save.getProp("AQQ_" + std::to_string(row.id));
        m.name = text("nd_name_" + std::to_string(row.id));
        m.image = "nd_ui_" + std::to_string(row.id) + ".png";
        if (m.owned > 0) ++out.ownedKinds;
        out.groups[size_t(row.group)].push_back(std::move(m));
    }
    return out;
}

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
    random.shuffle(out.a);
    random.shuffle(out.b);
    return out;
}
