/*
 * Decides the player's next move in a shift from one look at the kitchen, without tapping anything
 * itself. next() runs through the possible jobs in a fixed order and returns the first that
 * applies, or an empty move to wait. Longer jobs such as selecting and serving, or filling the
 * tray and cooking, are not remembered but spread over several looks, each step read off what the
 * sight shows. Guests are tried by urgency within each job.
 */
#include "AutoplayShiftPlanner.h"
#include <algorithm>

namespace {

using Sight = AutoplayShiftSight;

constexpr int kReserve = 1; // portions the player leaves in every station

// What is still missing from recipe when the tray holds tray; false when the tray holds something else.
bool missingFrom(const std::vector<int>& recipe, std::vector<int> tray, std::vector<int>& missing) {
    // The tray is a copy that is used up item by item, so duplicates are counted properly: recipe
    // {1, 1, 2} with tray {1} leaves {1, 2} missing. A tray {3} is not used up and gives false.
    missing.clear();
    for (int id : recipe) {
        auto it = std::find(tray.begin(), tray.end(), id);
        if (it != tray.end())
            tray.erase(it);
        else
            missing.push_back(id);
    }
    return tray.empty();
}

const Sight::Station* station(const std::vector<Sight::Station>& list, int id) {
    for (const Sight::Station& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

// Guests in the order a player helps them: fewest hearts first, then by arrival (screen order).
std::vector<const Sight::Guest*> byUrgency(const Sight& sight) {
    std::vector<const Sight::Guest*> out;
    for (const Sight::Guest& g : sight.guests) out.push_back(&g);
    // The sort must be stable, or guests with equal hearts would lose their screen order. The
    // pointers refer into sight and are valid only as long as it is.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->hearts < b->hearts; });
    return out;
}

AutoplayShiftPlanner::Move tap(tk::Vec2 p, std::string what) {
    return {true, p, std::move(what)};
}

} // namespace

AutoplayShiftPlanner::AutoplayShiftPlanner(const AutoplayRecipeBook& recipes, const AutoplaySkill& skill,
                                           uint32_t seed)
    : recipes_(recipes), skill_(skill), rng_(seed) {}

bool AutoplayShiftPlanner::canCook(const Sight& sight, int dish) const {
    const AutoplayRecipeBook::Recipe* r = recipes_.find(dish);
    if (!r) return false;
    bool haveTool = std::any_of(sight.kitchenware.begin(), sight.kitchenware.end(),
                                [&](const Sight::Kitchenware& k) { return k.id == r->kitchenware; });
    if (!haveTool) return false;
    std::vector<int> missing;
    if (!missingFrom(r->ingredients, sight.tray, missing)) return false;
    for (int id : missing) {
        const Sight::Station* s = station(sight.ingredients, id);
        // the last portion stays: an empty station brings up the telephone lesson, and the line has
        // no way to restock from the phone, so the shift would stand still
        int needed = static_cast<int>(std::count(missing.begin(), missing.end(), id));
        // needed counts repeats of the same ingredient: with {7, 7} missing, a stock of 3 leaves 1
        // and passes, while a stock of 2 leaves 0 and fails.
        if (!s || !s->enabled || s->stock - needed < kReserve) return false;
    }
    return true;
}

// canCook() also looks at the tray, so a tray already begun limits the choice to guests whose dish
// it still fits.
const Sight::Guest* AutoplayShiftPlanner::cookTarget(const Sight& sight) const {
    for (const Sight::Guest* g : byUrgency(sight))
        if (!g->mainDone && g->dish && canCook(sight, g->dish)) return g;
    return nullptr;
}

AutoplayShiftPlanner::Move AutoplayShiftPlanner::next(const Sight& sight) {
    if (!sight.piles.empty()) return tap(sight.piles.front(), "pile");

    if (sight.passDish && !sight.cooking) {
        // A finished dish goes to the most urgent guest who ordered it. The id 10000 is not
        // offered to guests and goes to the bin, as does a dish nobody waits for.
        if (sight.passDish != 10000)
            for (const Sight::Guest* g : byUrgency(sight))
                if (!g->mainDone && g->dish == sight.passDish)
                    return tap(g->tap, "serve " + std::to_string(sight.passDish));
        if (sight.binShown) return tap(sight.bin, "bin dish " + std::to_string(sight.passDish));
        return {};
    }

    // drinks and snacks that were ordered
    for (const Sight::Guest* g : byUrgency(sight)) {
        if (g->secondDone || !g->second) continue;
        // Ids below 2500 are looked up among the drinks, the others among the snacks. The first
        // look selects the item and a later one, seeing it selected, taps the guest. A selected
        // item may be served even at stock 0.
        const Sight::Station* s = station(g->second < 2500 ? sight.drinks : sight.snacks, g->second);
        if (!s || !s->enabled || (s->stock < 1 && !s->selected)) continue;
        if (s->selected) return tap(g->tap, "serve " + std::to_string(g->second));
        return tap(s->tap, "select " + std::to_string(g->second));
    }
    // a snack for a guest about to leave
    for (const Sight::Guest* g : byUrgency(sight)) {
        if (g->hearts > 1 || g->mainDone) continue;
        for (const Sight::Station& s : sight.snacks) {
            if (!s.enabled) continue;
            if (s.selected) return tap(g->tap, "snack " + std::to_string(s.id));
            if (s.stock > 0) return tap(s.tap, "select " + std::to_string(s.id));
        }
    }

    // Drinks and snacks above can be handled while something cooks, but a new tray is begun only
    // with the cooker and the pass clear.
    if (sight.cooking || sight.passDish) return {};
    const Sight::Guest* target = cookTarget(sight);
    if (!target) {
        // No guest's dish can be finished from this tray, so it is emptied to make a new start
        // possible.
        if (!sight.tray.empty() && sight.binShown) return tap(sight.bin, "bin tray");
        return {};
    }
    // The target passed canCook(), so the recipe exists here, and so does the station looked up
    // for each missing ingredient below.
    const AutoplayRecipeBook::Recipe& r = *recipes_.find(target->dish);
    std::vector<int> missing;
    missingFrom(r.ingredients, sight.tray, missing);
    if (missing.empty()) {
        for (const Sight::Kitchenware& k : sight.kitchenware)
            if (k.id == r.kitchenware) return tap(k.tap, "cook " + std::to_string(target->dish));
        return {};
    }
    const Sight::Station* want = station(sight.ingredients, missing.front());
    // A mistake picks another enabled station that has more than the reserve, so it cannot empty
    // one. With a rate of 0.1 about one pick in ten goes wrong. If the tray then fits no guest's
    // dish, a later look bins it.
    if (skill_.mistakeRate > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < skill_.mistakeRate) {
        std::vector<const Sight::Station*> others;
        for (const Sight::Station& s : sight.ingredients)
            if (s.id != want->id && s.enabled && s.stock > kReserve) others.push_back(&s);
        if (!others.empty()) {
            const Sight::Station* wrong =
                others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(rng_)];
            return tap(wrong->tap, "ingredient " + std::to_string(wrong->id) + " (mistake)");
        }
    }
    return tap(want->tap, "ingredient " + std::to_string(want->id));
}
