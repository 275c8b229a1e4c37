#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace layoutcheck {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float top() const { return y + h; }
    float area() const { return w * h; }
    bool contains(float px, float py) const { return px >= x && px <= right() && py >= y && py <= top(); }
    // Inside other, allowing `slack` design units on every side.
    bool inside(const Box& other, float slack) const {
        return x >= other.x - slack && y >= other.y - slack && right() <= other.right() + slack &&
               top() <= other.top() + slack;
    }
    // Overlap deeper than `slack` on both axes.
    bool overlaps(const Box& other, float slack) const {
        return std::min(right(), other.right()) - std::max(x, other.x) > slack &&
               std::min(top(), other.top()) - std::max(y, other.y) > slack;
    }
};

// One node of a tree dump, flattened in draw order.
struct LayoutNode {
    std::string className, image, text;
    Box box;
    int opacity = 255;
    bool visible = true;
    int actions = 0;
    int parent = -1;
    // Under a scroll view, table view or clipping node: what leaves the frame is cut off on purpose.
    bool clipped = false;
    // Still moving itself or under a moving ancestor.
    bool moving = false;

    bool shown() const { return visible && opacity > 0 && box.w > 0 && box.h > 0; }
    std::string describe() const;
};

std::vector<LayoutNode> parseTree(const std::string& json, std::string& error);

} // namespace layoutcheck
