#pragma once
#include "engine/scene/ScrollView.h"
#include "engine/scene/TableViewCell.h"
#include <deque>
#include <map>
#include <vector>

namespace tk {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Override one of these two: every cell the same size, or a size per index.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size(); }
    // A cell for the index: a dequeued one refilled, or a new one.
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (a touch that did not drag) released on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

// Where each cell starts along the scrolling axis, and the total length: starts[i] is the sum of the
// lengths of the cells before i, with one more entry for the end.
std::vector<float> tableCellStarts(const std::vector<float>& lengths);
// The cells that overlap [from, to) along the axis, as an inclusive range; first > last when none do.
std::pair<ssize_t, ssize_t> tableVisibleRange(const std::vector<float>& starts, float from, float to);

// A scroll view over a list of cells from a data source. Only the cells of the visible range exist
// in the container; a cell leaving the range goes to a free list that dequeueCell() hands back for
// reuse. Vertical tables fill from the top by default (index 0 at the top), horizontal ones from the
// left. reloadData() shows the start of the list again; reloadDataKeepingOffset() keeps the offset
// (held to the new limits).
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Asks the data source for the cells right away.
    static RefPtr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize,
                                    RefPtr<Node> container = nullptr);
    bool init() override { return initWithViewSize(Size(200, 200)); }
    bool initWithViewSize(const Size& viewSize, RefPtr<Node> container = nullptr);

    void setDataSource(TableViewDataSource* ds) { dataSource_ = ds; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also receives the scroll view's scrollViewDidScroll.
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDirection(Direction d) override;

    void reloadData();
    void reloadDataKeepingOffset();
    // The cell showing index idx, or null when it is not in the visible range.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A recycled cell taken off the free list (the caller now owns it), or null.
    RefPtr<TableViewCell> dequeueCell();
    // Asks the data source again for a visible cell.
    void updateCellAtIndex(ssize_t idx);
    size_t usedCellCount() const { return used_.size(); }
    size_t freeCellCount() const { return free_.size(); }
    // Where cell idx lies in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The index of the cell under a point of the container, or INVALID_INDEX.
    ssize_t indexFromOffset(Vec2 containerPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void didScroll() override;
    void reload(bool keepOffset);
    void updateCellPositions();
    void updateContentSize();
    Size cellSize(ssize_t idx);
    bool vertical() const { return direction_ != Direction::HORIZONTAL; }
    void recycle(ssize_t idx);
    void unhighlight();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
    std::vector<float> starts_;
    std::vector<Size> sizes_;
    std::map<ssize_t, RefPtr<TableViewCell>> used_;
    std::deque<RefPtr<TableViewCell>> free_;
    RefPtr<TableViewCell> touched_;
    bool reloading_ = false;
};

} // namespace tk
