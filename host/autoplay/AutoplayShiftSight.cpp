/*
 * Reads the node view into plain facts about the shift and the phone screen, so that decisions
 * need not know pictures, tags or fonts. AutoplayShiftSight::read() goes through the view once and
 * hands guests and stations to helpers that search only below their own node.
 * AutoplayPhoneSight::read() first collects ticks, prices and cells separately and then matches
 * them by distance. It reuses readStation() and readShiftCoins(), so a change to either affects
 * both screens.
 */
#include "AutoplayShiftSight.h"
#include "AutoplayView.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

using Item = AutoplayView::Item;
using namespace std::string_view_literals;

// The whole text must be a number: "12" gives 12, while "12a" and an empty text give the fallback.
int parseInt(std::string_view s, int fallback) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

// The first number of the first image under within that starts with prefix, with its item.
int imageNumber(const AutoplayView& v, int within, std::string_view prefix, int* where = nullptr) {
    // The test stores the number as a side effect, so the search reads the name only once. A
    // result of 0 means nothing was found, and where is then left untouched.
    int number = 0;
    int i = v.findFirst(
        [&](const Item& it) {
            std::optional<int> n = firstNumberInImage(it.image, prefix);
            if (n) number = *n;
            return n.has_value();
        },
        within);
    if (i >= 0 && where) *where = i;
    return i >= 0 ? number : 0;
}

float distance(tk::Vec2 a, tk::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// All details are searched below the order box, so nothing from another guest can be mixed in.
void readGuest(const AutoplayView& v, int guest, AutoplayShiftSight& out) {
    int box = v.findFirst(
        [](const Item& it) {
            return it.drawn() && (it.image == "xuyaokuang.png"sv || it.image == "xuyaokuang_0.png"sv);
        },
        guest);
    if (box < 0) return; // arriving or leaving: nothing to serve
    AutoplayShiftSight::Guest g;
    g.seat = v[guest].tag;
    g.tap = v[box].centre();
    int mainAt = -1, secondAt = -1;
    g.dish = imageNumber(v, box, "finish_", &mainAt);
    g.second = imageNumber(v, box, "finish2_", &secondAt);
    int hearts = 0;
    // A heart that has faded below half opacity is no longer counted.
    v.forEach([](const Item& it) { return it.image == "gs_rw_x.png"sv && it.drawn() && it.opacity >= 128; },
              [&](int) { ++hearts; }, box);
    g.hearts = hearts;
    // A tick is shown over a delivered want; in a two-want box it is tagged with the want id + 1000.
    v.forEach([](const Item& it) { return it.image == "gs_tick.png"sv && it.drawn(); },
              [&](int t) {
                  // The tag decides when it fits: for dish 1004 it is 2004, for snack 2501 it is
                  // 3501. Otherwise a box with a single want can only mean the dish.
                  int tag = v[t].tag;
                  if (g.dish && tag == g.dish + 1000) {
                      g.mainDone = true;
                  } else if (g.second && tag == g.second + 1000) {
                      g.secondDone = true;
                  } else if (!g.second || secondAt < 0) {
                      g.mainDone = true;
                  } else {
                      // With two wants and no telling tag, the nearer picture gets the tick, and a
                      // tie goes to the dish. If the dish's picture wasn't found its distance is
                      // the largest float, so the second want gets it.
                      tk::Vec2 p = v[t].centre();
                      float toMain =
                          mainAt >= 0 ? distance(p, v[mainAt].centre()) : std::numeric_limits<float>::max();
                      float toSecond = distance(p, v[secondAt].centre());
                      (toMain <= toSecond ? g.mainDone : g.secondDone) = true;
                  }
              },
              box);
    // A want that doesn't exist counts as done, so no one waits for it.
    if (!g.second) g.secondDone = true;
    out.guests.push_back(g);
}

bool isTelephone(const AutoplayView& v, int item) {
    if (v[item].tag == 201 && v.ancestorOfClass(item, AutoplayClass::GameScene) >= 0) return true;
    return firstNumberInImage(v[item].image, "gs_dh_310").has_value();
}

// The number may be on the button's own picture or on one nested in it; 0 means neither, which the
// caller raises to 1.
int telephoneLevel(const AutoplayView& v, int item) {
    if (std::optional<int> own = firstNumberInImage(v[item].image, "gs_dh_310")) return *own;
    return imageNumber(v, item, "gs_dh_310");
}

void readStation(const AutoplayView& v, int station, AutoplayShiftSight& out) {
    int button = v.findFirst([](const Item& it) { return it.isMenuItem(); }, station);
    if (button < 0) return;
    const AutoplayView::Item& b = v[button];
    AutoplayShiftSight::Station s;
    s.tap = b.centre();
    // An unknown enabled state counts as enabled, but a hidden button never does.
    s.enabled = b.enabled.value_or(true) && b.visible;
    s.selected = b.selected.value_or(false);
    s.id = b.tag;
    // Tags below 101 aren't station ids, so the id then comes from the picture: first an
    // ingredient's, then a drink's or snack's.
    if (s.id < 101) {
        s.id = imageNumber(v, button, "food_");
        if (!s.id) s.id = imageNumber(v, button, "finish2_");
    }
    // The progress bar is the sign of a delivery under way. The station is then shut whatever its
    // button says, and busyLines() counts it.
    s.restocking = v.findFirst([](const Item& it) { return it.image == "short_progress_bar_buttom.png"sv; },
                               station) >= 0;
    if (s.restocking) s.enabled = false;
    s.stock = 0;
    v.forEach([](const Item& it) { return it.font == "bmFont/gs_num1.fnt"sv; },
              [&](int l) { s.stock = parseInt(v[l].text, 0); }, station);
    // The id alone picks the list, and a station outside the three ranges is dropped. An id that
    // couldn't be read is 0 and ends here too.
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
    out.tutorial = v.hasClass(AutoplayClass::NewGuideLayer);
    // Each node takes the first branch that fits, so the telephone must be tested before the
    // general menu item branch below it.
    for (int i = 0; i < v.size(); ++i) {
        const AutoplayView::Item& r = v[i];
        if (r.is(AutoplayClass::Guest) && r.visible) {
            readGuest(v, i, out);
        } else if (r.is(AutoplayClass::FoodIngredients) &&
                   v.ancestorOfClass(i, AutoplayClass::PhoneLayer) < 0) {
            readStation(v, i, out);
        } else if (r.is(AutoplayClass::BubbleFood)) {
            // Each bubble adds one entry, so an ingredient taken twice is in the tray twice, as
            // the recipes expect.
            if (int id = imageNumber(v, i, "food_")) out.tray.push_back(id);
        } else if (r.is(AutoplayClass::FinishFood)) {
            int dish = imageNumber(v, i, "finish_");
            if (dish) out.passDish = dish;
        } else if (r.is(AutoplayClass::Harvest)) {
            // the pile's own drop marker stays until the coins are collected, and collecting turns the
            // button off; the button's picture is a "hei.png" too, so only a direct child is the marker
            int button = v.findFirst([](const Item& it) { return it.isMenuItem(); }, i);
            int marker = v.findFirst(
                [&](const Item& it) { return it.parent == i && it.image == "hei.png"sv && !it.isMenuItem(); },
                i);
            if (button >= 0 && marker >= 0) {
                const AutoplayView::Item& b = v[button];
                if (b.visible && b.enabled.value_or(true)) out.piles.push_back(b.centre());
            }
        } else if (r.image == "csClock_b.png"sv && r.drawn()) {
            out.cooking = true;
        } else if (r.image == "deleBtn.png"sv && r.visible &&
                   v.ancestorOfClass(i, AutoplayClass::GameScene) >= 0) {
            // the bin is a menu item itself or the image of one
            out.binShown = true;
            out.bin = r.centre();
        } else if (r.isMenuItem() && r.visible && isTelephone(v, i)) {
            out.phone.shown = r.enabled.value_or(true) && v.menusEnabled(i);
            out.phone.tap = r.centre();
            // The telephone's level is its number of lines, held between 1 and 4 even when no
            // number was found.
            out.phone.lines = std::clamp(telephoneLevel(v, i), 1, 4);
        } else if (r.isMenuItem() && r.visible) {
            if (std::optional<int> kw = firstNumberInImage(r.image, "gs_kw_")) {
                // A tag in the kitchenware range wins. Failing that, a picture number up to 10 is
                // shifted, so 3 becomes 5003, and a larger one is used as it is.
                int id = r.tag >= 5001 && r.tag <= 5010 ? r.tag : *kw <= 10 ? 5000 + *kw : *kw;
                out.kitchenware.push_back({id, r.centre()});
            }
        } else if (r.text.size() == 5 && r.text[2] == ':' &&
                   v.ancestorOfClass(i, AutoplayClass::GameScene) >= 0 && out.secondsLeft < 0) {
            // A clock text such as "01:25" gives 85 seconds. Text of the same shape without
            // numbers leaves -1, so a later one can still be taken; after the first good reading
            // the rest are ignored.
            int m = parseInt(std::string_view(r.text).substr(0, 2), -1),
                s = parseInt(std::string_view(r.text).substr(3), -1);
            if (m >= 0 && s >= 0) out.secondsLeft = m * 60 + s;
        }
    }
    out.coins = readShiftCoins(v);
    return out;
}

int AutoplayShiftSight::busyLines() const {
    int n = 0;
    for (const auto* list : {&ingredients, &drinks, &snacks})
        for (const Station& s : *list) n += s.restocking ? 1 : 0;
    return n;
}

// Returns -1 when the icon or a readable counter is missing, which callers must keep apart from
// having 0 coins.
int readShiftCoins(const AutoplayView& v) {
    int icon = v.topmostImage("gs_jb_logo.png");
    if (icon < 0) return -1;
    const tk::Rect& ib = v[icon].box;
    // the counter stands right-aligned just left of the icon, on its line
    int best = -1;
    float bestRight = -std::numeric_limits<float>::max();
    v.forEach([](const Item& it) { return it.font == "bmFont/gs_num4.fnt"sv && it.drawn(); },
              [&](int i) {
                  const AutoplayView::Item& r = v[i];
                  if (parseInt(r.text, -1) < 0) return;
                  // The label may reach at most 8 units past the icon's left edge and lie 30 off
                  // its line. Of those left, the one ending furthest right wins: with the icon at
                  // 600, a label ending at 590 beats one ending at 400.
                  if (r.box.getMaxX() > ib.getMinX() + 8 || std::fabs(r.box.getMidY() - ib.getMidY()) > 30)
                      return;
                  if (r.box.getMaxX() > bestRight) {
                      bestRight = r.box.getMaxX();
                      best = i;
                  }
              });
    return best < 0 ? -1 : parseInt(v[best].text, -1);
}

AutoplayPhoneSight AutoplayPhoneSight::read(const AutoplayView& v) {
    AutoplayPhoneSight out;
    int layer = -1;
    for (int i = 0; i < v.size(); ++i)
        if (v[i].is(AutoplayClass::PhoneLayer) && v[i].visible) layer = i; // the topmost
    if (layer < 0) return out;
    out.shown = true;
    out.coins = readShiftCoins(v);
    std::vector<int> ticks, prices, empties;
    for (int i : v.findAll([](const Item&) { return true; }, layer)) {
        const AutoplayView::Item& r = v[i];
        // Hidden ticks are collected too; whether a tick is drawn is checked when it is matched to
        // its cell.
        if (r.image == "public_dg.png")
            ticks.push_back(i);
        else if (r.image == "gezi2.png" && r.visible)
            empties.push_back(i);
        else if (r.font == "bmFont/phone_num3.fnt")
            prices.push_back(i);
        // A button that can't be pressed now is left unset, so the planner treats it as not there.
        if (r.isMenuItem() && r.visible && r.enabled.value_or(true) && v.menusEnabled(i)) {
            // the buttons: tags 0 close, 1 normal, 2 express (the pictures say the same)
            auto showing = [&](const char* image) { return v.menuItemShowing(image, i) == i; };
            if (r.tag == 0 || showing("public_ui_close.png"))
                out.close = r.centre();
            else if (r.tag == 1 || showing("dh_pt_an.png"))
                out.normal = r.centre();
            else if (r.tag == 2 || showing("dh_js_an.png"))
                out.express = r.centre();
        }
        auto slash = r.text.find('/');
        if (slash != std::string::npos) {
            int used = parseInt(std::string_view(r.text).substr(0, slash), -1),
                max = parseInt(std::string_view(r.text).substr(slash + 1), -1);
            // "1/3" means one line used of three. Other texts with a slash are ignored unless both
            // sides are numbers and the maximum is above 0.
            if (used >= 0 && max > 0) {
                out.linesUsed = used;
                out.linesMax = max;
            }
        }
    }
    // the stations' display copies: a copy of the station node, or its picture alone
    auto addCell = [&](int id, int item) {
        // The first entry for an id stays. Station copies are therefore added before bare
        // pictures, so that their tap point is the menu item's centre where there is one.
        if (id < 101 || out.cell(id)) return;
        Cell c;
        c.id = id;
        c.tap = v[item].centre();
        out.cells.push_back(c);
    };
    for (int i : v.findAll([](const Item& it) { return it.is(AutoplayClass::FoodIngredients); }, layer)) {
        // A scratch sight lets readStation() do the id lookup and range check; it ends up with one
        // station or none.
        AutoplayShiftSight one;
        readStation(v, i, one);
        for (const auto* list : {&one.ingredients, &one.drinks, &one.snacks})
            for (const auto& s : *list) {
                auto items = v.findAll([](const Item& it) { return it.isMenuItem(); }, i);
                if (!items.empty()) addCell(s.id, items.front());
            }
    }
    for (int i : v.findAll([](const Item& it) { return !it.image.empty(); }, layer)) {
        const std::string& img = v[i].image;
        auto food = numbersInImage(img, "food_");
        auto other = numbersInImage(img, "finish2_");
        if (!food.empty() && food[0] <= 160)
            addCell(food[0], i);
        else if (!other.empty() && other[0] >= 2001 && other[0] < 3000)
            addCell(other[0], i);
    }
    // Returns the closest item strictly nearer than within, or -1 when none is.
    auto nearest = [&](const std::vector<int>& items, tk::Vec2 p, float within) {
        int best = -1;
        float bestDistance = within;
        for (int i : items) {
            tk::Vec2 q = v[i].centre();
            float d = distance(p, q);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    for (Cell& c : out.cells) {
        // a cell is about 100 wide: its tick, price and empty mark are within it
        int tick = nearest(ticks, c.tap, 80);
        c.marked = tick >= 0 && v[tick].drawn();
        c.empty = nearest(empties, c.tap, 50) >= 0;
        // The price label sits off the cell's centre: for a cell at (300, 400) it is looked for
        // around (314, 338). If none is near, the price isn't set here.
        int price = nearest(prices, c.tap + tk::Vec2(14, -62), 50);
        if (price >= 0) c.price = parseInt(v[price].text, -1);
    }
    return out;
}

// The pointer leads into cells, so adding a cell can invalidate it.
const AutoplayPhoneSight::Cell* AutoplayPhoneSight::cell(int id) const {
    for (const Cell& c : cells)
        if (c.id == id) return &c;
    return nullptr;
}
