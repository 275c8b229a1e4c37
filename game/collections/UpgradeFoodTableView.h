#pragma once
#include "data/Food.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include <vector>

// The food upgrade list: one cell per unlocked ingredient with its level stars, name, the share it
// adds, and an upgrade button with its star cost (or the perfect badge at the top level).
class UpgradeFoodTableView : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kPictureTag = 20001, kCostTagOffset = 1000;
    static constexpr int kRows = 4, kParticleZ = 3;
    static constexpr float kPictureScale = 1.2f;
    // How long upFoodAct runs: six steps of 0.067 s.
    static constexpr float kUpgradeSeconds = 6 * 0.067f;

    static tk::RefPtr<UpgradeFoodTableView> create() { return tk::makeRef<UpgradeFoodTableView>(); }

    bool init() override;
    // The unlocked ingredients from the player state, and the two upgrade achievements.
    void initVec();
    void createTableView();
    void cellBox(tk::TableViewCell* cell, ssize_t index);
    // Upgrade button tapped (tag = ingredient id).
    void menuCallback(tk::Ref* sender);
    // Ready again; the list redrawn where it was.
    void updataCell();

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    tk::TableView* table() const { return table_; }
    const std::vector<Food>& foods() const { return foods_; }
    bool ready() const { return ready_; }

private:
    std::vector<Food> foods_;
    tk::Size cellSize_;
    tk::TableView* table_ = nullptr;
    bool ready_ = true;
};
