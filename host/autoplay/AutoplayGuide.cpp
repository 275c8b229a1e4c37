/*
 * Works out where a tap can get through a tutorial overlay. read() turns the overlay's menu items
 * into masks and notes the arrow, and open() then answers for one point whether the screen shows
 * there. hole() and openPointOf() both probe open() on a grid, and choose() combines them with the
 * areas that pressables() gathers from the screen below. Nothing is kept between calls, so the
 * result holds only for the view it was read from.
 */
#include "AutoplayGuide.h"
#include "AutoplayView.h"
#include <cmath>
#include <limits>

namespace {

float distance(tk::Vec2 a, tk::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

AutoplayGuide AutoplayGuide::read(const AutoplayView& v, tk::Rect screen) {
    AutoplayGuide g;
    g.screen = screen;
    int layer = -1;
    for (int i = 0; i < v.size(); ++i)
        if (v[i].is(AutoplayClass::NewGuideLayer) && v[i].visible) layer = i; // the topmost
    // With no overlay up, shown stays false and there are no masks, so open() then accepts every
    // point on the screen.
    if (layer < 0) return g;
    g.shown = true;
    for (int i : v.findAll([](const AutoplayView::Item& it) { return it.visible; }, layer)) {
        const AutoplayView::Item& r = v[i];
        // every menu item of the overlay swallows its area: the masks and the full-screen block
        if (r.isMenuItem() && r.enabled.value_or(true)) {
            tk::Rect box = r.box;
            if (box.size.width <= 0 || box.size.height <= 0) box = screen; // an empty item: the block
            g.masks.push_back(box);
        } else if (r.image == "guide_box_sj.png") {
            g.arrow = tk::Vec2(r.box.getMidX(), r.box.getMidY());
        }
    }
    return g;
}

std::vector<tk::Rect> AutoplayGuide::pressables(const AutoplayView& view) {
    std::vector<tk::Rect> out;
    for (int i = 0; i < view.size(); ++i) {
        const AutoplayView::Item& it = view[i];
        // Items that aren't drawn can't be pressed, and those inside the overlay belong to the
        // lesson itself, not to the screen below it.
        if (!it.drawn() || view.ancestorOfClass(i, AutoplayClass::NewGuideLayer) >= 0) continue;
        // a lesson never asks for the pause button, whatever shows through its hole
        bool button =
            it.isMenuItem() && it.enabled.value_or(true) && view.menuItemShowing("gs_ztan.png", i) != i;
        // a guest's own pictures: the figure and the order box
        int guest = view.ancestorOfClass(i, AutoplayClass::Guest);
        // Only direct children of the guest count, so the pictures nested inside the order box
        // don't become areas of their own.
        bool guestPart = guest >= 0 && it.parent == guest;
        // the phone screen's cells take touches without being buttons
        bool cell = (it.image == "gez_bg.png" || it.image == "gezi1.png") &&
                    view.ancestorOfClass(i, AutoplayClass::PhoneLayer) >= 0;
        if (button || guestPart || cell) out.push_back(it.box);
    }
    return out;
}

bool AutoplayGuide::open(tk::Vec2 p) const {
    if (!screen.containsPoint(p)) return false;
    for (const tk::Rect& m : masks)
        if (m.containsPoint(p)) return false;
    return true;
}

std::optional<tk::Vec2> AutoplayGuide::hole() const {
    constexpr float step = 8;
    // The result is the mean of all open samples, taken at the middle of 8-unit squares: from an
    // edge at 0 they lie at 4, 12, 20 and so on.
    double sx = 0, sy = 0;
    int n = 0;
    for (float y = screen.getMinY() + step / 2; y < screen.getMaxY(); y += step)
        for (float x = screen.getMinX() + step / 2; x < screen.getMaxX(); x += step)
            if (open({x, y})) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n == 0) return std::nullopt;
    return tk::Vec2(float(sx / n), float(sy / n));
}

std::optional<tk::Vec2> AutoplayGuide::openPointOf(const tk::Rect& area) const {
    tk::Vec2 mid(area.getMidX(), area.getMidY());
    if (open(mid)) return mid;
    constexpr float step = 6;
    std::optional<tk::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (float y = area.getMinY() + step / 2; y < area.getMaxY(); y += step)
        for (float x = area.getMinX() + step / 2; x < area.getMaxX(); x += step) {
            float d = distance({x, y}, mid);
            // The cheap distance test goes first, so the masks are searched only for points that
            // would improve the result. On a tie the earlier sample stays.
            if (d < bestDistance && open({x, y})) {
                bestDistance = d;
                best = tk::Vec2(x, y);
            }
        }
    return best;
}

std::optional<tk::Vec2> AutoplayGuide::choose(const std::vector<tk::Rect>& candidates,
                                              std::optional<tk::Vec2> preferred) const {
    if (preferred && open(*preferred)) return preferred;
    // A missing hole means that no sample on the screen is open, so there is nothing to press.
    // Otherwise its centre is both the aim when there is no arrow and the last resort when no
    // candidate shows through.
    std::optional<tk::Vec2> centre = hole();
    if (!centre) return std::nullopt;
    tk::Vec2 aim = arrow.value_or(*centre);
    std::optional<tk::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const tk::Rect& c : candidates) {
        std::optional<tk::Vec2> p = openPointOf(c);
        if (!p) continue;
        float d = distance(*p, aim);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best ? best : centre;
}
