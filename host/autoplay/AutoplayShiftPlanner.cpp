/*
 * Picks one move per look at the shift, and the first rule in next() that applies wins. Cooking
 * isn't planned ahead: the target guest and the missing ingredients are worked out afresh from the
 * tray each time. Only the telephone needs memory: phoneMove() stores what to order in wants_ and
 * notes the tap, phoneOpened() must then be called once the phone screen is up, and nextInPhone()
 * ticks, orders or closes one tap at a time. If next() gets as far as the telephone rule without
 * phoneOpened(), the tap counts as refused.
 */
#include "AutoplayShiftPlanner.h"
#include <algorithm>
#include <map>

namespace {

using Sight = AutoplayShiftSight;

constexpr int kRestockEstimate =
    30; // an ingredient's restock price; drinks and snacks show theirs in the screen
constexpr int kExpressFee = 30;
constexpr int kRestAfterRefusal = 30; // looks (about 3 s) before the telephone is tried again

// What is still missing from recipe when the tray holds tray; false when the tray holds something else.
bool missingFrom(const std::vector<int>& recipe, std::vector<int> tray, std::vector<int>& missing) {
    // The tray is a copy that is used up one entry per match, so duplicates count: recipe {101,
    // 101, 103} with tray {101} leaves {101, 103} missing. Anything left in the copy doesn't
    // belong to the recipe.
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

// The pointer leads into the given list and is good only as long as that list.
const Sight::Station* station(const std::vector<Sight::Station>& list, int id) {
    for (const Sight::Station& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

// Guests in the order a player helps them: fewest hearts first, then by arrival (screen order).
std::vector<const Sight::Guest*> byUrgency(const Sight& sight) {
    std::vector<const Sight::Guest*> out;
    for (const Sight::Guest& g : sight.guests) out.push_back(&g);
    // The sort must be stable, or guests with equal hearts would lose their arrival order.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->hearts < b->hearts; });
    return out;
}

AutoplayShiftPlanner::Move tap(tk::Vec2 p, std::string what) {
    return {true, p, std::move(what)};
}

} // namespace

// The recipe book is held by reference and must outlive the planner. The same seed and the same
// sights give the same mistakes.
AutoplayShiftPlanner::AutoplayShiftPlanner(const AutoplayRecipeBook& recipes, const AutoplaySkill& skill,
                                           uint32_t seed)
    : recipes_(recipes), skill_(skill), rng_(seed) {}

// Demands everything up front: a known recipe, its kitchenware on screen, a tray holding nothing
// foreign, and stock for all that is missing. next() relies on this when it uses the recipe and
// the station without checking them again.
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
        // Counts repeats, so two missing portions of 101 need a stock of 2, not 1.
        int needed = static_cast<int>(std::count(missing.begin(), missing.end(), id));
        if (!s || !s->enabled || s->stock < needed) return false;
    }
    return true;
}

// Because canCook() looks at the tray, a half-filled tray narrows the choice to dishes that
// contain what already lies in it. The target can therefore be a less urgent guest, and can change
// between looks.
const Sight::Guest* AutoplayShiftPlanner::cookTarget(const Sight& sight) const {
    for (const Sight::Guest* g : byUrgency(sight))
        if (!g->mainDone && g->dish && canCook(sight, g->dish)) return g;
    return nullptr;
}

std::vector<AutoplayShiftPlanner::PhoneWant> AutoplayShiftPlanner::phoneWants(const Sight& sight) const {
    struct Need {
        int portions = 0;
        int fewestHearts = 6;
    };
    // For each station id, the portions wanted by all guests together and the hearts of the least
    // patient one among them.
    std::map<int, Need> needs;
    auto need = [&](int id, int n, const Sight::Guest& g) {
        Need& d = needs[id];
        d.portions += n;
        d.fewestHearts = std::min(d.fewestHearts, g.hearts);
    };
    // the dish cooking or on the pass has taken its portions already: its guest needs none for it
    bool passCounted = sight.passDish == 0;
    // Just one guest is excused for the pass dish. If two want 1004 and one is being made, the
    // other's ingredients still count, and so does the first one's drink or snack.
    for (const Sight::Guest& g : sight.guests) {
        if (!passCounted && !g.mainDone && g.dish == sight.passDish) {
            passCounted = true;
            if (!g.secondDone && g.second) need(g.second, 1, g);
            continue;
        }
        if (!g.mainDone && g.dish)
            if (const AutoplayRecipeBook::Recipe* r = recipes_.find(g.dish))
                for (int id : r->ingredients) need(id, 1, g);
        if (!g.secondDone && g.second) need(g.second, 1, g);
    }
    // what lies in the tray is taken already
    for (int id : sight.tray)
        if (auto it = needs.find(id); it != needs.end() && it->second.portions > 0) --it->second.portions;
    // late in the shift no new guests come: only what the seated ones still need is worth paying for
    bool late = sight.secondsLeft >= 0 && sight.secondsLeft < 8;
    struct Ranked {
        PhoneWant want;
        int left, hearts;
    };
    std::vector<Ranked> ranked;
    for (const auto& [id, d] : needs) {
        if (d.portions <= 0) continue;
        const std::vector<Sight::Station>& list = id < 2000   ? sight.ingredients
                                                  : id < 2500 ? sight.drinks
                                                              : sight.snacks;
        const Sight::Station* s = station(list, id);
        if (!s || s->restocking) continue;
        // What the station would have left after serving everyone. With stock 3 and 2 portions
        // wanted, 1 is left and it is restocked; with 4 it is not. Late in the shift only a real
        // shortage counts, such as stock 1 for 2 portions.
        int left = s->stock - d.portions;
        if (left > (late ? -1 : 1)) continue;
        bool express = s->stock == 0 && d.fewestHearts <= 2;
        ranked.push_back({{id, express}, left, d.fewestHearts});
    }
    // The biggest shortage comes first, then the least patient guest; full ties stay in ascending
    // id order, as the map gave them.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.left != b.left ? a.left < b.left : a.hearts < b.hearts;
    });
    std::vector<PhoneWant> out;
    for (const Ranked& r : ranked) out.push_back(r.want);
    return out;
}

bool AutoplayShiftPlanner::phoneMove(const Sight& sight, Move& out) {
    if (phoneTapped_) {
        // the telephone was tapped and no screen came: every line is busy
        phoneTapped_ = false;
        phoneRest_ = kRestAfterRefusal;
    }
    // The rest shrinks only on looks that get this far. While there are coins to collect or guests
    // to serve, next() returns earlier and the count stands still.
    if (phoneRest_ > 0) {
        --phoneRest_;
        return false;
    }
    if (!sight.phone.shown || sight.busyLines() >= sight.phone.lines) return false;
    // a station is shut while its delivery runs, so the player phones while a dish cooks, or when
    // nothing can be cooked anyway, not in the middle of filling the tray
    if (!sight.cooking && !sight.passDish && cookTarget(sight)) return false;
    std::vector<PhoneWant> wants = phoneWants(sight);
    if (wants.empty()) return false;
    // Unknown coins (-1) don't hold the call back; nextInPhone() checks against the real prices.
    if (sight.coins >= 0 && sight.coins < kRestockEstimate) return false;
    wants_ = std::move(wants);
    phoneTapped_ = true;
    out = tap(sight.phone.tap, "phone");
    return true;
}

// Clearing the flag keeps the next look at the shift from taking the tap for a refusal. wants_
// stays, since nextInPhone() still has to work through it.
void AutoplayShiftPlanner::phoneOpened() {
    phoneTapped_ = false;
    ticked_.clear();
    orderTaps_ = 0;
}

AutoplayShiftPlanner::Move AutoplayShiftPlanner::nextInPhone(const AutoplayPhoneSight& phone) {
    // Closing also starts the rest, or the planner could pick the telephone up again at once.
    // Without a close button it waits.
    auto closeScreen = [&](const char* why) -> Move {
        phoneRest_ = kRestAfterRefusal;
        wants_.clear();
        if (!phone.close) return {};
        return tap(*phone.close, std::string("phone close (") + why + ")");
    };
    // ticks just given may not show yet; the lines they took do
    int sum = 0, ticked = 0;
    bool express = false;
    for (const AutoplayPhoneSight::Cell& c : phone.cells) {
        if (!c.marked && !ticked_.count(c.id)) continue;
        ++ticked;
        sum += c.price >= 0 ? c.price : kRestockEstimate;
    }
    // The screen's counter may lag behind the taps, so the larger of the two counts is used: with
    // 3 lines, 1 shown as used and 2 ticked, 1 is free. An unreadable maximum counts as one line.
    int used = phone.linesUsed >= 0 ? phone.linesUsed : ticked;
    int max = phone.linesMax >= 0 ? phone.linesMax : 1;
    int free = max - std::max(used, ticked);
    for (const PhoneWant& w : wants_) {
        const AutoplayPhoneSight::Cell* c = phone.cell(w.id);
        if (!c) continue;
        if (c->marked || ticked_.count(w.id)) {
            express = express || w.express;
            continue;
        }
        if (free <= 0) break;
        int price = c->price >= 0 ? c->price : kRestockEstimate;
        // A station that is too dear is passed over rather than ending the search, as a cheaper
        // one may still fit: with 60 ticked and 80 coins, a price of 30 is skipped and one of 20
        // is not.
        if (phone.coins >= 0 && sum + price > phone.coins) continue;
        // Remembered before the tick is visible, so the next look doesn't tap the same cell again
        // and undo it.
        ticked_.insert(w.id);
        return tap(c->tap, "phone tick " + std::to_string(w.id));
    }
    if (ticked == 0) return closeScreen("nothing to order");
    // Each visit gets two tries at ordering. The first may be express; the second is always the
    // normal button, and after that the screen is closed.
    if (orderTaps_ >= 2) return closeScreen("the order was refused");
    ++orderTaps_;
    bool fast =
        express && orderTaps_ == 1 && phone.express && (phone.coins < 0 || phone.coins >= sum + kExpressFee);
    if (fast) return tap(*phone.express, "phone express");
    if (!phone.normal) return closeScreen("no order button");
    return tap(*phone.normal, "phone order");
}

AutoplayShiftPlanner::Move AutoplayShiftPlanner::next(const Sight& sight) {
    if (!sight.piles.empty()) return tap(sight.piles.front(), "pile");

    // A finished dish blocks everything below until it is gone. It goes to the most urgent guest
    // who ordered it; 10000 is never served, and like a dish nobody wants it goes to the bin, or
    // waits if no bin is shown.
    if (sight.passDish && !sight.cooking) {
        if (sight.passDish != 10000)
            for (const Sight::Guest* g : byUrgency(sight))
                if (!g->mainDone && g->dish == sight.passDish)
                    return tap(g->tap, "serve " + std::to_string(sight.passDish));
        if (sight.binShown) return tap(sight.bin, "bin dish " + std::to_string(sight.passDish));
        return {};
    }

    // drinks and snacks that were ordered
    for (const Sight::Guest* g : byUrgency(sight)) {
        // Serving takes two looks: one tap selects the station, and once the view shows it
        // selected the next tap goes to the guest. A selected station may already show no stock,
        // so stock is asked for only before selecting.
        if (g->secondDone || !g->second) continue;
        const Sight::Station* s = station(g->second < 2500 ? sight.drinks : sight.snacks, g->second);
        if (!s || !s->enabled || (s->stock < 1 && !s->selected)) continue;
        if (s->selected) return tap(g->tap, "serve " + std::to_string(g->second));
        return tap(s->tap, "select " + std::to_string(g->second));
    }
    // a snack for a guest about to leave
    for (const Sight::Guest* g : byUrgency(sight)) {
        // The same two steps, but for a guest with one heart or none whose dish isn't served yet,
        // using the first usable snack in the list.
        if (g->hearts > 1 || g->mainDone) continue;
        for (const Sight::Station& s : sight.snacks) {
            if (!s.enabled) continue;
            if (s.selected) return tap(g->tap, "snack " + std::to_string(s.id));
            if (s.stock > 0) return tap(s.tap, "select " + std::to_string(s.id));
        }
    }

    if (Move m; phoneMove(sight, m)) return m;

    if (sight.cooking || sight.passDish) return {};
    const Sight::Guest* target = cookTarget(sight);
    // The tray fits no dish that can be made now. Emptying it takes away that restriction, so
    // other recipes can be considered again.
    if (!target) {
        if (!sight.tray.empty() && sight.binShown) return tap(sight.bin, "bin tray");
        return {};
    }
    const AutoplayRecipeBook::Recipe& r = *recipes_.find(target->dish);
    std::vector<int> missing;
    missingFrom(r.ingredients, sight.tray, missing);
    if (missing.empty()) {
        for (const Sight::Kitchenware& k : sight.kitchenware)
            if (k.id == r.kitchenware) return tap(k.tap, "cook " + std::to_string(target->dish));
        return {};
    }
    const Sight::Station* want = station(sight.ingredients, missing.front());
    // A rate of 0.1 swaps about one ingredient tap in ten; at 0 no random number is drawn. Only
    // stations that would respond are used for a mistake, and with none of those the right one is
    // tapped.
    if (skill_.mistakeRate > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < skill_.mistakeRate) {
        std::vector<const Sight::Station*> others;
        for (const Sight::Station& s : sight.ingredients)
            if (s.id != want->id && s.enabled && s.stock > 0) others.push_back(&s);
        if (!others.empty()) {
            const Sight::Station* wrong =
                others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(rng_)];
            return tap(wrong->tap, "ingredient " + std::to_string(wrong->id) + " (mistake)");
        }
    }
    return tap(want->tap, "ingredient " + std::to_string(want->id));
}
