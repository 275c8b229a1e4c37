/*
 * Shows a list while holding cells only for the indices that overlap the view. A reload asks the
 * data source for the count and the sizes and turns them into running start positions; didScroll
 * searches these for the visible range, recycles the cells outside it and requests the missing
 * ones. Cells pass between the used map and the free list, from which a data source can dequeue
 * them. Touches go through the scroll view and are matched to cells by the same positions.
 */
#include "engine/scene/TableView.h"
#include "engine/core/EventDispatcher.h"
#include <algorithm>

namespace tk {

std::vector<float> tableCellStarts(const std::vector<float>& lengths) {
    std::vector<float> starts(lengths.size() + 1, 0.0f);
    // Negative lengths count as zero, so the starts never decrease, which the binary searches
    // need: {10, -5, 20} gives {0, 10, 10, 30}.
    for (size_t i = 0; i < lengths.size(); ++i) starts[i + 1] = starts[i] + std::max(lengths[i], 0.0f);
    return starts;
}

std::pair<ssize_t, ssize_t> tableVisibleRange(const std::vector<float>& starts, float from, float to) {
    if (starts.size() < 2) return {0, -1};
    auto n = static_cast<ssize_t>(starts.size() - 1);
    if (to <= from || to <= 0 || from >= starts.back()) return {0, -1};
    // The end entry is left out of the search. With starts {0, 10, 20, 30}, the span 10 to 20
    // gives first = 2 - 1 and last = 2 - 1, so just cell 1; cells that only touch the span do not
    // count.
    auto begin = starts.begin(), end = starts.begin() + n;
    // first: the last cell starting at or before `from`; last: the last cell starting before `to`
    ssize_t first = std::max<ssize_t>(0, (std::upper_bound(begin, end, from) - begin) - 1);
    ssize_t last = std::min<ssize_t>(n - 1, (std::lower_bound(begin, end, to) - begin) - 1);
    return {first, last};
}

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                                    RefPtr<Node> container) {
    RefPtr<TableView> t(new TableView());
    t->dataSource_ = dataSource;
    if (!t->initWithViewSize(viewSize, std::move(container))) return nullptr;
    t->reload(false);
    return t;
}

bool TableView::initWithViewSize(const Size& viewSize, RefPtr<Node> container) {
    reloading_ = true; // no cells until the first reload
    bool ok = ScrollView::initWithViewSize(viewSize, std::move(container));
    reloading_ = false;
    direction_ = Direction::VERTICAL;
    return ok;
}

void TableView::setDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    ScrollView::setDelegate(d);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // starts_ is empty only before the first reload, as even a table without cells has one entry.
    // Until then the setting is just stored.
    if (!starts_.empty()) reload(false);
}

void TableView::setDirection(Direction d) {
    if (d == direction_) return;
    ScrollView::setDirection(d);
    if (!starts_.empty()) reload(false);
}

Size TableView::cellSize(ssize_t idx) {
    return dataSource_ ? dataSource_->tableCellSizeForIndex(this, idx) : Size();
}

void TableView::updateCellPositions() {
    ssize_t n = dataSource_ ? std::max<ssize_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    sizes_.clear();
    std::vector<float> lengths;
    // Every index is asked for its size, visible or not, because the total length depends on all
    // of them.
    for (ssize_t i = 0; i < n; ++i) {
        sizes_.push_back(cellSize(i));
        lengths.push_back(vertical() ? sizes_.back().height : sizes_.back().width);
    }
    starts_ = tableCellStarts(lengths);
}

void TableView::updateContentSize() {
    float total = starts_.empty() ? 0 : starts_.back();
    ScrollView::setContentSize(vertical() ? Size(size_.width, total) : Size(total, size_.height));
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= sizes_.size()) return {};
    float start = starts_[idx];
    if (!vertical()) return Vec2(start, 0);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return Vec2(0, start);
    // Positions are bottom left corners with y up: in a container 30 high, the first cell of
    // height 10 lies at 30 - 0 - 10 = 20.
    return Vec2(0, getContainerSize().height - start - sizes_[idx].height);
}

ssize_t TableView::indexFromOffset(Vec2 p) const {
    if (sizes_.empty()) return TableViewCell::INVALID_INDEX;
    float along = !vertical()                                  ? p.x
                  : fillOrder_ == VerticalFillOrder::BOTTOM_UP ? p.y
                                                               : getContainerSize().height - p.y;
    if (along < 0 || along >= starts_.back()) return TableViewCell::INVALID_INDEX;
    auto end = starts_.begin() + static_cast<ssize_t>(sizes_.size());
    // Of several cells with the same start the last is taken, so a cell of zero length is never
    // hit.
    return (std::upper_bound(starts_.begin(), end, along) - starts_.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second.get();
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = std::move(free_.front());
    free_.pop_front();
    return cell;
}

void TableView::recycle(ssize_t idx) {
    auto it = used_.find(idx);
    if (it == used_.end()) return;
    // This reference keeps the cell alive once it has left the map and the container.
    RefPtr<TableViewCell> cell = std::move(it->second);
    used_.erase(it);
    // A highlight left on would pass to whatever index the cell shows next.
    if (touched_ == cell) unhighlight();
    // The delegate is told before reset(), while the cell still has its index and content.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    cell->reset();
    if (cell->getParent() == container_.get()) container_->removeChild(cell, true);
    free_.push_back(std::move(cell));
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= sizes_.size() || !dataSource_) return;
    // The old cell is freed first, so the data source may dequeue and refill it in this same call.
    recycle(idx);
    RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) return;
    // a data source may hand back a cell without dequeuing it, or one it keeps per index
    free_.erase(std::remove(free_.begin(), free_.end(), cell), free_.end());
    // Two indices must not share a cell, or recycling one would take it away from the other.
    for (auto it = used_.begin(); it != used_.end(); ++it)
        if (it->second == cell) {
            used_.erase(it);
            break;
        }
    cell->setIgnoreAnchorPointForPosition(false);
    // The anchor must be the bottom left corner to match offsetFromIndex.
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (cell->getParent() != container_.get()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    used_[idx] = std::move(cell);
}

void TableView::didScroll() {
    if (!reloading_ && container_) {
        Vec2 off = getContentOffset();
        float from, to;
        if (!vertical()) {
            from = -off.x, to = -off.x + size_.width;
        } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
            from = -off.y, to = -off.y + size_.height;
        } else {
            float h = getContainerSize().height;
            // With a container 300 high, a view of 100 and off.y at -200, the span is 0 to 100,
            // the top of the list.
            from = h + off.y - size_.height, to = h + off.y;
        }
        auto [first, last] = tableVisibleRange(starts_, from, to);
        // Indices are collected first because recycle() erases from the map being walked. An empty
        // range, 0 to -1, makes every cell leave.
        std::vector<ssize_t> leaving;
        for (auto& [idx, cell] : used_)
            if (idx < first || idx > last) leaving.push_back(idx);
        for (ssize_t idx : leaving) recycle(idx);
        for (ssize_t idx = first; idx <= last; ++idx)
            if (!used_.count(idx)) updateCellAtIndex(idx);
    }
    ScrollView::didScroll();
}

void TableView::reload(bool keepOffset) {
    Vec2 old = getContentOffset();
    // Keeps didScroll from fetching cells while positions and content size are out of step.
    reloading_ = true;
    std::vector<ssize_t> all;
    for (auto& [idx, cell] : used_) all.push_back(idx);
    for (ssize_t idx : all) recycle(idx);
    updateCellPositions();
    updateContentSize();
    reloading_ = false;
    Vec2 target = keepOffset                                                ? old
                  : vertical() && fillOrder_ == VerticalFillOrder::TOP_DOWN ? Vec2(0, minContainerOffset().y)
                                                                            : Vec2(0, 0);
    // A kept offset may lie outside the limits of a shorter list. reloading_ is already false, so
    // a didScroll from here can fetch cells.
    setContentOffset(clampContainerOffset(target, minContainerOffset(), maxContainerOffset()));
}

void TableView::reloadData() {
    reload(false);
}
void TableView::reloadDataKeepingOffset() {
    reload(true);
}

void TableView::unhighlight() {
    if (!touched_) return;
    // touched_ is cleared before the callback, so a nested call finds nothing to do.
    RefPtr<TableViewCell> cell = std::move(touched_);
    touched_.reset();
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    ssize_t idx = indexFromOffset(container_->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* cell = cellAtIndex(idx)) {
        touched_ = cell;
        if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    // The base class goes first, so touchMoved_ is up to date for the check.
    ScrollView::onTouchMoved(touch, event);
    if (touchMoved_) unhighlight();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (touch->getId() != touchId_) return;
    // Holds the cell past unhighlight(), which clears touched_.
    RefPtr<TableViewCell> tapped;
    if (touched_ && !touchMoved_ && getViewRect().containsPoint(touch->getLocation())) {
        ssize_t idx = indexFromOffset(container_->convertToNodeSpace(touch->getLocation()));
        if (cellAtIndex(idx) == touched_.get()) tapped = touched_;
    }
    unhighlight();
    ScrollView::onTouchEnded(touch, event);
    // Told last, so a handler may reload the table without disturbing the touch handling above.
    if (tapped && tableDelegate_) tableDelegate_->tableCellTouched(this, tapped);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch->getId() != touchId_) return;
    unhighlight();
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace tk
