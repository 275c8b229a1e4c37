#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"

// The achievement list: one cell per record of AchievementData, with the collected tiers as stars,
// the progress towards the next tier, its reward, and a claim button once that tier is reached.
class AchievementTableView : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kRows = 4;
    static constexpr float kMedalScale = 0.9f;

    static tk::RefPtr<AchievementTableView> create() { return tk::makeRef<AchievementTableView>(); }

    bool init() override;
    void createTableView();
    void cellBox(tk::TableViewCell* cell, ssize_t index);
    // Claim button tapped (tag = achievement id): one tier's reward, then the next tier.
    void menuCallback(tk::Ref* sender);
    // The list redrawn where it was.
    void updataCell();

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    tk::TableView* table() const { return table_; }

private:
    tk::Size cellSize_;
    tk::TableView* table_ = nullptr;
};
