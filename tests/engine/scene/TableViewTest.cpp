/*
 * Checks how a table view turns a scroll offset into live cells, first through the plain range
 * functions and then through a table in a running scene. The data source hands out a dequeued cell
 * before it makes a new one and counts both. The container's y runs upwards: 20 cells of 50 in a
 * view of 120 show the list's top at 120 - 1000 = -880, and a larger offset moves down the list.
 * No test runs a frame, so each expectation holds straight after the call before it.
 */
#include "engine/scene/TableView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// n cells of 200 x 50 (or 50 x 120 across), counting how cells are made and reused.
struct Source : TableViewDataSource, TableViewDelegate {
    ssize_t count = 20;
    Size size{200, 50};
    int created = 0, reused = 0;
    std::vector<ssize_t> touched, recycled;
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return size; }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    // The index is ignored here because the table numbers the cell itself; the reuse test reads
    // index 4 back from a recycled one.
    RefPtr<TableViewCell> tableCellAtIndex(TableView* t, ssize_t) override {
        RefPtr<TableViewCell> cell = t->dequeueCell();
        if (cell) {
            ++reused;
            return cell;
        }
        ++created;
        return TableViewCell::create();
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell* c) override { recycled.push_back(c->getIdx()); }
};

// cellAtIndex() gives null for an index without a live cell, so n may exceed the table's count, as
// when 30 indexes are probed on two cells.
std::vector<ssize_t> visible(TableView& t, ssize_t n) {
    std::vector<ssize_t> out;
    for (ssize_t i = 0; i < n; ++i)
        if (t.cellAtIndex(i)) out.push_back(i);
    return out;
}

// A 200 x 120 table at the scene origin: two and a bit cells show.
class TableViewTest : public testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        table = TableView::create(&src, Size(200, 120));
        table->setDelegate(&src);
        scene->addChild(table);
    }
    void TearDown() override {
        // The table was created with a pointer to src, so the scene tree is let go here, while src
        // still exists.
        table.reset();
        scene.reset();
        Director::reset();
    }
    EventDispatcher* ed() { return Director::getInstance()->getEventDispatcher(); }
    Source src;
    RefPtr<Scene> scene;
    RefPtr<TableView> table;
};

} // namespace

TEST(TableRangeTest, VisibleRangeTable) {
    auto starts = tableCellStarts({50, 50, 50, 50});
    EXPECT_EQ(starts, (std::vector<float>{0, 50, 100, 150, 200}));
    // A cell shows when it starts before `to` and ends after `from`: for 49..101 cell 0 reaches 50
    // and cell 2 starts at 100, giving 0..2. Nothing visible is 0 and -1, so a loop from first to
    // last runs zero times.
    struct Case {
        float from, to;
        ssize_t first, last;
    } cases[] = {
        {0, 120, 0, 2},   {50, 100, 1, 1}, // a cell starting exactly at the end is not shown
        {49, 101, 0, 2},  {-30, 20, 0, 0}, {180, 400, 3, 3}, {200, 300, 0, -1}, // past the end: nothing
        {-100, 0, 0, -1},                                                       // before the start: nothing
    };
    for (auto& c : cases) {
        auto [first, last] = tableVisibleRange(starts, c.from, c.to);
        EXPECT_EQ(first, c.first) << c.from << ".." << c.to;
        EXPECT_EQ(last, c.last) << c.from << ".." << c.to;
    }
    EXPECT_EQ(tableVisibleRange(tableCellStarts({}), 0, 100).second, -1);
}

TEST_F(TableViewTest, OnlyTheVisibleCellsExistWithIndexZeroAtTheTop) {
    EXPECT_EQ(table->getContainerSize(), Size(200, 1000));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -880));
    EXPECT_EQ(visible(*table, 20), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(src.created, 3);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 950));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0, 900));
    EXPECT_EQ(table->cellAtIndex(0)->getParent(), table->getContainer());
}

TEST_F(TableViewTest, CellsLeavingTheRangeAreReused) {
    table->setContentOffset(Vec2(0, -880 + 200)); // the view now covers 200..320 from the top
    EXPECT_EQ(visible(*table, 20), (std::vector<ssize_t>{4, 5, 6}));
    // No fourth creation means the cells that left were recycled before the new ones were asked
    // for; in the other order there would have been nothing to dequeue.
    EXPECT_EQ(src.created, 3);
    EXPECT_EQ(src.reused, 3);
    EXPECT_EQ(src.recycled, (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(table->usedCellCount(), 3u);
    EXPECT_EQ(table->freeCellCount(), 0u);
    EXPECT_EQ(table->cellAtIndex(4)->getIdx(), 4);
    table->setContentOffset(Vec2(0, -880 + 240)); // 240..360: cell 7 joins, 4 still shows
    EXPECT_EQ(visible(*table, 20), (std::vector<ssize_t>{4, 5, 6, 7}));
}

TEST_F(TableViewTest, ReloadKeepingTheOffsetOrGoingBackToTheTop) {
    table->setContentOffset(Vec2(0, -680));
    src.count = 30;
    table->reloadDataKeepingOffset();
    EXPECT_EQ(table->getContainerSize(), Size(200, 1500));
    // The offset is kept as a number, not as a place in the list: 30 cells put the top at 120 -
    // 1500 = -1380, so -680 lies 700 below it and the view covers 700..820, cells 14 to 16.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -680));
    EXPECT_EQ(visible(*table, 30), (std::vector<ssize_t>{14, 15, 16})); // 820..940 from the top
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1380));
    EXPECT_EQ(visible(*table, 30), (std::vector<ssize_t>{0, 1, 2}));
    // fewer cells than fit: the offset held to the new limit, list still at the top
    src.count = 2;
    table->reloadDataKeepingOffset();
    // Two cells fill 100 of the view's 120, so the offset turns positive: cell 0's upper edge at
    // 100 + 20 meets the top of the view.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 20));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 50));
    EXPECT_EQ(visible(*table, 30), (std::vector<ssize_t>{0, 1}));
    src.count = 0;
    table->reloadData();
    EXPECT_EQ(table->usedCellCount(), 0u);
}

TEST_F(TableViewTest, FillOrderAndDirection) {
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    src.size = Size(50, 120);
    // Changing the direction also picks up the new cell size, with no reload call. Cell 4 would
    // start at 200, exactly the view's right edge, so cell 3 is the last.
    table->setDirection(ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(table->getContainerSize(), Size(1000, 120));
    EXPECT_EQ(visible(*table, 20), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(150, 0));
    EXPECT_EQ(table->indexFromOffset(Vec2(160, 10)), 3);
}

TEST_F(TableViewTest, TapTouchesACellButADragDoesNot) {
    ed()->dispatchTouch(TouchPhase::Began, 1, {100, 110}); // the top cell
    ed()->dispatchTouch(TouchPhase::Ended, 1, {100, 110});
    EXPECT_EQ(src.touched, (std::vector<ssize_t>{0}));
    ed()->dispatchTouch(TouchPhase::Began, 1, {100, 20});
    ed()->dispatchTouch(TouchPhase::Moved, 1, {100, 60});
    ed()->dispatchTouch(TouchPhase::Ended, 1, {100, 60});
    EXPECT_EQ(src.touched.size(), 1u);
    // The finger went up by 40, and -880 + 40 = -840.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -840));
}
