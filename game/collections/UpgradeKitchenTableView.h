#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/TableView.h"
#include <vector>

// The list of tab 1: drinks and snacks, locked, to buy, or bought with their in-use switch. At most two
// of each family are on sale; a switch is applied one frame after its tap, because applying it
// rebuilds the cells and with them the switch being tapped.
class UpgradeKitchenTableView : public tk::Layer,
                                public tk::TableViewDataSource,
                                public tk::TableViewDelegate {
public:
    static constexpr int kGroup = 1;
    static constexpr int kMarkerTag = 10000; // added to the id: the hidden sprite carrying the delay

    static tk::RefPtr<UpgradeKitchenTableView> create() { return tk::makeRef<UpgradeKitchenTableView>(); }

    void createTableView(int tab);
    void cellBox(tk::TableViewCell* cell, ssize_t index);
    // The buy button (tagged with the item id).
    void menuCallback(tk::Ref* sender);
    // The in-use switch (tagged with the item id).
    void toggleCallback(tk::Ref* sender);
    void delayToggle(tk::Node* marker);
    // Stores the state of the switch of `id`, looked up among `count` records from `first`.
    void updataTickOne(size_t first, size_t count, int id);
    void updataCell();

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    tk::TableView* table() const { return table_; }
    const std::vector<tk::RefPtr<tk::MenuItemToggle>>& switches() const { return switches_; }

private:
    tk::TableView* table_ = nullptr;
    tk::Size cell_;
    // The switches of the cells on show; a cell being refilled takes its own out first.
    std::vector<tk::RefPtr<tk::MenuItemToggle>> switches_;
};
