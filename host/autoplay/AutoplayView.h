#pragma once
#include "AutoplayClass.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "host/desktop/NodeRecord.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

// What the autoplayer sees of a screen: every node of the running scene with what a player can read off
// it (class, tag, picture, text, where it is, whether it shows and takes taps), flattened in draw order
// with links to parents. Built from a live tree, or item by item in tests.
class AutoplayView {
public:
    // What queries test most comes first, so a scan of the view reads two cache lines an item.
    struct ItemHead {
        const AutoplayClassInfo* cls = &AutoplayClassInfo::named("");
        // the class's id and kind beside the other fields, not a load away
        AutoplayClass id = AutoplayClass::Other;
        bool menuItem = false;
        int tag = -1;
        int opacity = 255;
        bool visible = true; // itself and every ancestor
        int parent = -1;     // index of the parent item, -1 for the root
    };
    // The node's own description (image, text, font, enabled, selected) is a base: a look has the
    // node write it straight into the item's storage.
    struct alignas(64) Item : ItemHead, tk::NodeInfo {
        float x = 0, y = 0; // the anchor point in the world
        tk::Rect box;       // the content box in the world
        tk::AffineTransform world;
        const std::type_info* nodeType = nullptr; // so a look again finds the class without a lookup

        void setClass(const AutoplayClassInfo& c) { cls = &c, id = c.id, menuItem = c.menuItem; }
        AutoplayClass type() const { return id; }
        bool is(AutoplayClass c) const { return id == c; }
        const std::string& className() const { return cls->name; }
        bool isMenuItem() const { return menuItem; }
        // drawn: visible and not fully transparent, so a player can see it
        bool drawn() const { return visible && opacity > 0; }
        tk::Vec2 centre() const { return {box.getMidX(), box.getMidY()}; }
    };

    // Reads the tree under root into this view, reusing its items' storage: a look then allocates
    // nothing once the screen's node count has been seen. Looking again at the same root, it reads
    // only what changed since (the nodes' change stamps): a subtree where nothing changed, in the
    // parent it had, keeps its items; the rest is read again.
    void recapture(tk::Node& root);
    static AutoplayView capture(tk::Node& root);
    void clear();
    // Appends a node as a tree dump describes it under parent (-1: a root) and returns its index.
    int add(const NodeRecord& record, int parent = -1);

    const Item& operator[](int i) const { return pool_[order_[static_cast<size_t>(i)].item]; }
    int size() const { return static_cast<int>(order_.size()); }
    bool empty() const { return order_.empty(); }
    // One past the last item of i's subtree, while the view is in tree order.
    int subtreeEnd(int i) const { return order_[static_cast<size_t>(i)].end; }

    // Calls f(index) for each item in draw order under within (an ancestor index, -1 for all) that
    // satisfies pred.
    template <class Pred, class F> void forEach(Pred&& pred, F&& f, int within = -1) const {
        auto [from, to] = span(within);
        for (int i = from; i < to; ++i)
            if ((within < 0 || preorder_ || isInside(i, within)) && pred((*this)[i])) f(i);
    }
    // Indices in draw order of items that satisfy pred; within is an ancestor index or -1 for all.
    template <class Pred> std::vector<int> findAll(Pred&& pred, int within = -1) const {
        std::vector<int> out;
        forEach(
            pred, [&](int i) { out.push_back(i); }, within);
        return out;
    }
    // The first such item in draw order, or -1.
    template <class Pred> int findFirst(Pred&& pred, int within = -1) const {
        auto [from, to] = span(within);
        for (int i = from; i < to; ++i)
            if ((within < 0 || preorder_ || isInside(i, within)) && pred((*this)[i])) return i;
        return -1;
    }
    // The items of a class in draw order.
    const std::vector<int>& ofClass(AutoplayClass c) const { return byClass_[size_t(c)]; }
    // The first item in draw order of that class, or -1.
    int findClass(AutoplayClass c) const { return ofClass(c).empty() ? -1 : ofClass(c).front(); }
    bool hasClass(AutoplayClass c) const { return !ofClass(c).empty(); }
    // The nearest ancestor (or the item itself) of that class, or -1.
    int ancestorOfClass(int item, AutoplayClass c) const;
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
    // False when a menu holding the item is disabled (it then takes no touch).
    bool menusEnabled(int item) const;

private:
    // Appends node's subtree to the look being built. old: the node's item in the last look when it
    // stood there under the same parent, else -1; sameContext: that parent's place in the world and
    // visibility are as they were then. parentWorld is null for the root.
    void place(tk::Node& node, int old, int parent, bool ancestorsVisible,
               const tk::AffineTransform* parentWorld, bool sameContext);
    // Appends the last look's items of the subtree at old unchanged, under parent.
    void keep(int old, int parent);
    // Gives the last look's items from..to back as spares.
    void drop(int from, int to);
    static void read(Item& item, const tk::Node& node, bool ancestorsVisible,
                     const tk::AffineTransform& world);
    uint32_t newItem();
    // What a look walks by lives apart from the items: a look touches only the items it reads again.
    struct Link {
        const tk::Node* node = nullptr; // the node read (only compared once it may be gone)
        uint32_t item = 0;              // its item in the pool
        int end = 0;                    // one past the last item of its subtree
        AutoplayClass cls = AutoplayClass::Other;
    };
    void noteClass(int index);
    // The items to scan for a query under within: its subtree's run in tree order, else all of them.
    std::pair<int, int> span(int within) const {
        if (within < 0 || !preorder_) return {0, size()};
        return {within, subtreeEnd(within)};
    }
    // The items live in a pool and keep their storage; a look orders some of them. A subtree that
    // moves in the order moves as a run of pool indices, its items stay where they are.
    std::vector<Item> pool_;
    std::vector<Link> order_;     // this look's items in draw order
    std::vector<Link> next_;      // the look being built
    std::vector<uint32_t> spare_; // pool items in no look
    bool reordered_ = false;      // the look being built is not the last one's order
    bool preorder_ = true;        // every subtree is one run of items
    // the tree the items were read from and the change clock then; no tree for a view built by add
    const tk::Node* root_ = nullptr;
    uint64_t seen_ = 0;
    std::vector<int> byClass_[size_t(AutoplayClass::Count)];
};

// "finish_1004_2.png" with prefix "finish_" gives {1004, 2}; numbers end at '_' or '.'.
std::vector<int> numbersInImage(std::string_view image, std::string_view prefix);
// The first of those numbers without building the list; nothing when the name is not of that form.
std::optional<int> firstNumberInImage(std::string_view image, std::string_view prefix);
