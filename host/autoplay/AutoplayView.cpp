#include "AutoplayView.h"
#include "engine/scene/Node.h"

AutoplayView::Item& AutoplayView::nextItem() {
    if (used_ == items_.size()) items_.emplace_back();
    return items_[used_++];
}

void AutoplayView::captureNode(tk::Node& node, bool ancestorsVisible, int parent,
                               const tk::AffineTransform& world) {
    node.sortAllChildren();
    // the node comes before all its children here; only relative order of siblings matters to queries
    int self = static_cast<int>(used_);
    Item& item = nextItem();
    item.parent = parent;
    describeNode(node, ancestorsVisible, world, item.record);
    bool visible = ancestorsVisible && node.isVisible();
    // a look changes nothing in the tree, so the children are walked in place, each world transform
    // from its parent's
    for (const tk::RefPtr<tk::Node>& child : node.getChildren())
        captureNode(*child, visible, self, world.concat(child->getNodeToParentTransform()));
    items_[static_cast<size_t>(self)].end = static_cast<int>(used_);
}

AutoplayView AutoplayView::capture(tk::Node& root) {
    // screens keep about the same number of nodes from one look to the next
    thread_local size_t lastSize = 0;
    AutoplayView view;
    view.items_.reserve(lastSize);
    view.recapture(root);
    lastSize = view.items_.size();
    return view;
}

void AutoplayView::recapture(tk::Node& root) {
    used_ = 0;
    preorder_ = true;
    captureNode(root, true, -1, root.getNodeToWorldTransform());
    items_.resize(used_);
}

int AutoplayView::add(NodeRecord record, int parent) {
    int self = size();
    // a subtree stays one run of items as long as every item joins the subtree that ends the list
    if (parent >= 0 && items_[static_cast<size_t>(parent)].end != self) preorder_ = false;
    items_.push_back({std::move(record), parent});
    used_ = items_.size();
    items_.back().end = self + 1;
    for (int a = parent; a >= 0; a = items_[static_cast<size_t>(a)].parent)
        items_[static_cast<size_t>(a)].end = self + 1;
    return self;
}

std::pair<int, int> AutoplayView::span(int within) const {
    if (within < 0 || !preorder_) return {0, size()};
    return {within, items_[static_cast<size_t>(within)].end};
}

bool AutoplayView::isInside(int item, int ancestor) const {
    if (preorder_ && item >= 0 && ancestor >= 0)
        return item >= ancestor && item < items_[static_cast<size_t>(ancestor)].end;
    for (int i = item; i >= 0; i = items_[static_cast<size_t>(i)].parent)
        if (i == ancestor) return true;
    return false;
}

std::vector<int> AutoplayView::findAll(const std::function<bool(const Item&)>& pred, int within) const {
    std::vector<int> out;
    auto [from, to] = span(within);
    for (int i = from; i < to; ++i)
        if ((within < 0 || isInside(i, within)) && pred(items_[static_cast<size_t>(i)])) out.push_back(i);
    return out;
}

int AutoplayView::findClass(std::string_view className) const {
    for (int i = 0; i < size(); ++i)
        if (items_[static_cast<size_t>(i)].record.className == className) return i;
    return -1;
}

int AutoplayView::ancestorOfClass(int item, std::string_view className) const {
    for (int i = item; i >= 0; i = items_[static_cast<size_t>(i)].parent)
        if (items_[static_cast<size_t>(i)].record.className == className) return i;
    return -1;
}

int AutoplayView::topmostImage(std::string_view image, int within) const {
    int best = -1;
    auto [from, to] = span(within);
    for (int i = from; i < to; ++i) {
        const Item& it = items_[static_cast<size_t>(i)];
        if (it.record.image == image && it.drawn() && (within < 0 || isInside(i, within))) best = i;
    }
    return best;
}

bool AutoplayView::menusEnabled(int item) const {
    for (int a = items_[static_cast<size_t>(item)].parent; a >= 0;
         a = items_[static_cast<size_t>(a)].parent) {
        const NodeRecord& r = items_[static_cast<size_t>(a)].record;
        if (r.className == "Menu" && !r.enabled.value_or(true)) return false;
    }
    return true;
}

bool AutoplayView::isMenuItem(const NodeRecord& r) {
    return r.className.rfind("MenuItem", 0) == 0;
}

int AutoplayView::menuItemShowing(std::string_view image, int within) const {
    int best = -1;
    auto [from, to] = span(within);
    for (int i = from; i < to; ++i) {
        const Item& it = items_[static_cast<size_t>(i)];
        if (it.record.image != image || !it.drawn() || (within >= 0 && !isInside(i, within))) continue;
        for (int a = i; a >= 0; a = items_[static_cast<size_t>(a)].parent) {
            const NodeRecord& r = items_[static_cast<size_t>(a)].record;
            if (isMenuItem(r)) {
                if (r.enabled.value_or(true) && r.visible && menusEnabled(a)) best = a;
                break;
            }
        }
    }
    return best;
}

std::vector<int> numbersInImage(std::string_view image, std::string_view prefix) {
    std::vector<int> out;
    if (image.substr(0, prefix.size()) != prefix) return out;
    size_t i = prefix.size();
    while (i < image.size()) {
        size_t start = i;
        int v = 0;
        while (i < image.size() && image[i] >= '0' && image[i] <= '9') v = v * 10 + (image[i++] - '0');
        if (i == start) return {};
        out.push_back(v);
        if (i < image.size() && image[i] == '_') {
            ++i;
            continue;
        }
        if (image.substr(i) == ".png") return out;
        return {};
    }
    return {};
}
