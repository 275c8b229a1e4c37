#pragma once
#include "host/desktop/NodeRecord.h"
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {
class Node;
}

// What the autoplayer sees of a screen: every node of the running scene as the tree dump describes it,
// flattened in draw order with links to parents. Built from a live tree, or item by item in tests.
class AutoplayView {
public:
    struct Item {
        NodeRecord record;
        int parent = -1; // index of the parent item, -1 for the root
        int end = 0;     // one past the last item of its subtree, while the view is in tree order
        // drawn: visible and not fully transparent, so a player can see it
        bool drawn() const { return record.visible && record.opacity > 0; }
    };

    static AutoplayView capture(tk::Node& root);
    // The same into this view, reusing its items' storage: a look every few frames then allocates
    // almost nothing.
    void recapture(tk::Node& root);
    // Appends a node under parent (-1: a root) and returns its index.
    int add(NodeRecord record, int parent = -1);

    const std::vector<Item>& items() const { return items_; }
    const Item& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Indices in draw order of items that satisfy pred; within is an ancestor index or -1 for all.
    std::vector<int> findAll(const std::function<bool(const Item&)>& pred, int within = -1) const;
    // The first item in draw order of that class, or -1.
    int findClass(std::string_view className) const;
    bool hasClass(std::string_view className) const { return findClass(className) >= 0; }
    // The nearest ancestor (or the item itself) of that class, or -1.
    int ancestorOfClass(int item, std::string_view className) const;
    bool isInside(int item, int ancestor) const;
    // The topmost drawn item under within whose image matches, or -1.
    int topmostImage(std::string_view image, int within = -1) const;
    // The drawn, enabled menu item (in enabled menus) under within that shows this image itself or in its
    // subtree, or -1.
    int menuItemShowing(std::string_view image, int within = -1) const;
    // True when a drawn item under within (or anywhere) shows image.
    bool showsImage(std::string_view image, int within = -1) const {
        return topmostImage(image, within) >= 0;
    }

    static bool isMenuItem(const NodeRecord& r);
    // False when a menu holding the item is disabled (it then takes no touch).
    bool menusEnabled(int item) const;

private:
    void captureNode(tk::Node& node, bool ancestorsVisible, int parent, const tk::AffineTransform& world);
    Item& nextItem();
    // The items to scan for a query under within: its subtree's run in tree order, else all of them.
    std::pair<int, int> span(int within) const;
    std::vector<Item> items_;
    size_t used_ = 0;      // items_ in use while capturing (the rest are old ones, kept for their storage)
    bool preorder_ = true; // every subtree is one run of items
};

// "finish_1004_2.png" with prefix "finish_" gives {1004, 2}; numbers end at '_' or '.'.
std::vector<int> numbersInImage(std::string_view image, std::string_view prefix);
