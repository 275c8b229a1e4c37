/*
 * Fills a horizontal table with a stage's dishes and answers touches on them. createTableView
 * stores the models and builds the table, which then asks this object for the count, size and
 * content of its cells. cellBox leaves hidden labels in each cell it fills, and tableCellTouched
 * reads them back to learn which dish was touched and whether it is a mystery box. The open recipe
 * chart is remembered here but hangs on this layer's parent.
 */
#include "map/TableViewChecked.h"

#include "collections/FoodMenuLayer.h"
#include "data/ContentTables.h"
#include "data/GameData.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/Utils.h"
#include "map/PreviewRules.h"
#include "shift/FinishFlowChart.h"

#include <algorithm>

bool TableViewChecked::init() {
    if (!Layer::init()) return false;
    tk::ArmatureDataManager::getInstance()->addArmatureFileInfo("skeleton/Shoushihezixiao_1109.png",
                                                                "skeleton/Shoushihezixiao_1109.plist",
                                                                "skeleton/Shoushihezixiao_1109.xml");
    // The mask picture is only measured, not shown: it gives the cell size, with 130 by 130 as the
    // fallback.
    auto mask = tk::Sprite::createWithSpriteFrameName("xg_mask.png");
    cellSize_ = mask ? mask->getContentSize() : tk::Size(130, 130);
    return true;
}

// Can be called again with a new list: the old table is taken off first. The models are stored
// before the table is created, because the table reads them through this object.
void TableViewChecked::createTableView(std::vector<FinishModel> dishes) {
    dishes_ = std::move(dishes);
    if (table_) table_->removeFromParent();
    // Four cells wide; a shorter list gets a view just as wide, so its dishes sit centred under the
    // goals instead of pressed against the right edge (a list narrower than its view is held there).
    const size_t shown = std::clamp<size_t>(dishes_.size(), 1, 4);
    // With cells of 130 by 130, two dishes give a view 260 wide and 195 high, placed 130 left of
    // the centre. An empty list still gets one cell's width.
    const tk::Size view(cellSize_.width * float(shown), cellSize_.height * 1.5f);
    auto table = tk::TableView::create(this, view);
    table->setDirection(tk::ScrollView::Direction::HORIZONTAL);
    table->setDelegate(this);
    const tk::Vec2 centre = Utils::setAbsolutePos(320, 370);
    table->setPosition(centre.x - view.width / 2, centre.y - view.height / 2);
    table_ = table;
    addChild(table, 1);
    table->reloadData();
}

tk::Size TableViewChecked::cellSizeForTable(tk::TableView*) {
    return cellSize_;
}

ssize_t TableViewChecked::numberOfCellsInTableView(tk::TableView*) {
    return ssize_t(dishes_.size());
}

tk::RefPtr<tk::TableViewCell> TableViewChecked::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A reused cell still holds another dish's pictures and labels; left in, they would answer the
    // tag lookups in tableCellTouched.
    cell->removeAllChildren();
    cellBox(cell, idx);
    return cell;
}

// Dish ids run from 1001 to 1144 and the content table counts from 1, so 1005 looks up entry 5. An
// id outside that range or without an entry leaves the cell bare, and with no id label a touch on
// it does nothing.
void TableViewChecked::cellBox(tk::TableViewCell* cell, ssize_t idx) {
    if (idx < 0 || size_t(idx) >= dishes_.size()) return;
    const FinishModel& m = dishes_[size_t(idx)];
    const int id = m.dishId;
    const ContentTables::Dish* dish = ContentTables::get().dish(id - 1000);
    if (!dish || id < 1001 || id > 1144) return;
    GameData* gd = GameData::getInstance();
    const int counter = PreviewRules::dishCounter(id, gd->stageCount, gd->hdStageCount);
    const PreviewRules::DishCell kind = PreviewRules::dishCell(id, counter, dish->unlock, m.introState);
    const float w = cellSize_.width, h = cellSize_.height;
    Utils* u = Utils::getInstance();
    if (kind == PreviewRules::DishCell::MysteryBox) {
        auto box = tk::Armature::create("hezidonghua5x_1015_xiao");
        box->setPosition(w / 2, h / 2);
        box->getAnimation()->playWithIndex(0, 1);
        cell->addChild(box, 1, kBoxTag);
        // Only the presence of this label matters: it tells tableCellTouched that the cell is a
        // box.
        auto hidden = tk::Label::createWithSystemFont(std::to_string(id), "", 10);
        hidden->setVisible(false);
        cell->addChild(hidden, 0, kMysteryLabelTag);
    } else {
        // Standing on the cell's floor, 10 points up.
        auto image =
            u->addSpriteFrame("finish_" + std::to_string(id) + "_" + std::to_string(m.kitchenware) + ".png",
                              {w / 2, 10}, cell, 1);
        image->setAnchorPoint({0.5f, 0});
        if (kind == PreviewRules::DishCell::NewBadge)
            u->addSpriteFrame("xg_new.png", {w * 0.81f, h * 0.6f}, cell, 2);
    }
    auto idLabel = tk::Label::createWithSystemFont(std::to_string(id), "", 10);
    idLabel->setVisible(false);
    cell->addChild(idLabel, 0, kIdLabelTag);
}

void TableViewChecked::tableCellTouched(tk::TableView*, tk::TableViewCell* cell) {
    auto* idLabel = cell ? cell->getChildByTag<tk::Label>(kIdLabelTag) : nullptr;
    if (!idLabel) return;
    // The text was written by cellBox from an int, so the conversion can't fail on it.
    const int id = std::stoi(idLabel->getString());
    GameData* gd = GameData::getInstance();
    if (cell->getChildByTag(kMysteryLabelTag)) {
        FoodMenuLayer::open(id);
        for (FoodMenu& r : gd->foodMenuVec)
            if (r.id == id) r.state = 2;
        return;
    }
    // chart() is null once the card has left its parent by itself, so touching the same dish then
    // opens it again. With a card showing, the same dish closes it and another dish replaces it.
    if (chart()) {
        const int shown = chartDish_;
        chart_->removeFromParent();
        chart_.reset();
        chartDish_ = 0;
        if (shown == id) return; // a second touch closes it
    }
    if (!getParent()) return;
    auto card = FinishFlowChart::create(false, id);
    if (!card) return;
    chart_ = card;
    chartDish_ = id;
    // The card becomes a sibling of this list, so its depth of 10 counts among the parent's
    // children.
    getParent()->addChild(card, kChartZ);
}
