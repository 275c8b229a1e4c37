/*
 * Shows one group of encyclopedia entries as a grid and opens the card of a collected entry when
 * it is tapped. initSkin() has to run first: it fixes the group and the row size, then makes the
 * table whose callbacks depend on them. The table deals in rows, which tableCellAtIndex() turns
 * into entry indices for countCell(). Entries are read from GameData at each call, so a rebuilt
 * cell shows the current collected flag.
 */
#include "collections/EncyclopediaTableView.h"

#include "collections/CheckedEncyclopedia.h"
#include "collections/EncyclopediaRules.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {
constexpr float kStarGap = 1.01f; // star widths between star centres
constexpr const char* kMask = "baike_view_mask.png";
constexpr const char* kOpenBox = "bk_box_yk.png";
constexpr const char* kClosedBox = "bk_box_wk.png";
} // namespace

// A group number outside GameData's list gives null, which the callers here treat as an empty
// list.
const std::vector<BkModel>* EncyclopediaTableView::entries() const {
    const auto& groups = GameData::getInstance()->bkVec;
    return group_ >= 0 && size_t(group_) < groups.size() ? &groups[size_t(group_)] : nullptr;
}

void EncyclopediaTableView::initSkin(int group) {
    if (table_) return;
    group_ = group;
    // The mask is read as a file for its size only: the view is the mask less 4 each way, three rows.
    auto mask = tk::Sprite::create(kMask);
    const tk::Size m = mask ? mask->getContentSize() : tk::Size(500, 640);
    // With the fallback size of 500 x 640 a row is 496 wide and 636 / 3 = 212 high.
    row_ = tk::Size(m.width - 4, (m.height - 4) / kRowsShown);
    auto box = tk::Sprite::createWithSpriteFrameName(kOpenBox);
    boxWidth_ = box ? box->getContentSize().width : row_.width / 3;
    // Made after the group and row size are set, because the table's callbacks read them.
    table_ = Utils::addListView(this, this, this, row_, kRowsShown, {320, 572});
}

tk::Size EncyclopediaTableView::cellSizeForTable(tk::TableView*) {
    return row_;
}

ssize_t EncyclopediaTableView::numberOfCellsInTableView(tk::TableView*) {
    const auto* e = entries();
    return e ? ssize_t(EncyclopediaRules::rowCount(int(e->size()))) : 0;
}

tk::RefPtr<tk::TableViewCell> EncyclopediaTableView::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A recycled cell still holds the boxes of its former row.
    cell->removeAllChildren();
    for (int column = 0; column < EncyclopediaRules::kPerRow; ++column)
        if (auto box = countCell(idx * EncyclopediaRules::kPerRow + column)) {
            box->setPosition(EncyclopediaRules::boxX(column, row_.width, boxWidth_), 0.5f * row_.height);
            cell->addChild(box, 1);
        }
    return cell;
}

tk::RefPtr<tk::Node> EncyclopediaTableView::countCell(ssize_t index) {
    const auto* e = entries();
    if (!e || index < 0 || size_t(index) >= e->size()) return nullptr;
    const BkModel& bk = (*e)[size_t(index)];
    auto box = tk::Sprite::createWithSpriteFrameName(bk.collected ? kOpenBox : kClosedBox);
    // An empty sprite replaces a missing frame, so the box can still be placed and given children.
    if (!box) box = tk::Sprite::create();
    // An entry not yet collected is a closed box without a button, so there is nothing to tap.
    if (!bk.collected) return box;

    Utils* u = Utils::getInstance();
    const tk::Size s = box->getContentSize();
    // Turns fractions of the box into a point inside it: (0.5, 0.55) in a box of 150 x 200 is (75,
    // 110).
    auto at = [&](float fx, float fy) { return tk::Vec2(fx * s.width, fy * s.height); };
    const std::string picture = "baike_" + std::to_string(bk.id) + ".png";
    u->addSpriteFrame(picture, at(0.5f, 0.55f), box, 1, 0.55f);
    // The tap target: the same picture, smaller and unseen, over the shown one.
    u->addMenuFrame(
        picture, "", "", [this](tk::Ref* sender) { menuCallback(sender); }, bk.id, at(0.5f, 0.55f), box, 2,
        0.4f, 0);
    auto name = u->addLabel(bk.name, "", 20, box, at(0.5f, 0.91f), 3, tk::Color3B::BLACK);
    name->setDimensions(0.85f * s.width, 0);
    name->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    name->setAnchorPoint({0.5f, 1});

    // Width used when the star's frame is missing.
    float starWidth = 26;
    if (auto probe = tk::Sprite::createWithSpriteFrameName("bk_star_s.png"))
        starWidth = probe->getContentSize().width;
    const float step = starWidth * kStarGap;
    const int stars = bk.values[0];
    // Centres the stars on the box. With 3 stars, a step of 26.26 and a box 150 wide, the first
    // stands at 75 - 26.26 = 48.74 and the last at 101.26. With 0 stars the loop adds none.
    const float first = 0.5f * s.width - step * float(stars - 1) / 2;
    for (int i = 0; i < stars; ++i)
        u->addSpriteFrame("bk_star_s.png", {first + step * float(i), 0.22f * s.height}, box, 3);
    for (const auto& bonus : EncyclopediaRules::bonusTexts(bk.values))
        u->addBMFont("bmFont/bk_num2.fnt", bonus.text, box, 3, tk::TextHAlignment::CENTER,
                     at(bonus.x, 0.05f));
    return box;
}

void EncyclopediaTableView::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    const auto* e = entries();
    if (!item || !e) return;
    // The button's tag is the entry's id, and the record is looked up anew, so the card is made
    // from the current data.
    for (const BkModel& bk : *e) {
        if (bk.id != item->getTag() || !bk.collected) continue;
        auto* scene = tk::Director::getInstance()->getRunningScene();
        // Without a running scene there is nowhere to put the card, and the sound is skipped as
        // well.
        if (!scene) return;
        if (auto card = CheckedEncyclopedia::create(bk)) scene->addChild(card, kCardZ);
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        return;
    }
}
