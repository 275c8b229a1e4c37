/*
 * Shows one group of capsules as a scrolling list with two boxes per row. createTableView fixes
 * the group and row size and then builds the list, whose callbacks ask for the row count and the
 * cells. Each cell gets its boxes from oneCell, which reads the capsule data afresh through
 * capsules().
 */
#include "collections/TableViewGashapo.h"

#include "collections/CapsuleRules.h"
#include "data/GameData.h"
#include "engine/scene/Sprite.h"
#include "framework/Utils.h"

namespace {
constexpr float kStarGap = 1.01f; // star widths between star centres
}

// Points into GameData's own vector, so fetch it again on each use; null when the group index is
// out of range.
const std::vector<NdModel>* TableViewGashapo::capsules() const {
    const auto& groups = GameData::getInstance()->ndGroupVec;
    return group_ >= 0 && size_t(group_) < groups.size() ? &groups[size_t(group_)] : nullptr;
}

void TableViewGashapo::createTableView(int group) {
    // Only the first call takes effect; a later one with another group changes nothing.
    if (table_) return;
    group_ = group;
    auto probe = tk::Sprite::createWithSpriteFrameName("ndtj_box_0.png");
    const tk::Size box = probe ? probe->getContentSize() : tk::Size(250, 240);
    row_ = tk::Size(box.width * 2, box.height);
    table_ = Utils::addListView(this, this, this, row_, kRowsShown, {320, 586});
}

tk::Size TableViewGashapo::cellSizeForTable(tk::TableView*) {
    return row_;
}

ssize_t TableViewGashapo::numberOfCellsInTableView(tk::TableView*) {
    const auto* c = capsules();
    return c ? ssize_t(CapsuleRules::rowCount(int(c->size()))) : 0;
}

tk::RefPtr<tk::TableViewCell> TableViewGashapo::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A reused cell still holds the boxes of the row it showed before.
    cell->removeAllChildren();
    for (ssize_t i = 0; i < 2; ++i)
        if (auto box = oneCell(idx * 2 + i)) {
            box->setPosition((i == 0 ? 0.25f : 0.75f) * row_.width, 0.5f * row_.height);
            cell->addChild(box, 1);
        }
    return cell;
}

tk::RefPtr<tk::Node> TableViewGashapo::oneCell(ssize_t index) {
    const auto* c = capsules();
    if (!c || index < 0 || size_t(index) >= c->size()) return nullptr;
    const NdModel& m = (*c)[size_t(index)];
    const bool owned = m.owned > 0;
    auto box = tk::Sprite::createWithSpriteFrameName(owned ? "ndtj_box_1.png" : "ndtj_box_0.png");
    // An empty sprite stands in for a missing frame, keeping box non-null for the code below.
    if (!box) box = tk::Sprite::create();
    if (!owned) return box;

    Utils* u = Utils::getInstance();
    const tk::Size s = box->getContentSize();
    auto at = [&](float fx, float fy) { return tk::Vec2(fx * s.width, fy * s.height); };
    u->addBMFont("bmFont/cp_num1.fnt", CapsuleRules::catalogueText(m.id), box, 2, tk::TextHAlignment::CENTER,
                 at(0.11f, 0.91f));
    u->addSpriteFrame(m.image, at(0.5f, 0.5f), box, 1, 0.6f);
    u->addSpriteFrame("ndtj_lv_" + std::to_string(m.pool) + ".png", at(0.84f, 0.9f), box, 2);
    float starWidth = 26;
    if (auto probe = tk::Sprite::createWithSpriteFrameName("ndtj_xx.png"))
        starWidth = probe->getContentSize().width;
    const float step = starWidth * kStarGap;
    // Centres the row of stars: 3 stars at a step of 26.26 start 26.26 left of the middle.
    const float first = 0.5f * s.width - step * float(m.grade - 1) / 2;
    for (int i = 0; i < m.grade; ++i)
        u->addSpriteFrame("ndtj_xx.png", {first + step * float(i), 0.22f * s.height}, box, 2);
    u->addLabel(m.name, "", 20, box, at(0.5f, 0.09f), 2, tk::Color3B::BLACK);
    return box;
}
