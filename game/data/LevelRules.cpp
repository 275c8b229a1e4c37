/*
 * Estimates the most a shift can earn and tests every stage row against that estimate and the
 * fixed limits. reachableCoins multiplies the guests that fit into the shift by the best average
 * pay of one guest, which coinsPerGuest adds up from separate averages. Upgrades and goods count
 * as owned according to progressLevel, so event stages are measured against a matching normal
 * level. check collects messages instead of stopping at the first, and no function here keeps
 * state between calls.
 */
#include "data/LevelRules.h"
#include <algorithm>
#include <cmath>
#include <set>

namespace {
const char* familyName(int mode) {
    return mode == 0 ? "normal" : "event";
}

std::string where(int mode, int level, int stage) {
    return std::string(familyName(mode)) + " " + std::to_string(level) + "-" + std::to_string(stage);
}
} // namespace

// The same formula as guestIntervalFor in the game. Change both together, or the model seats a
// different number of guests than a real shift.
float LevelRules::guestInterval(int level) {
    return std::max(5.0f - 0.01f * float(level), 2.0f);
}

int LevelRules::seatCapacity(int mode, int level, int stage) {
    int clock = (mode == 0 && level == 1 && stage == 1) ? 30 : 70;
    // The 2 stands for the guests at 1 s and 3 s, and the cast drops a started interval. The first
    // tutorial shift gives 2 + int(27 / 4.99) = 7, level 100 gives 2 + int(67 / 4.0) = 18.
    return 2 + int(float(clock - 3) / guestInterval(level));
}

int LevelRules::progressLevel(int mode, int level) {
    // Event level 3 counts as normal level 18; the cap keeps late event levels within the normal
    // series.
    return mode == 0 ? level : std::min(6 * level, ContentTables::kNormalLevels);
}

double LevelRules::dishPrice(const ContentTables::Dish& d, int level, int ingredientLevel) {
    // Three ingredients make n 4 and so size 4. On level 25 with ingredient level 2 the price is
    // 11 * 3 + 2 * 2 + 4 = 41; the integer division raises it by 2 every ten levels.
    int n = int(d.ingredients.size()) + 1;
    int size = (n == 4 || n == 5) ? 4 : (n == 6 || n == 7) ? 6 : 2;
    return (10 + 0.5 * ingredientLevel) * double(d.ingredients.size()) + 2 * (level / 10) + size;
}

int LevelRules::ingredientLevel(int mode, int level, int stage, const ContentTables& t) {
    const ContentTables::Stage* row = t.stage(mode, level, stage);
    if (!row) return 0;
    // Counts up to the first stage of the level, so all three stages of a level get the same
    // stars. Level 11 gives 3 * 30 = 90; with 5 ingredients the totals for levels 1 to 4 are 15,
    // 45, 90 and 150, so the result is 3.
    int stars = 3 * (runningNumber(progressLevel(mode, level), 1) - 1);
    // At least 1, since with no ingredients every step would cost nothing and the loop would run
    // to 5.
    int ingredients = std::max(countsOf(row->dishes, t).ingredients, 1);
    int l = 0;
    while (l < 5 && ingredients * 3 * (l + 1) * (l + 2) / 2 <= stars) ++l;
    return l;
}

double LevelRules::coinsPerGuest(int mode, int level, int stage, const ContentTables& t) {
    static const int basePay[] = {0, 2, 2, 4, 4, 6, 8, 8, 10, 10};
    double pay = 0, tickets = 0;
    int types = t.guestTypesAt(level);
    // The ticket counts are the weights: 3 tickets of type 1 and 1 of type 3 average (3 * 2 + 4) /
    // 4 = 2.5. The limit of 10 keeps type inside basePay.
    for (auto [type, n] : t.guestTickets)
        if (type <= types && type < 10) {
            pay += basePay[type] * n;
            tickets += n;
        }
    // One extra ticket worth 200 joins the average: 10 coins over 4 tickets become 210 over 5,
    // which is 42.
    if (level > t.specialAbove) {
        pay += 200;
        tickets += 1;
    }
    double base = tickets > 0 ? pay / tickets : 0;

    const ContentTables::Stage* row = t.stage(mode, level, stage);
    double dish = 0;
    if (row && !row->dishes.empty()) {
        int upgraded = ingredientLevel(mode, level, stage, t);
        for (int n : row->dishes)
            if (const ContentTables::Dish* d = t.dish(n)) dish += dishPrice(*d, level, upgraded);
        // Divides by all ordered dishes, so a number missing from the dish table lowers the
        // average.
        dish /= double(row->dishes.size());
    }

    int owned = progressLevel(mode, level);
    double cat = 0;
    // The last step whose needed level is reached wins, so the steps have to be listed in rising
    // order for the best one to count.
    for (const ContentTables::FacilityRow& f : t.facilities)
        if (f.item == 3200)
            for (size_t i = 0; i < f.needed.size() && i < f.effects.size(); ++i)
                if (f.needed[i] <= owned) cat = f.effects[i];

    double second = 0;
    if (!(mode == 0 && level == 1 && stage == 1)) { // the tutorial shift sells nothing
        std::vector<int> values;
        for (const auto* family : {&t.drinks, &t.snacks})
            for (const ContentTables::SaleRow& s : *family)
                if (s.needed <= owned) values.push_back(s.value);
        // Sorting through reverse iterators puts the highest values first, so the cut below keeps
        // the best five. With only 10 and 8 on sale the result is 18 / 5 = 3.6.
        std::sort(values.rbegin(), values.rend());
        values.resize(std::min<size_t>(values.size(), 5));
        for (int v : values) second += v;
        second /= 5.0; // a guest's second want is drawn from at least five entries
    }
    constexpr double kTip = 8;
    return base + dish + kTip + cat + second;
}

int LevelRules::reachableCoins(int mode, int level, int stage, const ContentTables& t) {
    return int(std::floor(seatCapacity(mode, level, stage) * coinsPerGuest(mode, level, stage, t)));
}

LevelRules::Counts LevelRules::countsOf(const std::vector<int>& dishes, const ContentTables& t) {
    // Sets count shared items once: dishes with ingredients 1, 2, 3 and 2, 3, 4 need four. Unknown
    // dish numbers are skipped.
    std::set<int> ingredients, kitchenware;
    for (int n : dishes)
        if (const ContentTables::Dish* d = t.dish(n)) {
            ingredients.insert(d->ingredients.begin(), d->ingredients.end());
            kitchenware.insert(d->kitchenware);
        }
    return {int(ingredients.size()), int(kitchenware.size())};
}

std::vector<std::string> LevelRules::check(const ContentTables& t) {
    std::vector<std::string> out;
    auto fail = [&](int mode, int level, int stage, const std::string& what) {
        out.push_back(where(mode, level, stage) + ": " + what);
    };
    for (int mode = 0; mode <= 1; ++mode) {
        int levels = t.levelCount(mode);
        // Gathers, for one family, the dishes ordered in the very stage where they unlock; the
        // loop after the levels looks for those left out.
        std::set<int> introduced;
        for (int level = 1; level <= levels; ++level)
            for (int stage = 1; stage <= 3; ++stage) {
                const ContentTables::Stage* row = t.stage(mode, level, stage);
                // Unlocks are compared in running numbers: level 3 stage 2 is 8.
                int r = runningNumber(level, stage);
                if (!row) {
                    fail(mode, level, stage, "missing");
                    continue;
                }
                if (row->dishes.empty() || row->dishes.size() > size_t(kMaxDishes))
                    fail(mode, level, stage, "orders " + std::to_string(row->dishes.size()) + " dishes");
                std::set<int> seen;
                for (int n : row->dishes) {
                    const ContentTables::Dish* d = t.dish(n);
                    if (!d) {
                        fail(mode, level, stage, "no dish " + std::to_string(n));
                        continue;
                    }
                    if (!seen.insert(n).second)
                        fail(mode, level, stage, "dish " + std::to_string(n) + " twice");
                    if (d->isEvent() != (mode == 1))
                        fail(mode, level, stage, "dish " + std::to_string(n) + " is of the other family");
                    if (d->unlock > r)
                        fail(mode, level, stage,
                             "dish " + std::to_string(n) + " unlocks only at " + std::to_string(d->unlock));
                    if (d->unlock == r) introduced.insert(n);
                }
                // The reverse of the test above: a dish that unlocks at this stage must also be
                // ordered by it.
                for (const ContentTables::Dish& d : t.dishes)
                    if (d.isEvent() == (mode == 1) && d.unlock == r && !seen.count(d.number))
                        fail(mode, level, stage,
                             "does not order dish " + std::to_string(d.number) + " which it introduces");
                Counts c = countsOf(row->dishes, t);
                if (c.ingredients > kMaxIngredients)
                    fail(mode, level, stage, "needs " + std::to_string(c.ingredients) + " ingredients");
                if (c.kitchenware > kMaxKitchenware)
                    fail(mode, level, stage, "needs " + std::to_string(c.kitchenware) + " kitchenware items");

                // Comparing the two truth values demands hearts in stage 2 and forbids them
                // elsewhere, and likewise served in stage 3. The last two terms rule out negative
                // goals, which would otherwise pass as absent.
                bool goalsShaped = row->coins > 0 && (stage == 2) == (row->hearts > 0) &&
                                   (stage == 3) == (row->served > 0) && row->hearts >= 0 && row->served >= 0;
                if (!goalsShaped)
                    fail(mode, level, stage, "goals: coins always, hearts in stage 2, served in 3");
                int capacity = seatCapacity(mode, level, stage);
                if (row->served > capacity)
                    fail(mode, level, stage,
                         "served goal " + std::to_string(row->served) + " above seat capacity " +
                             std::to_string(capacity));
                if (row->hearts > 5 * capacity)
                    fail(mode, level, stage,
                         "heart goal " + std::to_string(row->hearts) + " above " +
                             std::to_string(5 * capacity));
                int reach = reachableCoins(mode, level, stage, t);
                // A coin goal of 1000 needs a reachable 950.
                if (kThreeStars * row->coins > reach)
                    fail(mode, level, stage,
                         "three stars need " + std::to_string(int(std::ceil(kThreeStars * row->coins))) +
                             " coins, a shift earns at most " + std::to_string(reach));
                if (level > 1) {
                    const ContentTables::Stage* prev = t.stage(mode, level - 1, stage);
                    // Compared with the same stage one level earlier: after a goal of 200,
                    // anything from 180 to 310 passes.
                    if (prev && (row->coins < 0.9 * prev->coins || row->coins > 1.25 * prev->coins + 60))
                        fail(mode, level, stage,
                             "coin goal jumps from " + std::to_string(prev->coins) + " to " +
                                 std::to_string(row->coins));
                }
            }
        // Also catches a dish whose unlock number matches no stage, which the test inside the loop
        // cannot see.
        for (const ContentTables::Dish& d : t.dishes)
            if (d.isEvent() == (mode == 1) && !introduced.count(d.number))
                out.push_back(std::string(familyName(mode)) + ": dish " + std::to_string(d.number) +
                              " is never introduced");
    }
    return out;
}
