/*
 * Fills the constant tables from CSV text and answers lookups into them by number. The load goes
 * file by file: readSection parses the text, wraps each row in a RowReader, and a lambda turns the
 * typed fields into a record. One error string is shared by all of these steps; once it is set,
 * later sections are skipped and the first fault is what the caller sees. The lookups at the end
 * rely on load having checked numbering and ranges, because they turn a number straight into an
 * index. get() runs the load once, on first use, and hands out that single instance.
 */
#include "data/ContentTables.h"
#include "data/CsvTable.h"
#include "engine/base/Embedded.h"
#include "engine/base/Log.h"
#include <charconv>
#include <cstdlib>

namespace {

// Reads typed fields of one row and keeps the first fault with its place.
class RowReader {
public:
    // Holds references only, so a reader must not outlive the table and row it was built on;
    // readSection makes a new one for each row.
    RowReader(const CsvTable& t, const CsvTable::Section& s, const CsvTable::Row& r, std::string& err)
        : table_(t), section_(s), row_(r), error_(err) {}

    // A fault does not stop the caller: it is recorded and a value still comes back, 0 for a
    // missing column. The value means something only while the error is empty.
    int num(const char* col) {
        const std::string* f = field(col);
        int v = 0;
        if (f && !toInt(*f, v)) fail(col, "not a whole number: '" + *f + "'");
        return v;
    }
    float real(const char* col) {
        const std::string* f = field(col);
        if (!f) return 0;
        char* end = nullptr;
        float v = std::strtof(f->c_str(), &end);
        // The empty test is needed on its own: for empty text strtof stops at once on the
        // terminator, which would otherwise pass as a complete number.
        if (f->empty() || *end != '\0') fail(col, "not a number: '" + *f + "'");
        return v;
    }
    std::string text(const char* col) {
        const std::string* f = field(col);
        return f ? *f : std::string();
    }
    std::vector<int> nums(const char* col) {
        std::vector<int> out;
        const std::string* f = field(col);
        if (!f) return out;
        size_t pos = 0;
        while (pos < f->size()) {
            size_t end = f->find(' ', pos);
            if (end == std::string::npos) end = f->size();
            // Skips the empty pieces that repeated spaces produce, so "3  5" gives two numbers. An
            // empty field gives an empty list and no fault; callers that need entries check for
            // that themselves.
            if (end > pos) {
                int v = 0;
                if (!toInt(f->substr(pos, end - pos), v))
                    fail(col, "not a list of whole numbers: '" + *f + "'");
                out.push_back(v);
            }
            pos = end + 1;
        }
        return out;
    }
    // The list must have exactly N entries, otherwise the array stays all zero. When nums has
    // already failed, the count message raised here is dropped, because fail keeps the earlier
    // one.
    template <size_t N> std::array<int, N> fixed(const char* col) {
        std::vector<int> v = nums(col);
        std::array<int, N> out{};
        if (v.size() != N) {
            fail(col, "needs " + std::to_string(N) + " values, has " + std::to_string(v.size()));
            return out;
        }
        for (size_t i = 0; i < N; ++i) out[i] = v[i];
        return out;
    }
    // Only the first fault is kept, since later ones are often its consequences. It does not leave
    // the calling lambda, so code that would index with a bad value has to return by itself.
    void fail(const char* col, const std::string& what) {
        if (error_.empty())
            error_ = table_.name() + ":" + std::to_string(row_.line) + ": column " + col + ": " + what;
    }

private:
    static bool toInt(const std::string& s, int& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be consumed: "12x" is refused although its digits were read, and so
        // is a number too large for int.
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    }
    const std::string* field(const char* col) {
        int c = section_.column(col);
        if (c < 0) {
            fail(col, "missing in the header");
            return nullptr;
        }
        // The index is within the row because CsvTable::parse refuses rows whose field count
        // differs from the header.
        return &row_.fields[size_t(c)];
    }
    const CsvTable& table_;
    const CsvTable::Section& section_;
    const CsvTable::Row& row_;
    std::string& error_;
};

using Files = std::function<std::string_view(std::string_view)>;

// Calls each(row) for every row of a section; false when the file, section or a row is broken.
bool readSection(const Files& files, const char* file, const std::string& sectionName, std::string& error,
                 const std::function<void(RowReader&)>& each) {
    // Lets load call one section after another without testing each result: after the first fault
    // the remaining calls do nothing.
    if (!error.empty()) return false;
    std::string_view text = files(file);
    if (text.empty()) {
        error = std::string(file) + ": missing or empty";
        return false;
    }
    // The table lives only for this call, so a file with several sections is parsed again for each
    // of them, and the callback must copy what it wants to keep.
    CsvTable table;
    if (!table.parse(text, file, error)) return false;
    const CsvTable::Section* s = table.section(sectionName);
    if (!s) {
        error = std::string(file) + ": no section [" + sectionName + "]";
        return false;
    }
    for (const CsvTable::Row& row : s->rows) {
        RowReader r(table, *s, row, error);
        each(r);
        // Stops at the first broken row. The callback may already have stored that row, so the
        // tables are usable only when load returns true.
        if (!error.empty()) return false;
    }
    return true;
}

} // namespace

const ContentTables& ContentTables::get() {
    // A function-local static is initialised once, even when several threads arrive together; the
    // others wait until the load is done.
    static const ContentTables tables = [] {
        ContentTables t;
        std::string error;
        if (!t.load([](std::string_view n) { return tk::embeddedFile(n); }, error)) {
            tk::logError("content tables: " + error);
            std::abort();
        }
        return t;
    }();
    return tables;
}

// Starts from an empty object, so a second load replaces the content instead of appending to it.
// After a failure the tables may be partly filled.
bool ContentTables::load(const Files& files, std::string& error) {
    error.clear();
    *this = ContentTables();
    readSection(files, "dishes.csv", "", error, [&](RowReader& r) {
        Dish d{r.num("dish"), r.num("kitchenware"), r.num("unlock"), r.nums("ingredients")};
        // Keeps the dish number tied to its position, number - 1, which dish() uses as the index.
        // The first row must be 1, the next 2, with no gaps.
        if (d.number != int(dishes.size()) + 1) r.fail("dish", "dishes must be listed 1, 2, 3, ... in order");
        if (d.kitchenware < 1 || d.kitchenware > 10) r.fail("kitchenware", "outside 1..10");
        if (d.ingredients.empty()) r.fail("ingredients", "a dish needs ingredients");
        dishes.push_back(std::move(d));
    });
    // Catches a file that is in order but stops early or runs on. Testing the error first keeps an
    // earlier, more exact message from being overwritten.
    if (error.empty() && dishes.size() != kDishes)
        error = "dishes.csv: " + std::to_string(dishes.size()) + " dishes";

    readSection(files, "ingredients.csv", "", error, [&](RowReader& r) {
        int id = r.num("ingredient");
        // The same rule with an offset: the first row must be 101, the second 102, so that
        // ingredientUnlock can subtract 101 to get the index.
        if (id != kFirstIngredient + int(ingredientUnlocks.size()))
            r.fail("ingredient", "must be listed in order");
        ingredientUnlocks.push_back(r.num("unlock"));
    });
    if (error.empty() && ingredientUnlocks.size() != kIngredients) error = "ingredients.csv: wrong count";

    readSection(files, "guests.csv", "tickets", error,
                [&](RowReader& r) { guestTickets.emplace_back(r.num("type"), r.num("tickets")); });
    readSection(files, "guests.csv", "types", error,
                [&](RowReader& r) { guestTypesFrom.emplace_back(r.num("from_level"), r.num("types")); });
    readSection(files, "guests.csv", "special", error, [&](RowReader& r) {
        specialGuest = r.num("type");
        specialAbove = r.num("above_level");
    });

    // Both tables get their full size up front, so the rows of levels.csv may come in any order.
    // The seen counters record which slots were filled, since an untouched Stage looks like one
    // with zero goals.
    normalStages.assign(kNormalLevels, {});
    eventStages.assign(kEventLevels, {});
    std::vector<std::array<int, 3>> seenNormal(kNormalLevels), seenEvent(kEventLevels);
    readSection(files, "levels.csv", "", error, [&](RowReader& r) {
        std::string family = r.text("family");
        int level = r.num("level"), stage = r.num("stage");
        bool event = family == "event";
        if (!event && family != "normal") r.fail("family", "neither normal nor event: '" + family + "'");
        auto& table = event ? eventStages : normalStages;
        auto& seen = event ? seenEvent : seenNormal;
        // Must return here, because the lines below index with level and stage. Level 2 stage 3
        // goes to slot [1][2].
        if (level < 1 || level > int(table.size()) || stage < 1 || stage > 3) {
            r.fail("level", "level or stage outside the table");
            return;
        }
        // The old count is tested and then raised, so the first row for a slot passes and a second
        // one is a fault.
        if (seen[size_t(level - 1)][size_t(stage - 1)]++) r.fail("stage", "given twice");
        Stage& s = table[size_t(level - 1)][size_t(stage - 1)];
        s = {r.num("coins"), r.num("hearts"), r.num("served"), r.nums("dishes")};
        if (s.dishes.empty() || s.dishes.size() > 8) r.fail("dishes", "needs 1 to 8 dishes");
        for (int d : s.dishes)
            if (d < 1 || d > kDishes) r.fail("dishes", "no dish " + std::to_string(d));
    });
    // With duplicates already refused, a zero counter means a gap. Only the first gap is reported.
    for (auto* seen : {&seenNormal, &seenEvent})
        for (size_t l = 0; error.empty() && l < seen->size(); ++l)
            for (int s = 0; s < 3; ++s)
                if ((*seen)[l][size_t(s)] == 0 && error.empty())
                    error = "levels.csv: " + std::string(seen == &seenEvent ? "event" : "normal") +
                            " level " + std::to_string(l + 1) + " stage " + std::to_string(s + 1) +
                            " is missing";

    readSection(files, "achievements.csv", "", error, [&](RowReader& r) {
        AchievementRow a;
        a.tag = r.num("tag");
        std::string mode = r.text("mode");
        if (mode != "add" && mode != "replace") r.fail("mode", "neither add nor replace: '" + mode + "'");
        a.replace = mode == "replace";
        a.thresholds = r.fixed<6>("thresholds");
        a.cash = r.fixed<6>("cash");
        a.coins = r.fixed<6>("coins");
        a.icon = r.num("icon");
        achievements.push_back(a);
    });

    readSection(files, "encyclopedia.csv", "", error, [&](RowReader& r) {
        EncyclopediaRow e;
        e.group = r.num("group");
        e.id = r.num("id");
        e.available = r.num("available") != 0;
        // The values are read only for available entries, so the others may leave the field blank
        // and keep six zeros.
        if (e.available) e.values = r.fixed<6>("values");
        encyclopedia.push_back(e);
    });
    readSection(files, "capsules.csv", "", error, [&](RowReader& r) {
        CapsuleRow c{r.num("group"), r.num("id"), r.num("pool"), r.num("grade"), r.num("series")};
        if (c.pool < 1 || c.pool > 4) r.fail("pool", "outside 1..4");
        capsules.push_back(c);
    });

    readSection(files, "upgrades.csv", "kitchenware", error, [&](RowReader& r) {
        KitchenwareRow k;
        k.item = r.num("item");
        std::string against = r.text("against");
        if (against != "normal" && against != "event") r.fail("against", "neither normal nor event");
        k.againstEvent = against == "event";
        k.needed = r.fixed<4>("needed");
        k.cash = r.fixed<4>("cash");
        k.coins = r.fixed<4>("coins");
        kitchenware.push_back(k);
    });
    size_t cookLevels = 0;
    readSection(files, "upgrades.csv", "cooktime", error, [&](RowReader& r) {
        int level = r.num("level");
        if (level < 1 || level > 5) {
            r.fail("level", "outside 1..5");
            return;
        }
        cookTime[size_t(level - 1)] = r.real("seconds");
        ++cookLevels;
    });
    if (error.empty() && cookLevels != cookTime.size()) error = "upgrades.csv: [cooktime] needs levels 1..5";
    readSection(files, "upgrades.csv", "facilities", error, [&](RowReader& r) {
        FacilityRow f{r.num("item"),    r.num("start"), r.nums("effects"),
                      r.nums("needed"), r.nums("cash"), r.nums("coins")};
        // Starting from level 0, every effect is a step to buy; otherwise the first effect comes
        // without one. Four effects need four prices with start 0 and three with start 1. An empty
        // list with a nonzero start wraps to a huge count that no list matches, so the row is
        // refused.
        size_t steps = f.effects.size() - size_t(f.start == 0 ? 0 : 1);
        if (f.needed.size() != steps || f.cash.size() != steps || f.coins.size() != steps)
            r.fail("needed", "needs one value per step from the start level to the highest");
        facilities.push_back(std::move(f));
    });
    readSection(files, "upgrades.csv", "drinks", error, [&](RowReader& r) {
        // Drinks have no grade column; each gets grade 1 so that it fits the record shared with
        // snacks.
        drinks.push_back({r.num("drink"), 1, r.num("value"), r.num("needed"), r.num("cash"), r.num("coins")});
    });
    readSection(files, "upgrades.csv", "snacks", error, [&](RowReader& r) {
        snacks.push_back(
            {r.num("snack"), r.num("grade"), r.num("value"), r.num("needed"), r.num("cash"), r.num("coins")});
    });
    return error.empty();
}

// The pointer refers into the vector and stays valid until the tables are loaded again.
const ContentTables::Dish* ContentTables::dish(int number) const {
    if (number < 1 || number > int(dishes.size())) return nullptr;
    return &dishes[size_t(number - 1)];
}

int ContentTables::ingredientUnlock(int id) const {
    int i = id - kFirstIngredient;
    return i >= 0 && i < int(ingredientUnlocks.size()) ? ingredientUnlocks[size_t(i)] : 0;
}

// Any mode other than 0 or 1 gives null, as does a level or stage outside the table, so callers
// must test the result.
const ContentTables::Stage* ContentTables::stage(int mode, int level, int stage) const {
    const auto* table = mode == 0 ? &normalStages : mode == 1 ? &eventStages : nullptr;
    if (!table || level < 1 || level > int(table->size()) || stage < 1 || stage > 3) return nullptr;
    return &(*table)[size_t(level - 1)][size_t(stage - 1)];
}

// The last row whose first level is reached wins, so the rows must be sorted by rising level; load
// does not check this. With rows (1, 2) and (5, 3), level 6 gives 3. A level below every row gives
// 0.
int ContentTables::guestTypesAt(int level) const {
    int types = 0;
    for (auto [from, n] : guestTypesFrom)
        if (level >= from) types = n;
    return types;
}
