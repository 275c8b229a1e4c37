#pragma once
#include "data/BkModel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include <vector>

// One tab of the encyclopedia: a group of GameData's bkVec, three entries a row, three rows in view,
// sized from the list's mask picture. A collected entry shows its picture, name, stars and bonuses
// and opens its card when tapped; the others show a closed box.
class EncyclopediaTableView : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kRowsShown = 3;
    static constexpr int kCardZ = 100;

    static tk::RefPtr<EncyclopediaTableView> create() { return tk::makeRef<EncyclopediaTableView>(); }

    void initSkin(int group);
    // Entry `index` of the group in its box (null past the group's end).
    tk::RefPtr<tk::Node> countCell(ssize_t index);
    // A collected entry's picture was tapped (the button's tag is the entry's id).
    void menuCallback(tk::Ref* sender);

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    int group() const { return group_; }
    tk::TableView* table() const { return table_; }
    tk::Size rowSize() const { return row_; }

private:
    const std::vector<BkModel>* entries() const;

    tk::TableView* table_ = nullptr;
    tk::Size row_;
    float boxWidth_ = 0;
    int group_ = 0;
};
