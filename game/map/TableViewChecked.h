#pragma once
#include "data/FinishModel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include <vector>

// The preview's horizontal list of a stage's dishes: plain, with the "new" badge, or a mystery box for
// a dish about to be introduced. A box opens the dish's food-menu page; any other dish toggles its
// recipe chart.
class TableViewChecked : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kIdLabelTag = 1, kMysteryLabelTag = 2, kBoxTag = 1000, kChartZ = 10;

    static tk::RefPtr<TableViewChecked> create() { return tk::makeRef<TableViewChecked>(); }
    bool init() override;
    void createTableView(std::vector<FinishModel> dishes);

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;
    void tableCellTouched(tk::TableView* table, tk::TableViewCell* cell) override;

    tk::TableView* table() const { return table_; }
    // The recipe chart this list opened and the dish it shows (0 when none is showing).
    tk::Node* chart() const { return chart_ && chart_->getParent() ? chart_.get() : nullptr; }
    int chartDish() const { return chart() ? chartDish_ : 0; }

private:
    void cellBox(tk::TableViewCell* cell, ssize_t idx);
    std::vector<FinishModel> dishes_;
    tk::Size cellSize_;
    tk::TableView* table_ = nullptr;
    tk::RefPtr<tk::Node> chart_;
    int chartDish_ = 0;
};
