/*
 * Rebuilds the dish records and shows them three to a row. A record's state decides both the
 * drawing and the tap: 2 gives the full cell and opens the recipe card, 1 gives a gift box that
 * leads to the reveal, and other values give a bare lock. A tapped box and a dish passed in at
 * opening share one path: the id goes into chosen_ and openChickedCell uses it up. Cells read
 * foodMenuVec only while they are filled, so a changed state shows after updataTableView.
 */
#include "collections/FoodMenuTableView.h"

#include "collections/FoodMenuLayer.h"
#include "data/AchievementData.h"
#include "data/ContentTables.h"
#include "data/FoodMenuData.h"
#include "data/GameData.h"
#include "data/SavePropStore.h"
#include "engine/base/Concat.h"
#include "engine/core/Director.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/LabelFit.h"
#include "framework/NumberFormat.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/CheckedLayer.h"
#include "map/PreviewRules.h"
#include "map/Studyed.h"
#include "shift/FinishFlowChartMenu.h"

namespace {

// Returns a pointer into foodMenuVec itself, so callers can change the record. It must not be kept
// across initAoFoodMenu, which replaces the whole vector.
FoodMenu* findRecord(int id) {
    for (FoodMenu& r : GameData::getInstance()->foodMenuVec)
        if (r.id == id) return &r;
    return nullptr;
}

} // namespace

void FoodMenuTableView::initAoFoodMenu() {
    GameData* gd = GameData::getInstance();
    auto menu = FoodMenuData::initAoFoodMenu(
        gd->stageCount, gd->hdStageCount, SavePropStore::getInstance(),
        [](const std::string& key) { return ReadJson::getInstance()->getStringByKey(key); },
        ContentTables::get());
    // Only the records are moved out, so menu.unlocked can still be read below.
    gd->foodMenuVec = std::move(menu.records);
    AchievementData::getInstance()->achievementCount(4, menu.unlocked);
}

bool FoodMenuTableView::foodMenuRedPoint() {
    return FoodMenuData::foodMenuRedPoint(GameData::getInstance()->foodMenuVec);
}

bool FoodMenuTableView::init() {
    if (!Layer::init()) return false;
    tk::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "skeleton/hezidonghua_1015.png", "skeleton/hezidonghua_1015.plist", "skeleton/hezidonghua_1015.xml");
    auto frame = tk::Sprite::createWithSpriteFrameName("cp_zz.png");
    const tk::Size zz = frame ? frame->getContentSize() : tk::Size();
    // Three rows share the mask picture's height after 36 is taken off. A mask of 600 x 936 gives
    // rows of 596 x 300.
    rowSize_ = tk::Size(zz.width - 4, (zz.height - 36) / 3);
    auto cell = tk::Sprite::createWithSpriteFrameName("cp_cell.png");
    dishSize_ = cell ? cell->getContentSize() : tk::Size();
    return true;
}

void FoodMenuTableView::initSkin(int, int dishId) {
    // The id waits in chosen_ until the timer fires; with 0 the timer does nothing. The page
    // argument is ignored.
    chosen_ = dishId;
    createTableView();
    scheduleOnce([this](float) { openChickedCell(); }, kRevealDelay, "openChickedCell");
}

void FoodMenuTableView::createTableView() {
    table_ = Utils::addListView(this, this, this, rowSize_, 3, {320, 635});
}

tk::Size FoodMenuTableView::cellSizeForTable(tk::TableView*) {
    return rowSize_;
}

ssize_t FoodMenuTableView::numberOfCellsInTableView(tk::TableView*) {
    return kRows;
}

tk::RefPtr<tk::TableViewCell> FoodMenuTableView::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A dequeued cell still holds the dishes of the row it showed before, so it is emptied before
    // countCell adds the new ones.
    cell->removeAllChildren();
    countCell(cell, idx);
    return cell;
}

void FoodMenuTableView::countCell(tk::TableViewCell* cell, ssize_t index) {
    GameData* gd = GameData::getInstance();
    Utils* u = Utils::getInstance();
    const float w = dishSize_.width, h = dishSize_.height;
    // Outer columns sit 20 in from the row's edges and the middle one is centred. With a row 600
    // wide and a dish cell 180 wide the centres are 110, 300 and 490.
    const float xs[kPerRow] = {w / 2 + 20, rowSize_.width / 2, rowSize_.width - w / 2 - 20};
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    for (int j = 0; j < kPerRow; ++j) {
        // Row 2, column 1 is record 2 x 3 + 1 = 7. The row count is fixed at 48, so rows past the
        // end of the records stay empty.
        const size_t i = size_t(index) * kPerRow + size_t(j);
        if (i >= gd->foodMenuVec.size()) break;
        const FoodMenu& r = gd->foodMenuVec[i];
        const tk::Vec2 pos(xs[j], rowSize_.height / 2);
        if (r.state != 2) {
            auto lock = u->addSpriteFrame("cp_cell_lock.png", pos, cell, 1);
            if (r.state != 1) continue;
            // This sprite is made only to measure the picture's height and is not added to the
            // cell.
            auto picture = tk::Sprite::createWithSpriteFrameName(r.image);
            const float ph = picture ? picture->getContentSize().height : 0;
            auto button =
                u->addMenuFrame(r.image, "", "", cb, r.id, {w / 2, 0.37f * h + 0.35f * ph}, lock, 2, 0.5f, 0);
            auto box = tk::Armature::create("hezidonghua_1015");
            box->setPosition(w * 0.5f, h * 0.57f);
            box->getAnimation()->playWithIndex(0, 1);
            lock->addChild(box, kGiftBoxZ);
            continue;
        }
        auto back = u->addSpriteFrame("cp_cell.png", pos, cell, 1);
        // The final position depends on the picture's own height, so it is added at the origin
        // first and moved once measured. The 0.35 is half of the 0.7 given here: with h = 200 and
        // a picture 100 high, y is 74 + 35 = 109.
        auto picture = u->addSpriteFrame(r.image, {0, 0}, back, 1, 0.7f);
        const float ph = picture->getContentSize().height;
        const tk::Vec2 at(w / 2, 0.37f * h + 0.35f * ph);
        picture->setPosition(at);
        u->addMenuFrame(r.image, "", "", cb, r.id, at, back, 2, 0.5f, 0);
        // Dish ids start above 1000, so id 1007 is shown as 007; the content table is looked up
        // with the same reduced number.
        u->addBMFont("bmFont/cp_num1.fnt", formatNumber("%03d", r.id - 1000), back, 3,
                     tk::TextHAlignment::CENTER, {0.16f * w, 0.88f * h});
        u->addBMFont("bmFont/cp_num2.fnt", tk::concat("$", std::to_string(r.price)), back, 3,
                     tk::TextHAlignment::CENTER, {0.5f * w, 0.25f * h});
        const ContentTables::Dish* d = ContentTables::get().dish(r.id - 1000);
        // The mark appears only while the dish's unlock value equals the current counter, so it
        // goes once the counter moves on. The lookup may give null, hence the check on d.
        if (d && d->unlock == PreviewRules::dishCounter(r.id, gd->stageCount, gd->hdStageCount))
            u->addSpriteFrame("cp_new.png", {0.84f * w, 0.98f * h}, back, 4);
        // Dark words on the light cell, on one line that shrinks when the name is long.
        auto name = u->addLabel(r.name, "", 18, back, {0.5f * w, 0.12f * h}, 3, {93, 54, 30});
        name->setHorizontalAlignment(tk::TextHAlignment::CENTER);
        fitLabel(name.get(), {0.9f * w, 0});
    }
}

void FoodMenuTableView::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    FoodMenu* r = item ? findRecord(item->getTag()) : nullptr;
    if (!r) return;
    if (r->state == 2) {
        tk::Node* scene = tk::Director::getInstance()->getRunningScene();
        auto card = FinishFlowChartMenu::create(*r);
        if (scene && card) scene->addChild(card, kCardZ);
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    } else if (r->state == 1) {
        // openChickedCell may take the whole menu off its parent. The lines after it use only r,
        // which points into GameData, and no member of this list.
        chosen_ = r->id;
        openChickedCell();
        r->state = 2;
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    }
}

void FoodMenuTableView::openChickedCell() {
    if (chosen_ == 0) return;
    const FoodMenu* r = findRecord(chosen_);
    // Cleared before the lookup, so one request gives at most one reveal. A gift box tapped before
    // the opening timer fires also uses up chosen_, and the timer then finds 0.
    chosen_ = 0;
    if (!r) return;
    tk::Node* scene = tk::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto reveal = Studyed::create();
    if (!reveal) return;
    reveal->initSkin(*r, this);
    scene->addChild(reveal, kRevealZ);
    tk::Node* host = CheckedLayer::host();
    // Back to the preview the dish was introduced from.
    if (host && host->getChildByTag(CheckedLayer::kTag)) {
        if (FoodMenuLayer* menu = owner()) menu->removeFromParent();
    }
}

FoodMenuLayer* FoodMenuTableView::owner() const {
    // The list hangs below the menu's content layer, so the direct parent is not the menu and the
    // search climbs on. It ends in null when the list is not under a menu.
    for (tk::Node* n = getParent(); n; n = n->getParent())
        if (auto* menu = dynamic_cast<FoodMenuLayer*>(n)) return menu;
    return nullptr;
}

void FoodMenuTableView::updataTableView() {
    // The cells and the progress text come from the same records, so both are refreshed together.
    if (table_) table_->reloadDataKeepingOffset();
    if (FoodMenuLayer* menu = owner()) menu->updataProgress();
}
