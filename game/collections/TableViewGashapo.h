#pragma once
#include "data/NdModel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include <vector>

// One tab of the capsule book: a group of GameData's ndGroupVec, two capsules a row. An owned
// capsule shows its number, picture, badge, stars and name; the others only the empty box.
class TableViewGashapo : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kRowsShown = 2;

    static tk::RefPtr<TableViewGashapo> create() { return tk::makeRef<TableViewGashapo>(); }

    void createTableView(int group);
    // Capsule `index` of the group in a box (null past the group's end).
    tk::RefPtr<tk::Node> oneCell(ssize_t index);

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    int group() const { return group_; }
    tk::TableView* table() const { return table_; }

private:
    const std::vector<NdModel>* capsules() const;

    tk::TableView* table_ = nullptr;
    tk::Size row_;
    int group_ = 0;
};
