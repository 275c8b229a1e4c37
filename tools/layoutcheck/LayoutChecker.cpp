#include "LayoutChecker.h"

#include <cmath>

namespace layoutcheck {

namespace {

// Rounding of the dump and anti-aliased edges: a unit or two either way is not a fault.
constexpr float kSlack = 2.0f;
// Faded-out nodes (leaving, or not yet in) are not judged.
constexpr int kMinOpacity = 60;

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\n") == std::string::npos;
}

} // namespace

bool LayoutChecker::isLabel(const LayoutNode& n) const {
    if (n.className == "Label") return !blank(n.text);
    return !n.image.empty() && kinds_.isText(n.image);
}

bool LayoutChecker::counts(const LayoutNode& n) const {
    return n.shown() && n.opacity >= kMinOpacity;
}

std::vector<Finding> LayoutChecker::check(const std::vector<LayoutNode>& dumped) const {
    std::vector<LayoutNode> nodes = dumped;
    // A text image's words fill only its band: that is the label's box.
    for (LayoutNode& n : nodes)
        if (n.className != "Label" && !n.image.empty()) n.box.h *= kinds_.textBandShare(n.image);
    // What lies wholly under a solid shape drawn later (a popup's panel) is not seen, so not judged.
    std::vector<bool> hidden(nodes.size(), false);
    for (size_t j = 0; j < nodes.size(); ++j) {
        const LayoutNode& o = nodes[j];
        if (!o.shown() || o.opacity < 250 || o.image.empty() || !kinds_.isOpaque(o.image)) continue;
        for (size_t i = 0; i < j; ++i) {
            bool ancestor = false;
            for (int a = o.parent; a >= 0 && !ancestor; a = nodes[size_t(a)].parent)
                ancestor = size_t(a) == i;
            if (!ancestor && nodes[i].box.inside(o.box, 0)) hidden[i] = true;
        }
    }
    Box visible{0, 0, width_, height_};
    // A popup dims what lies under it: words under the dimming layer and words on the popup are not
    // read together, so only labels on the same side of every dimming layer may not overlap.
    dimmed_.assign(nodes.size(), 0);
    int dims = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const LayoutNode& n = nodes[i];
        if (n.className == "LayerColor" && n.shown() && n.opacity >= 100 && n.box.w >= width_ - kSlack &&
            n.box.h >= height_ - kSlack)
            ++dims;
        dimmed_[i] = dims;
    }
    std::vector<size_t> labels;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (hidden[i]) nodes[i].visible = false;
        if (counts(nodes[i]) && isLabel(nodes[i]) && nodes[i].box.overlaps(visible, 0)) labels.push_back(i);
    }
    std::vector<Finding> out;
    overlaps(nodes, labels, out);
    panels(nodes, labels, out);
    frame(nodes, out);
    return out;
}

void LayoutChecker::overlaps(const std::vector<LayoutNode>& nodes, const std::vector<size_t>& labels,
                             std::vector<Finding>& out) const {
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b) {
            const LayoutNode& p = nodes[labels[a]];
            const LayoutNode& q = nodes[labels[b]];
            // Only words the player can see together: a label scrolled out of its list is cut off.
            if (p.clipped != q.clipped || dimmed_[labels[a]] != dimmed_[labels[b]]) continue;
            // A shadow or outline copy under its own label is one label.
            if (p.text == q.text && p.image == q.image && std::fabs(p.box.x - q.box.x) < 4 &&
                std::fabs(p.box.y - q.box.y) < 4)
                continue;
            if (p.box.overlaps(q.box, kSlack))
                out.push_back({"overlap", p.describe() + " / " + q.describe()});
        }
}

void LayoutChecker::panels(const std::vector<LayoutNode>& nodes, const std::vector<size_t>& labels,
                           std::vector<Finding>& out) const {
    for (size_t li : labels) {
        const LayoutNode& l = nodes[li];
        float cx = l.box.x + l.box.w / 2, cy = l.box.y + l.box.h / 2;
        const LayoutNode* panel = nullptr;
        // The label sits on the last solid shape drawn under its centre before it; when that is a panel
        // (a popup, a cell, a button, a bar), the label has to stay on it. A progress bar's fill is not
        // a surface of its own.
        for (size_t i = li; i-- > 0;) {
            const LayoutNode& p = nodes[i];
            if (!counts(p) || p.image.empty() || p.className == "ProgressTimer") continue;
            if (!kinds_.isPanel(p.image) && !kinds_.isOpaque(p.image)) continue;
            if (p.box.area() <= l.box.area() || !p.box.contains(cx, cy)) continue;
            panel = kinds_.isPanel(p.image) ? &p : nullptr;
            break;
        }
        if (panel && !l.box.inside(panel->box, kSlack))
            out.push_back({"outside-panel", l.describe() + " on " + panel->describe()});
    }
}

void LayoutChecker::frame(const std::vector<LayoutNode>& nodes, std::vector<Finding>& out) const {
    Box visible{0, 0, width_, height_};
    for (const LayoutNode& n : nodes) {
        if (!counts(n) || n.clipped) continue;
        bool labelled = isLabel(n);
        if (!labelled && (n.image.empty() || kinds_.isBackground(n.image))) continue;
        // Something wholly outside is parked off screen (a slide's start, a list's far end), not cut.
        if (!n.box.overlaps(visible, 0)) continue;
        if (!n.box.inside(visible, kSlack)) out.push_back({"off-frame", n.describe()});
    }
}

} // namespace layoutcheck
