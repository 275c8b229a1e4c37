#pragma once
#include "data/UpgradeKitchen.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include <string>
#include <vector>

// Pieces both kitchen upgrade lists share: the cell size, the table, prices and lock, and paying.
namespace KitchenList {
// The size of "cfsj_cell.png" less 4 in each direction.
tk::Size cellSize();
// One cell wide and four high, centred on the design point (320, 580), filled from the top.
tk::TableView* addTable(tk::Node* parent, tk::TableViewDataSource* source, tk::TableViewDelegate* delegate,
                        tk::Size cell);
// The cash price (when there is one) and the coin price, each beside its icon; `lift` moves both up
// (the taller facility cell).
void addPrices(tk::Node* cell, const UpgradeKitchen& u, tk::Size s, float lift = 0);
// The lock with the level badge (or the event badge) and the level needed beside it.
void addLock(tk::Node* cell, int requiredLevel, bool event, tk::Size s);
// Takes both prices (achievement tags 5 and 7) and saves the balances with the purchase, so a save
// never holds the one without the other; or refuses with the click and the shortage hint.
bool pay(int coinPrice, int cashPrice);
// The record of `id` in `group`, or null.
UpgradeKitchen* find(std::vector<UpgradeKitchen>& group, int id);
} // namespace KitchenList

// The list of tab 0 (kitchenware) or tab 2 (facilities): level stars, the effect now and after the
// next step, the step's prices and the upgrade button, or the lock, or the max badge.
class TableViewUpCook : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static tk::RefPtr<TableViewUpCook> create() { return tk::makeRef<TableViewUpCook>(); }

    // Tab 0 or 2; the records are GameData's upgradeVec group of that number.
    void createTableView(int tab);
    void cellBox(tk::TableViewCell* cell, ssize_t index);
    // The upgrade button (tagged with the item id).
    void menuCallback(tk::Ref* sender);
    void updataCell();

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    int tab() const { return tab_; }
    tk::TableView* table() const { return table_; }

private:
    std::vector<UpgradeKitchen>* group() const;
    // The level stars in a row from `first`, full below the level.
    void addStars(tk::Node* cell, const UpgradeKitchen& u, tk::Vec2 first) const;
    tk::TableView* table_ = nullptr;
    tk::Size cell_;
    int tab_ = 0;
};
