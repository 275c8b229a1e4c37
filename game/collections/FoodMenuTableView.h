#pragma once
#include "data/FoodMenu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"

// The food menu's list: rows of three dishes, locked, a gift box for a dish just unlocked and not yet
// shown (tapping it plays the reveal), or known with number, price, name and recipe card.
class FoodMenuLayer;

class FoodMenuTableView : public tk::Layer, public tk::TableViewDataSource, public tk::TableViewDelegate {
public:
    static constexpr int kPerRow = 3, kRows = 48;
    static constexpr int kRevealZ = 50, kCardZ = 20, kGiftBoxZ = 3;
    static constexpr float kRevealDelay = 0.5f;

    static tk::RefPtr<FoodMenuTableView> create() { return tk::makeRef<FoodMenuTableView>(); }
    // Rebuilds GameData's foodMenuVec from the counters and the save and reports the unlocked count
    // (achievement tag 4); the map calls it when it is built.
    static void initAoFoodMenu();
    static bool foodMenuRedPoint();

    bool init() override;
    void initSkin(int page, int dishId);
    void createTableView();
    // Fills one row: the three dishes 3 x index ...
    void countCell(tk::TableViewCell* cell, ssize_t index);
    void menuCallback(tk::Ref* sender);
    void openChickedCell();
    void updataTableView();

    tk::Size cellSizeForTable(tk::TableView* table) override;
    tk::RefPtr<tk::TableViewCell> tableCellAtIndex(tk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(tk::TableView* table) override;

    tk::TableView* table() const { return table_; }
    int chosenDish() const { return chosen_; }

private:
    // The food menu holding this list (it sits in the menu's sliding content).
    FoodMenuLayer* owner() const;
    tk::Size rowSize_, dishSize_;
    tk::TableView* table_ = nullptr;
    int chosen_ = 0;
};
