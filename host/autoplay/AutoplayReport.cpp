/*
 * Collects the figures of one shift from two sources and writes them as a JSON object. readState()
 * takes level, money and goals from the state dump, and readEndScreen() takes results by matching
 * pictures and the positions of texts on the closing layer. A figure that isn't found mostly keeps
 * its earlier value, so the two can fill the same report one after the other before json() is
 * called.
 */
#include "AutoplayReport.h"
#include "AutoplayView.h"
#include "engine/base/JsonParse.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Accepts any JSON number and cuts off its fraction, so 12.7 gives 12. A missing key or another
// type leaves out unchanged.
bool readInt(const rapidjson::Value& obj, const char* key, int& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return false;
    out = static_cast<int>(it->value.GetDouble());
    return true;
}

// The whole rest of s must be a number: "x12" from 1 gives 12, while "12/3" from 0 fails. On
// failure out may still have been overwritten.
bool digits(const std::string& s, size_t from, int& out) {
    if (s.size() <= from) return false;
    auto [p, ec] = std::from_chars(s.data() + from, s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

bool AutoplayReport::readState(const std::string& stateJson) {
    rapidjson::Document d;
    std::string error;
    if (!tk::parseJson(d, stateJson, error) || !d.IsObject()) return false;
    // Only level and stage decide the result; the other keys are optional and keep their old
    // values when absent.
    bool ok = readInt(d, "level", level) && readInt(d, "stage", stage);
    readInt(d, "gameMode", mode);
    readInt(d, "shiftMoney", coins);
    readInt(d, "targetMoney", coinGoal);
    readInt(d, "targetHearts", heartsGoal);
    readInt(d, "targetServed", servedGoal);
    return ok;
}

bool AutoplayReport::readEndScreen(const AutoplayView& v) {
    int layer = v.findClass(AutoplayClass::ClosingLayer);
    if (layer < 0) return false;
    // lit stars are "public_star_N.png" over the "public_star_b_N.png" slots, one per earned star; star
    // icons elsewhere (the reward card's three small ones) are not earned stars
    std::vector<int> slots = v.findAll(
        [](const AutoplayView::Item& it) { return !numbersInImage(it.image, "public_star_b_").empty(); },
        layer);
    stars = 0;
    for (int i : v.findAll(
             [](const AutoplayView::Item& it) { return !numbersInImage(it.image, "public_star_").empty(); },
             layer)) {
        const AutoplayView::Item& star = v[i];
        // A star counts once, and only if it lies within one unit of some slot in both directions.
        stars += std::any_of(slots.begin(), slots.end(), [&](int s) {
            const AutoplayView::Item& slot = v[s];
            return std::fabs(slot.x - star.x) < 1 && std::fabs(slot.y - star.y) < 1;
        });
    }
    // the hearts panel shows "xN" above the reward row; served and lost are plain numbers side by side
    std::vector<std::pair<float, int>> counts;
    for (int i : v.findAll([](const AutoplayView::Item& it) { return !it.text.empty(); }, layer)) {
        const AutoplayView::Item& r = v[i];
        int n = 0;
        if (r.text[0] == 'x' && digits(r.text, 1, n) && r.y > 550 && r.y < 700)
            hearts = n;
        else if (digits(r.text, 0, n) && r.y > 430 && r.y < 490)
            counts.emplace_back(r.x, n);
    }
    // Sorting by x puts the left number first: (420, 2) and (200, 14) give served 14 and lost 2.
    // With fewer than two numbers both fields stay as they were.
    std::sort(counts.begin(), counts.end());
    if (counts.size() >= 2) {
        served = counts[0].second;
        lost = counts[1].second;
    }
    // True says only that the closing layer exists, not that every figure was found on it.
    return true;
}

std::string AutoplayReport::json() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    auto num = [&](const char* k, int v) {
        w.Key(k);
        w.Int(v);
    };
    num("level", level);
    num("stage", stage);
    w.Key("mode");
    w.String(mode == 1 ? "event" : "normal");
    num("coins", coins);
    num("coinGoal", coinGoal);
    num("stars", stars);
    num("hearts", hearts);
    num("heartsGoal", heartsGoal);
    num("served", served);
    num("servedGoal", servedGoal);
    num("lost", lost);
    w.Key("skill");
    w.String(skill.c_str());
    // The key is left out altogether when there is no reason.
    if (!reason.empty()) {
        w.Key("reason");
        w.String(reason.c_str());
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}
