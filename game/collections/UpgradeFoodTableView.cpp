/*
 * Shows the unlocked ingredients as a scrolling list and carries out their upgrades. The cells
 * draw from foods_, a set of copies, while GameData's upFoodVec holds the player's real records;
 * an upgrade changes the real record and the save, then brings the copy into line. The cell on
 * screen is redrawn later, when a timer matching the picture's animation calls updataCell. Until
 * then ready_ is false and further upgrades are refused. Anything that changes the real records
 * from outside has to call initVec and then updataCell, in that order.
 */
#include "collections/UpgradeFoodTableView.h"

#include "collections/FoodUpgradeRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/TextTemplate.h"
#include "framework/ActionUtil.h"
#include "framework/LabelFit.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {

// Name and description on the light cell.
constexpr tk::Color3B kNameColor{27, 94, 32};
constexpr tk::Color3B kDescriptionColor{85, 85, 85};

// Returns a pointer into GameData's own vector, so changes made through it are changes to the
// player state. It is good only while that vector keeps its size; an unknown id gives null.
Food* playerFood(int id) {
    for (Food& f : GameData::getInstance()->upFoodVec)
        if (f.id == id) return &f;
    return nullptr;
}

// Each level adds 5 to the number put in the text: level 3 gives 15. UpgradeFoodLayer's reset
// fills the same template with 0, which matches level 0 here.
std::string levelDescription(int level) {
    return fillTemplate(ReadJson::getInstance()->getStringByKey("scsj_tysm"),
                        {static_cast<long long>(level) * 5});
}

} // namespace

bool UpgradeFoodTableView::init() {
    if (!Layer::init()) return false;
    auto frame = tk::Sprite::createWithSpriteFrameName("scsj_cellBox.png");
    const tk::Size box = frame ? frame->getContentSize() : tk::Size();
    // Rows are 4 smaller than the box picture, which cellBox still draws at full size. A box 100
    // high gets a row of 96, so neighbouring boxes overlap by 4.
    cellSize_ = tk::Size(box.width - 4, box.height - 4);
    initVec();
    createTableView();
    return true;
}

// Starts from an empty list, so repeated calls add no duplicates. Both achievement totals are
// counted over the unlocked ingredients only.
void UpgradeFoodTableView::initVec() {
    foods_.clear();
    for (const Food& f : GameData::getInstance()->upFoodVec)
        if (f.state > 0) foods_.push_back(f);
    const FoodLevelCounts counts = countFoodLevels(foods_);
    AchievementData::getInstance()->achievementCount(10, counts.aboveTwo);
    AchievementData::getInstance()->achievementCount(11, counts.aboveFour);
}

void UpgradeFoodTableView::createTableView() {
    table_ = Utils::addListView(this, this, this, cellSize_, kRows, {320, 646});
}

tk::Size UpgradeFoodTableView::cellSizeForTable(tk::TableView*) {
    return cellSize_;
}

ssize_t UpgradeFoodTableView::numberOfCellsInTableView(tk::TableView*) {
    return ssize_t(foods_.size());
}

tk::RefPtr<tk::TableViewCell> UpgradeFoodTableView::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A reused cell still carries the children of its former row, and cellBox only adds, so they
    // must go first.
    cell->removeAllChildren();
    cellBox(cell, idx);
    return cell;
}

void UpgradeFoodTableView::cellBox(tk::TableViewCell* cell, ssize_t index) {
    // An index outside the list leaves the cell empty.
    if (index < 0 || size_t(index) >= foods_.size()) return;
    const Food& f = foods_[size_t(index)];
    Utils* u = Utils::getInstance();
    auto back = u->addSpriteFrame("scsj_cellBox.png", {cellSize_.width / 2, cellSize_.height / 2}, cell, 0);
    // Positions below are fractions of the background's size, not of the slightly smaller cell,
    // because the parts are its children.
    const float w = back->getContentSize().width, h = back->getContentSize().height;
    auto picture = u->addSpriteFrame(f.image, {0.15f * w, 0.58f * h}, back, 1, kPictureScale);
    picture->setTag(kPictureTag);
    // One place per possible level, 0.05 of the width apart. At level 2 the places at 0.07 and
    // 0.12 get a full star and hide their empty one; the rest stay empty.
    for (int i = 0; i < kFoodMaxLevel; ++i) {
        const tk::Vec2 at(0.07f * w + 0.05f * w * float(i), 0.16f * h);
        auto empty = u->addSpriteFrame("scsj_star_b.png", at, back, 1);
        if (i < f.level) {
            empty->setVisible(false);
            u->addSpriteFrame("scsj_star_t.png", at, back, 2);
        }
    }
    auto name = u->addLabel(f.name, "", 28, back, {0.28f * w, 0.8f * h}, 1, kNameColor);
    name->setAnchorPoint({0, 0.5f});
    name->setHorizontalAlignment(tk::TextHAlignment::LEFT);
    auto description = u->addLabel(f.description, "", 25, back, {0.28f * w, 0.55f * h}, 1, kDescriptionColor);
    description->setAnchorPoint({0, 0.5f});
    description->setHorizontalAlignment(tk::TextHAlignment::LEFT);
    // The words end before the star cost (or the finished stamp) on the right of the cell.
    fitLabel(description.get(), {(f.level >= kFoodMaxLevel ? 0.67f : 0.73f) * w - 0.28f * w, 0.3f * h}, true);
    // A finished ingredient gets the stamp and neither button nor cost, so no tap can start from
    // its cell.
    if (f.level >= kFoodMaxLevel) {
        u->addSpriteFrame("perfect_" + std::to_string(GameData::getInstance()->language) + ".png",
                          {0.82f * w, 0.5f * h}, back, 1);
        return;
    }
    // The food id travels as the button's tag; menuCallback has no other way to know which
    // ingredient was tapped.
    u->addMenuFrame(
        "scsj_sjan.png", "", "scsj_sj_" + std::to_string(GameData::getInstance()->language) + ".png",
        [this](tk::Ref* s) { menuCallback(s); }, f.id, {0.82f * w, 0.25f * h}, back, 1);
    auto icon = u->addSpriteFrame("scsj_star.png", {0.79f * w, 0.7f * h}, back, 1);
    // Finds the icon's right edge whatever its anchor: 40 wide and anchored at 0.5, it ends 20
    // right of its position, and the cost begins 10 beyond that.
    const float right = icon->getPositionX() + icon->getContentSize().width * (1 - icon->getAnchorPoint().x);
    auto cost = u->addBMFont("bmFont/star_num.fnt", std::to_string(foodStepCost(f.level)), back, 1,
                             tk::TextHAlignment::LEFT, {right + 10, 0.7f * h});
    cost->setAnchorPoint({0, 0.5f});
    // Lets menuCallback find this label from the id alone: id 12 is tagged 1012.
    cost->setTag(f.id + kCostTagOffset);
}

void UpgradeFoodTableView::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    const int id = item->getTag();
    // The button sits in its menu on the cell's background, beside the picture and the cost.
    tk::Node* back = item->getParent() ? item->getParent()->getParent() : nullptr;
    auto* costLabel = back ? dynamic_cast<tk::Label*>(back->getChildByTag(id + kCostTagOffset)) : nullptr;
    // The cost is read back from the label, so the stars charged are the number the player saw.
    // With no label found, kFoodMissingCost stands in.
    const int cost = costLabel ? foodCostFromText(costLabel->getString()) : kFoodMissingCost;
    GameData* gd = GameData::getInstance();
    Food* food = playerFood(id);
    // The null test must stay first, since the next condition reads food->level.
    if (!food || !canUpgradeFood(food->level, cost, availableStars(gd->starTotal, gd->starsSpent), ready_)) {
        SoundData::getInstance()->playSound("mp3/sound_djwx.mp3");
        return;
    }
    // The cell keeps showing the old level and cost for about 0.4 s (6 × 0.067), so a second tap
    // in that time must not count.
    ready_ = false;
    if (tk::Node* picture = back->getChildByTag(kPictureTag)) {
        ActionUtil::getInstance()->upFoodAct(picture, kPictureScale, 0);
        // The sparkle belongs to the list, not the cell, so the redraw that empties the cells does
        // not cut it off. That is why the picture's position goes through world space into the
        // list's own.
        const tk::Vec2 at = convertToNodeSpace(back->convertToWorldSpace(picture->getPosition()));
        Utils::getInstance()->addParticle("lz/particle_jinbi10.plist", at, this, kParticleZ);
    }
    // Timed on the list, not the picture: a cell scrolled away or reused stops its picture's actions,
    // and the list would stay busy for good.
    scheduleOnce([this](float) { updataCell(); }, kUpgradeSeconds, "updataCell");
    SoundData::getInstance()->playSound("mp3/sound_cjsj.mp3");

    gd->starsSpent += cost;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kStarsSpent, std::to_string(gd->starsSpent), false);
    food->level += 1;
    food->price = foodPrice(food->level);
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kIngredientLevel, id).c_str(),
                       std::to_string(food->level), false);
    food->description = levelDescription(food->level);
    // Updates the copy in place for the coming redraw. Level and description are enough, as
    // cellBox works out the cost from the level.
    for (Food& mine : foods_)
        if (mine.id == id) {
            mine.level = food->level;
            mine.description = food->description;
        }
}

void UpgradeFoodTableView::updataCell() {
    // The timer may still be pending when a reset calls this directly; dropping it avoids a second
    // redraw.
    unschedule("updataCell");
    ready_ = true;
    if (table_) table_->reloadDataKeepingOffset();
}
