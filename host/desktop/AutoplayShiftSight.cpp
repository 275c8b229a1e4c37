/*
 * Builds one AutoplayShiftSight from a flat view of the scene's nodes. read walks the items once
 * and sorts each by class name, image or text, and the first branch that matches takes it, so the
 * bin button is caught before the general menu item case. Guests and stations are searched further
 * below their own node by readGuest and readStation, which append to the same result. Nothing is
 * kept between calls, so a sight holds just what the view showed at that moment.
 */
#include "AutoplayShiftSight.h"
#include "AutoplayView.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Item = AutoplayView::Item;

tk::Vec2 centre(const NodeRecord& r) {
    return {r.box.getMidX(), r.box.getMidY()};
}

// The whole text has to be a number: from_chars stops at the first other character, so "12a" gives
// the fallback, as does empty text.
int parseInt(const std::string& s, int fallback) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

// The first number of the first image under within that starts with prefix, with its item.
int imageNumber(const AutoplayView& v, int within, const char* prefix, int* where = nullptr) {
    // Returns on the first match. When nothing matches, the result is 0 and where is left
    // untouched, which is why readGuest starts its indexes at -1.
    for (int i : v.findAll([&](const Item& it) { return !numbersInImage(it.record.image, prefix).empty(); },
                           within)) {
        if (where) *where = i;
        return numbersInImage(v[i].record.image, prefix)[0];
    }
    return 0;
}

float distance(tk::Vec2 a, tk::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void readGuest(const AutoplayView& v, int guest, AutoplayShiftSight& out) {
    auto boxes = v.findAll(
        [](const Item& it) {
            return it.drawn() &&
                   (it.record.image == "xuyaokuang.png" || it.record.image == "xuyaokuang_0.png");
        },
        guest);
    if (boxes.empty()) return; // arriving or leaving: nothing to serve
    int box = boxes.front();
    AutoplayShiftSight::Guest g;
    g.seat = v[guest].record.tag;
    g.tap = centre(v[box].record);
    int mainAt = -1, secondAt = -1;
    g.dish = imageNumber(v, box, "finish_", &mainAt);
    g.second = imageNumber(v, box, "finish2_", &secondAt);
    int hearts = 0;
    // A heart faded below 128 of 255 opacity counts as lost even though its node is still there.
    for (int i : v.findAll([](const Item& it) { return it.record.image == "gs_rw_x.png"; }, box))
        if (v[i].drawn() && v[i].record.opacity >= 128) ++hearts;
    g.hearts = hearts;
    // A tick is shown over a delivered want; in a two-want box it is tagged with the want id + 1000.
    for (int t :
         v.findAll([](const Item& it) { return it.record.image == "gs_tick.png" && it.drawn(); }, box)) {
        int tag = v[t].record.tag;
        if (g.dish && tag == g.dish + 1000) {
            g.mainDone = true;
        } else if (g.second && tag == g.second + 1000) {
            g.secondDone = true;
        } else if (!g.second || secondAt < 0) {
            g.mainDone = true;
        } else {
            // With two wants and no matching tag, the tick belongs to the nearer picture. A tie
            // goes to the main want, and a main want without a picture gets the largest distance
            // so the second one wins.
            tk::Vec2 p = centre(v[t].record);
            float toMain =
                mainAt >= 0 ? distance(p, centre(v[mainAt].record)) : std::numeric_limits<float>::max();
            float toSecond = distance(p, centre(v[secondAt].record));
            (toMain <= toSecond ? g.mainDone : g.secondDone) = true;
        }
    }
    // A want that does not exist counts as delivered, so both flags together mean the guest needs
    // nothing more.
    if (!g.second) g.secondDone = true;
    out.guests.push_back(g);
}

void readStation(const AutoplayView& v, int station, AutoplayShiftSight& out) {
    auto buttons = v.findAll([](const Item& it) { return AutoplayView::isMenuItem(it.record); }, station);
    if (buttons.empty()) return;
    int button = buttons.front();
    const NodeRecord& b = v[button].record;
    AutoplayShiftSight::Station s;
    s.tap = centre(b);
    s.enabled = b.enabled.value_or(true) && b.visible;
    s.selected = b.selected.value_or(false);
    s.id = b.tag;
    // A tag below 101 fits none of the id ranges used below, so the id is read from the button's
    // picture instead. If that fails too, the id stays 0 and the station is dropped.
    if (s.id < 101) {
        s.id = imageNumber(v, button, "food_");
        if (!s.id) s.id = imageNumber(v, button, "finish2_");
    }
    s.stock = 0;
    for (int l : v.findAll([](const Item& it) { return it.record.font == "bmFont/gs_num1.fnt"; }, station))
        s.stock = parseInt(v[l].record.text, 0);
    if (s.id >= 101 && s.id <= 160)
        out.ingredients.push_back(s);
    else if (s.id >= 2001 && s.id < 2500)
        out.drinks.push_back(s);
    else if (s.id >= 2501 && s.id < 3000)
        out.snacks.push_back(s);
}

} // namespace

AutoplayShiftSight AutoplayShiftSight::read(const AutoplayView& v) {
    AutoplayShiftSight out;
    out.tutorial = v.hasClass("NewGuideLayer");
    for (int i = 0; i < v.size(); ++i) {
        const NodeRecord& r = v[i].record;
        if (r.className == "Guest" && r.visible) {
            readGuest(v, i, out);
        } else if (r.className == "FoodIngredients") {
            readStation(v, i, out);
        } else if (r.className == "BubbleFood") {
            if (int id = imageNumber(v, i, "food_")) out.tray.push_back(id);
        } else if (r.className == "FinishFood") {
            // Kept in a local first, so a node without a dish picture does not wipe a dish already
            // found.
            int dish = imageNumber(v, i, "finish_");
            if (dish) out.passDish = dish;
        } else if (r.className == "Harvest") {
            // the hidden drop marker stays until the coins are collected; the button outlives it
            auto buttons = v.findAll([](const Item& it) { return AutoplayView::isMenuItem(it.record); }, i);
            auto marker = v.findAll(
                [](const Item& it) {
                    return it.record.image == "hei.png" && !AutoplayView::isMenuItem(it.record);
                },
                i);
            if (!buttons.empty() && !marker.empty() && v[buttons.front()].record.visible)
                out.piles.push_back(centre(v[buttons.front()].record));
        } else if (r.image == "csClock_b.png" && v[i].drawn()) {
            out.cooking = true;
        } else if (r.image == "deleBtn.png" && r.visible && v.ancestorOfClass(i, "GameScene") >= 0) {
            // the bin is a menu item itself or the image of one
            out.binShown = true;
            out.bin = centre(r);
        } else if (AutoplayView::isMenuItem(r) && r.visible) {
            auto kw = numbersInImage(r.image, "gs_kw_");
            if (!kw.empty()) {
                // A tag from 5001 to 5010 is the id itself. Otherwise the picture's number is
                // used, with 5000 added to small ones: 3 becomes 5003, while 5001 stays as it is.
                int id = r.tag >= 5001 && r.tag <= 5010 ? r.tag : kw[0] <= 10 ? 5000 + kw[0] : kw[0];
                out.kitchenware.push_back({id, centre(r)});
            }
        } else if (r.text.size() == 5 && r.text[2] == ':' && v.ancestorOfClass(i, "GameScene") >= 0 &&
                   out.secondsLeft < 0) {
            // "02:30" gives 2 * 60 + 30 = 150 seconds. Parts that are not numbers become -1 and
            // are refused, and once a clock has been read, later texts of the same shape are
            // ignored.
            int m = parseInt(r.text.substr(0, 2), -1), s = parseInt(r.text.substr(3), -1);
            if (m >= 0 && s >= 0) out.secondsLeft = m * 60 + s;
        }
    }
    return out;
}
