#include "AutoplayView.h"
#include "engine/scene/Node.h"
#include <cstring>

namespace {

// A node's subtree looks the same from a world transform equal to the last one bit for bit.
bool sameBits(const tk::AffineTransform& a, const tk::AffineTransform& b) {
    static_assert(sizeof(tk::AffineTransform) == 6 * sizeof(float));
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// How many of the last look's children ahead a child is looked for before it counts as new: a child
// added or removed shifts its siblings by one, a new order by more.
constexpr int kLookAhead = 8;

} // namespace

uint32_t AutoplayView::newItem() {
    reordered_ = true;
    if (!spare_.empty()) {
        uint32_t at = spare_.back();
        spare_.pop_back();
        return at;
    }
    pool_.emplace_back();
    return static_cast<uint32_t>(pool_.size() - 1);
}

void AutoplayView::noteClass(int index) {
    AutoplayClass c = order_[size_t(index)].cls;
    if (c != AutoplayClass::Other) byClass_[size_t(c)].push_back(index);
}

void AutoplayView::read(Item& item, const tk::Node& node, bool ancestorsVisible,
                        const tk::AffineTransform& world) {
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

void AutoplayView::keep(int old, int parent) {
    int self = static_cast<int>(next_.size());
    int end = order_[size_t(old)].end;
    next_.insert(next_.end(), order_.begin() + old, order_.begin() + end);
    pool_[order_[size_t(old)].item].parent = parent;
    int shift = self - old;
    if (shift == 0) return;
    reordered_ = true;
    for (size_t k = size_t(self); k < next_.size(); ++k) {
        next_[k].end += shift;
        if (k != size_t(self)) pool_[next_[k].item].parent += shift;
    }
}

void AutoplayView::drop(int from, int to) {
    if (from >= to) return;
    reordered_ = true;
    for (int k = from; k < to; ++k) spare_.push_back(order_[size_t(k)].item);
}

void AutoplayView::place(tk::Node& node, int old, int parent, bool ancestorsVisible,
                         const tk::AffineTransform* parentWorld, bool sameContext) {
    if (old >= 0 && sameContext && node.changedAt() <= seen_) {
        keep(old, parent);
        return;
    }
    int self = static_cast<int>(next_.size());
    Link link;
    link.node = &node;
    int oldEnd = old; // one past the node's last item in the last look
    tk::AffineTransform oldWorld;
    bool oldVisible = false;
    if (old >= 0) {
        link.item = order_[size_t(old)].item;
        oldEnd = order_[size_t(old)].end;
        const Item& was = pool_[link.item];
        oldWorld = was.world, oldVisible = was.visible;
    } else {
        link.item = newItem();
    }
    tk::AffineTransform world =
        parentWorld ? parentWorld->concat(node.getNodeToParentTransform()) : node.getNodeToWorldTransform();
    {
        Item& item = pool_[link.item];
        // a node at the address of one that is gone may be of another class
        if (item.nodeType != &typeid(node)) {
            item.nodeType = &typeid(node);
            item.setClass(AutoplayClassInfo::of(node));
        }
        link.cls = item.cls->id;
        if (old >= 0 && link.cls != order_[size_t(old)].cls) reordered_ = true;
        item.parent = parent;
        read(item, node, ancestorsVisible, world);
    }
    next_.push_back(link);
    bool visible = pool_[link.item].visible;
    // the children were read from the same world: where they did not change they are as read
    bool childrenSame = old >= 0 && visible == oldVisible && sameBits(world, oldWorld);
    node.sortAllChildren();
    const std::vector<tk::RefPtr<tk::Node>>& children = node.getChildren();
    // the children lie apart in memory: ask for all of them before checking their stamps
    for (const tk::RefPtr<tk::Node>& child : children) __builtin_prefetch(child.get());
    int next = old >= 0 ? old + 1 : oldEnd; // the last look's next child not yet placed
    // a look changes nothing in the tree, so the children are walked in place
    for (const tk::RefPtr<tk::Node>& child : children) {
        int match = -1;
        for (int k = next, tries = 0; k < oldEnd && tries < kLookAhead; ++tries, k = order_[size_t(k)].end)
            if (order_[size_t(k)].node == child.get()) {
                match = k;
                break;
            }
        if (match >= 0) {
            drop(next, match); // children that are gone or moved away
            next = order_[size_t(match)].end;
        }
        place(*child, match, self, visible, &world, childrenSame);
    }
    drop(next, oldEnd);
    next_[size_t(self)].end = static_cast<int>(next_.size());
}

void AutoplayView::clear() {
    for (const Link& link : order_) spare_.push_back(link.item);
    order_.clear();
    root_ = nullptr;
    preorder_ = true;
    for (std::vector<int>& list : byClass_) list.clear();
}

void AutoplayView::recapture(tk::Node& root) {
    uint64_t now = tk::Node::beginTreeRead();
    bool again = root_ == &root && !order_.empty();
    if (!again) clear();
    next_.clear();
    reordered_ = false;
    place(root, again ? 0 : -1, -1, true, nullptr, false);
    order_.swap(next_);
    next_.clear();
    // the queries scan every item next: have the ones this look did not read on their way
    for (const Link& link : order_) {
        const char* at = reinterpret_cast<const char*>(&pool_[link.item]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
    }
    if (reordered_) {
        for (std::vector<int>& list : byClass_) list.clear();
        for (int i = 0; i < size(); ++i) noteClass(i);
    }
    root_ = &root;
    seen_ = now;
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
    if (parent >= 0 && subtreeEnd(parent) != self) preorder_ = false;
    Link link;
    link.item = newItem();
    link.end = self + 1;
    Item& item = pool_[link.item];
    item = Item();
    item.setClass(AutoplayClassInfo::named(record.className));
    link.cls = item.cls->id;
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
    order_.push_back(link);
    for (int a = parent; a >= 0; a = (*this)[a].parent) order_[size_t(a)].end = self + 1;
    noteClass(self);
    return self;
}

bool AutoplayView::isInside(int item, int ancestor) const {
    if (preorder_ && item >= 0 && ancestor >= 0) return item >= ancestor && item < subtreeEnd(ancestor);
    for (int i = item; i >= 0; i = (*this)[i].parent)
        if (i == ancestor) return true;
    return false;
}

int AutoplayView::ancestorOfClass(int item, AutoplayClass c) const {
    for (int i = item; i >= 0; i = (*this)[i].parent)
        if ((*this)[i].is(c)) return i;
    return -1;
}

int AutoplayView::topmostImage(std::string_view image, int within) const {
    int best = -1;
    forEach([&](const Item& it) { return it.image == image && it.drawn(); }, [&](int i) { best = i; },
            within);
    return best;
}

bool AutoplayView::menusEnabled(int item) const {
    for (int a = (*this)[item].parent; a >= 0; a = (*this)[a].parent) {
        const Item& r = (*this)[a];
        if (r.is(AutoplayClass::Menu) && !r.enabled.value_or(true)) return false;
    }
    return true;
}

int AutoplayView::menuItemShowing(std::string_view image, int within) const {
    int best = -1;
    forEach([&](const Item& it) { return it.image == image && it.drawn(); },
            [&](int i) {
                for (int a = i; a >= 0; a = (*this)[a].parent) {
                    const Item& r = (*this)[a];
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
    // most names differ at once: no call to compare them
    if (!prefix.empty() && (image.empty() || image[0] != prefix[0])) return false;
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
