/*
 * Writes the player's state as one indented JSON object: plain values first, then star tables, id
 * lists and record lists, and last the sound settings and the save path. Small helpers each add a
 * key and its value to a shared writer, and dumpGameState calls them in a fixed order, so equal
 * states give equal text. It assigns nothing in the game or sound data. Every array or object that
 * is started must also be ended, or the nesting of all that follows is wrong.
 */
#include "app/StateDump.h"

#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "framework/SoundData.h"

#include <array>
#include <cstdint>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <vector>

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The overload is picked by the argument's type. A plain int converts equally well to int64_t,
// bool and float and would not compile as ambiguous, which is why callers write int64_t(...). A
// string literal would pick the bool overload, so text has to arrive as a std::string.
void field(Writer& w, const char* name, int64_t v) {
    w.Key(name);
    w.Int64(v);
}
void field(Writer& w, const char* name, bool v) {
    w.Key(name);
    w.Bool(v);
}
// Rounds half away from zero: the integer cast cuts off the fraction, so 0.5 is first added in the
// direction of the sign. 1.236 becomes 123.6, then 124.1, is cut to 124 and written as 1.24;
// -1.236 ends as -1.24. The value must be finite and, times 100, fit in an int64_t, since the cast
// is undefined otherwise.
void field(Writer& w, const char* name, float v) {
    w.Key(name);
    // Two decimals keep dumps stable across platforms.
    w.Double(static_cast<double>(static_cast<int64_t>(v * 100.0f + (v >= 0 ? 0.5f : -0.5f))) / 100.0);
}
// The length is passed along, so text with a zero byte inside is written whole instead of ending
// there.
void field(Writer& w, const char* name, const std::string& v) {
    w.Key(name);
    w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
}
// A level has no key of its own; its position in the outer array identifies it. Two levels {1, 0,
// 1} and {0, 0, 0} come out as [[1, 0, 1], [0, 0, 0]].
void stars(Writer& w, const char* name, const std::vector<std::array<int, 3>>& v) {
    w.Key(name);
    w.StartArray();
    for (const auto& level : v) {
        w.StartArray();
        for (int s : level) w.Int(s);
        w.EndArray();
    }
    w.EndArray();
}

// A null name: an element of the enclosing array.
void ints(Writer& w, const char* name, const std::vector<int>& v) {
    if (name) w.Key(name);
    w.StartArray();
    for (int i : v) w.Int(i);
    w.EndArray();
}
// Records by their numbers only; names and texts are the language file's and stay out of the dump.
template <class T, class F> void records(Writer& w, const char* name, const std::vector<T>& v, F&& each) {
    if (name) w.Key(name);
    w.StartArray();
    for (const T& r : v) {
        w.StartObject();
        each(r);
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

std::string dumpGameState() {
    const GameData& g = *GameData::getInstance();
    rapidjson::StringBuffer buf;
    // The writer keeps a reference to the buffer, so the buffer is declared first and outlives it.
    Writer w(buf);
    w.SetIndent(' ', 2);
    w.StartObject();
    field(w, "money", int64_t(g.money));
    field(w, "cash", int64_t(g.cash));
    field(w, "infiniteLeft", int64_t(g.infiniteLeft));
    field(w, "powerTimer", int64_t(g.powerTimer));
    field(w, "rouletteCount", int64_t(g.rouletteCount));
    field(w, "phoneMax", int64_t(g.phoneMax));
    field(w, "phoneUsed", int64_t(g.phoneUsed));
    field(w, "level", int64_t(g.level));
    field(w, "levelMax", int64_t(g.levelMax));
    field(w, "stageCount", int64_t(g.stageCount));
    field(w, "hdLevelMax", int64_t(g.hdLevelMax));
    field(w, "hdStageCount", int64_t(g.hdStageCount));
    field(w, "mapLimit", int64_t(g.mapLimit));
    field(w, "stage", int64_t(g.stage));
    field(w, "shiftMoney", int64_t(g.shiftMoney));
    field(w, "targetMoney", int64_t(g.targetMoney));
    field(w, "targetHearts", int64_t(g.targetHearts));
    field(w, "targetServed", int64_t(g.targetServed));
    field(w, "power", int64_t(g.power));
    field(w, "powerMax", int64_t(g.powerMax));
    field(w, "starTotal", int64_t(g.starTotal));
    field(w, "starsSpent", int64_t(g.starsSpent));
    field(w, "achievementStars", int64_t(g.achievementStars));
    field(w, "powerTimerMin", int64_t(g.powerTimerMin));
    field(w, "powerTimerSec", int64_t(g.powerTimerSec));
    field(w, "infiniteMin", int64_t(g.infiniteMin));
    field(w, "infiniteSec", int64_t(g.infiniteSec));
    field(w, "phoneLevel", int64_t(g.phoneLevel));
    field(w, "rouletteMissStreak", int64_t(g.rouletteMissStreak));
    // Left without a cast so that the float overload rounds them to two decimals; int64_t would
    // drop the fraction.
    field(w, "guestInterval", g.guestInterval);
    field(w, "guestWait", g.guestWait);
    field(w, "topInset", g.topInset);
    field(w, "infinitePower", g.infinitePower);
    field(w, "shiftMoneyDirty", g.shiftMoneyDirty);
    field(w, "guideClip", g.guideClip);
    field(w, "guideCook", g.guideCook);
    field(w, "dataLoaded", g.dataLoaded);
    field(w, "videoRewardPending", g.videoRewardPending);
    field(w, "language", int64_t(g.language));
    field(w, "pendingTip", int64_t(g.pendingTip));
    field(w, "signInDot", g.signInDot);
    field(w, "returnLayer", int64_t(g.returnLayer));
    field(w, "gameMode", int64_t(g.gameMode));
    stars(w, "starVec", g.starVec);
    stars(w, "starBestVec", g.starBestVec);
    stars(w, "starAwardVec", g.starAwardVec);
    stars(w, "hdStarVec", g.hdStarVec);
    stars(w, "hdStarBestVec", g.hdStarBestVec);
    stars(w, "hdStarAwardVec", g.hdStarAwardVec);
    ints(w, "needFoodVec", g.needFoodVec);
    ints(w, "needOtherVec", g.needOtherVec);
    ints(w, "cookMenuVec", g.cookMenuVec);
    records(w, "foodBtnVec", g.foodBtnVec, [&](const Food& f) {
        field(w, "id", int64_t(f.id));
        field(w, "slot", int64_t(f.slot));
        field(w, "level", int64_t(f.level));
    });
    records(w, "levelFoodVec", g.levelFoodVec, [&](const FinishModel& f) {
        field(w, "dishId", int64_t(f.dishId));
        field(w, "kitchenware", int64_t(f.kitchenware));
        field(w, "available", f.available);
        field(w, "isNew", f.isNew);
        field(w, "introState", int64_t(f.introState));
    });
    w.Key("upgradeVec");
    w.StartArray();
    // One inner array per family, written without a key because it sits directly in the outer
    // array. An empty family still gets its [], so the positions of later families do not shift.
    for (const auto& family : g.upgradeVec)
        records(w, nullptr, family, [&](const UpgradeKitchen& u) {
            field(w, "id", int64_t(u.id));
            field(w, "level", int64_t(u.level));
            field(w, "state", int64_t(u.state));
            field(w, "inUse", u.inUse);
        });
    w.EndArray();
    w.Key("finishVec");
    w.StartArray();
    for (const auto& recipe : g.finishVec) ints(w, nullptr, recipe);
    w.EndArray();
    records(w, "foodMenuVec", g.foodMenuVec, [&](const FoodMenu& f) {
        field(w, "id", int64_t(f.id));
        field(w, "state", int64_t(f.state));
    });
    w.Key("upFoodVec");
    w.StartArray();
    for (const auto& f : g.upFoodVec) {
        w.StartObject();
        field(w, "id", int64_t(f.id));
        field(w, "level", int64_t(f.level));
        field(w, "state", int64_t(f.state));
        w.EndObject();
    }
    w.EndArray();
    w.Key("bkVec");
    w.StartArray();
    // Same shape as the families above, but with the groups opened by hand: the array position is
    // the group, and each object inside is one entry.
    for (const auto& group : g.bkVec) {
        w.StartArray();
        for (const auto& b : group) {
            w.StartObject();
            field(w, "id", int64_t(b.id));
            field(w, "collected", b.collected);
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("ndGroupVec");
    w.StartArray();
    for (const auto& group : g.ndGroupVec) {
        w.StartArray();
        for (const auto& n : group) {
            w.StartObject();
            field(w, "id", int64_t(n.id));
            field(w, "owned", int64_t(n.owned));
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndArray();
    // Reduces a pool to its ids so that ints can write it. Order and duplicates are kept, so a
    // change in the pool's order shows up in the dump.
    auto ids = [](const std::vector<NdModel>& pool) {
        std::vector<int> out;
        for (const NdModel& n : pool) out.push_back(n.id);
        return out;
    };
    ints(w, "ndPoolA", ids(g.ndPoolA));
    ints(w, "ndPoolB", ids(g.ndPoolB));
    const SoundData& sound = *SoundData::getInstance();
    field(w, "musicOn", sound.musicOn);
    field(w, "soundOn", sound.soundOn);
    field(w, "currentMusic", sound.currentMusic);
    field(w, "savePath", dynamicPath);
    // The JSON is complete only once this outermost object is closed.
    w.EndObject();
    // GetString points into the local buffer; the conversion to the returned std::string copies
    // the text before the buffer is destroyed.
    return buf.GetString();
}
