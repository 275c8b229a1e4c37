#pragma once
#include "AssetKinds.h"
#include "LayoutNode.h"

#include <string>
#include <vector>

namespace layoutcheck {

struct Finding {
    std::string rule; // "overlap", "outside-panel", "off-frame", "uncovered"
    std::string node; // what is wrong, as LayoutNode::describe() (two nodes joined by " / " for overlaps)
};

// The layout rules of one screen's tree dump, in design units: labels do not overlap, a label stays on
// the panel it sits on, and nothing but backgrounds leaves the visible frame (0..width x 0..height).
class LayoutChecker {
public:
    LayoutChecker(const AssetKinds& kinds, float visibleWidth, float visibleHeight)
        : kinds_(kinds), width_(visibleWidth), height_(visibleHeight) {}

    std::vector<Finding> check(const std::vector<LayoutNode>& nodes) const;

    // Words on screen: a label with text, or a sprite showing a text image.
    bool isLabel(const LayoutNode& n) const;

private:
    bool counts(const LayoutNode& n) const;
    void overlaps(const std::vector<LayoutNode>& nodes, const std::vector<size_t>& labels,
                  std::vector<Finding>& out) const;
    void panels(const std::vector<LayoutNode>& nodes, const std::vector<size_t>& labels,
                std::vector<Finding>& out) const;
    void frame(const std::vector<LayoutNode>& nodes, std::vector<Finding>& out) const;

    const AssetKinds& kinds_;
    float width_, height_;
    // For each node of the last check: how many full-screen dimming layers are drawn before it.
    mutable std::vector<int> dimmed_;
};

} // namespace layoutcheck
