#include "AutoplayView.h"
#include "engine/scene/Node.h"

AutoplayView::Item& AutoplayView::nextItem() {
    if (used_ == items_.size()) items_.emplace_back();
    return items_[used_++];
}

void AutoplayView::noteClass(int index) {
    AutoplayClass c = items_[static_cast<size_t>(index)].type();
    if (c != AutoplayClass::Other) byClass_[size_t(c)].push_back(index);
}

void AutoplayView::read(Item& item, const tk::Node& node, bool ancestorsVisible,
                        const tk::AffineTransform& world) {
    item.node = &node;
    item.world = world;
    item.tag = node.getTag();
    // the node copies its texts into storage the item already has
    item.image.clear(), item.text.clear(), item.font.clear();
    item.enabled.reset(), item.selected.reset(), item.percentage.reset();
    node.describe(item);
    placeInWorld(node, world, item.x, item.y, item.box);
    item.opacity = node.getDisplayedOpacity();
    item.visible = ancestorsVisible && node.isVisible();
}

void AutoplayView::captureNode(tk::Node& node, bool ancestorsVisible, int parent,
                               const tk::AffineTransform& world) {
    node.sortAllChildren();
    // the node comes before all its children here; only relative order of siblings matters to queries
    int self = static_cast<int>(used_);
    Item& item = nextItem();
    item.parent = parent;
    item.cls = &AutoplayClassInfo::of(node);
    read(item, node, ancestorsVisible, world);
    noteClass(self);
    bool visible = item.visible;
    // a look changes nothing in the tree, so the children are walked in place, each world transform
    // from its parent's
    for (const tk::RefPtr<tk::Node>& child : node.getChildren())
        captureNode(*child, visible, self, world.concat(child->getNodeToParentTransform()));
    items_[static_cast<size_t>(self)].end = static_cast<int>(used_);
}

void AutoplayView::reread() {
    // parents come before their children, so each world transform is its parent's, just read, times
    // the node's own: the same arithmetic in the same order as the walk
    for (size_t i = 0; i < used_; ++i) {
        Item& item = items_[i];
        // the nodes lie apart in memory: ask for the next ones ahead of reading them
        if (i + 4 < used_) __builtin_prefetch(items_[i + 4].node);
        const tk::Node& node = *item.node;
        if (item.parent < 0) {
            read(item, node, true, node.getNodeToWorldTransform());
        } else {
            const Item& up = items_[static_cast<size_t>(item.parent)];
            read(item, node, up.visible, up.world.concat(node.getNodeToParentTransform()));
        }
    }
}

void AutoplayView::clear() {
    used_ = 0;
    root_ = nullptr;
    preorder_ = true;
    for (std::vector<int>& list : byClass_) list.clear();
}

void AutoplayView::recapture(tk::Node& root) {
    uint64_t generation = tk::Node::treeGeneration();
    if (root_ == &root && generation_ == generation) {
        reread();
        return;
    }
    clear();
    captureNode(root, true, -1, root.getNodeToWorldTransform());
    root_ = &root;
    generation_ = generation;
}

AutoplayView AutoplayView::capture(tk::Node& root) {
    AutoplayView view;
    view.recapture(root);
    return view;
}

int AutoplayView::add(const NodeRecord& record, int parent) {
    root_ = nullptr;
    int self = size();
    // a subtree stays one run of items as long as every item joins the subtree that ends the list
    if (parent >= 0 && items_[static_cast<size_t>(parent)].end != self) preorder_ = false;
    Item& item = nextItem();
    item = Item();
    item.cls = &AutoplayClassInfo::named(record.className);
    item.tag = record.tag;
    item.image = record.image;
    item.text = record.text;
    item.font = record.font;
    item.x = record.x;
    item.y = record.y;
    item.box = record.box;
    item.opacity = record.opacity;
    item.visible = record.visible;
    item.enabled = record.enabled;
    item.selected = record.selected;
    item.parent = parent;
    item.end = self + 1;
    for (int a = parent; a >= 0; a = items_[static_cast<size_t>(a)].parent)
        items_[static_cast<size_t>(a)].end = self + 1;
    noteClass(self);
    return self;
}

bool AutoplayView::isInside(int item, int ancestor) const {
    if (preorder_ && item >= 0 && ancestor >= 0)
        return item >= ancestor && item < items_[static_cast<size_t>(ancestor)].end;
    for (int i = item; i >= 0; i = items_[static_cast<size_t>(i)].parent)
        if (i == ancestor) return true;
    return false;
}

int AutoplayView::ancestorOfClass(int item, AutoplayClass c) const {
    for (int i = item; i >= 0; i = items_[static_cast<size_t>(i)].parent)
        if (items_[static_cast<size_t>(i)].is(c)) return i;
    return -1;
}

int AutoplayView::topmostImage(std::string_view image, int within) const {
    int best = -1;
    forEach([&](const Item& it) { return it.image == image && it.drawn(); }, [&](int i) { best = i; },
            within);
    return best;
}

bool AutoplayView::menusEnabled(int item) const {
    for (int a = items_[static_cast<size_t>(item)].parent; a >= 0;
         a = items_[static_cast<size_t>(a)].parent) {
        const Item& r = items_[static_cast<size_t>(a)];
        if (r.is(AutoplayClass::Menu) && !r.enabled.value_or(true)) return false;
    }
    return true;
}

int AutoplayView::menuItemShowing(std::string_view image, int within) const {
    int best = -1;
    forEach([&](const Item& it) { return it.image == image && it.drawn(); },
            [&](int i) {
                for (int a = i; a >= 0; a = items_[static_cast<size_t>(a)].parent) {
                    const Item& r = items_[static_cast<size_t>(a)];
                    if (r.isMenuItem()) {
                        if (r.enabled.value_or(true) && r.visible && menusEnabled(a)) best = a;
                        break;
                    }
                }
            },
            within);
    return best;
}

namespace {

// Calls each(n) for every number of a name made of prefix, numbers joined by '_' and ".png"; false
// (after calls for the numbers before the fault) when the name is not such a name.
template <class F> bool readImageNumbers(std::string_view image, std::string_view prefix, F&& each) {
    if (image.substr(0, prefix.size()) != prefix) return false;
    size_t i = prefix.size();
    while (i < image.size()) {
        size_t start = i;
        int v = 0;
        while (i < image.size() && image[i] >= '0' && image[i] <= '9') v = v * 10 + (image[i++] - '0');
        if (i == start) return false;
        each(v);
        if (i < image.size() && image[i] == '_') {
            ++i;
            continue;
        }
        return image.substr(i) == ".png";
    }
    return false;
}

} // namespace

std::vector<int> numbersInImage(std::string_view image, std::string_view prefix) {
    std::vector<int> out;
    if (!readImageNumbers(image, prefix, [&](int n) { out.push_back(n); })) out.clear();
    return out;
}

std::optional<int> firstNumberInImage(std::string_view image, std::string_view prefix) {
    std::optional<int> first;
    if (!readImageNumbers(image, prefix, [&](int n) {
            if (!first) first = n;
        }))
        return std::nullopt;
    return first;
}
