/*
 * Turns the compiled-in CSV text into a table of map positions in which level n sits at index n -
 * 1. The first lookup parses it and later ones share the same constant table. Lookups by level are
 * clamped, so the index stays in bounds.
 */
#include "map/LevelPositions.h"

#include "data/CsvTable.h"
#include "engine/base/Embedded.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

constexpr const char* kFile = "level_positions.csv";

// The whole field must be the number: "12a", "+5", an empty field or a value beyond int gives
// false.
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

} // namespace

bool LevelPositions::parse(std::string_view text, std::vector<tk::Vec2>& out, std::string& error) {
    out.clear();
    error.clear();
    CsvTable table;
    if (!table.parse(text, kFile, error)) return false;
    const CsvTable::Section* s = table.section("");
    int cl = s ? s->column("level") : -1, cx = s ? s->column("x") : -1, cy = s ? s->column("y") : -1;
    if (cl < 0 || cx < 0 || cy < 0) {
        error = std::string(kFile) + ": needs the columns level, x and y";
        return false;
    }
    for (const auto& row : s->rows) {
        auto where = std::string(kFile) + ":" + std::to_string(row.line) + ": ";
        int level = 0, x = 0, y = 0;
        if (!toInt(row.fields[size_t(cl)], level) || !toInt(row.fields[size_t(cx)], x) ||
            !toInt(row.fields[size_t(cy)], y)) {
            error = where + "level, x and y must be whole numbers";
            return false;
        }
        // Each row must carry the next level: after two accepted rows only 3 passes, which catches
        // gaps, repeats and swaps in one test. Rows accepted before an error stay in out.
        if (level != int(out.size()) + 1) {
            error = where + "level " + std::to_string(level) + " where " + std::to_string(out.size() + 1) +
                    " belongs";
            return false;
        }
        out.push_back(tk::Vec2(float(x), float(y)));
    }
    if (int(out.size()) != kCount) {
        error = std::string(kFile) + ": " + std::to_string(out.size()) + " levels, needs " +
                std::to_string(kCount);
        return false;
    }
    return true;
}

const std::vector<tk::Vec2>& LevelPositions::get() {
    static const std::vector<tk::Vec2> table = [] {
        std::vector<tk::Vec2> t;
        std::string error;
        if (!parse(tk::embeddedFile(kFile), t, error)) {
            tk::logError("level positions: " + error);
            std::abort();
        }
        return t;
    }();
    return table;
}

tk::Vec2 LevelPositions::at(int level) {
    // Level 0 gives the first entry, 500 the last.
    return get()[size_t(std::clamp(level, 1, kCount) - 1)];
}
