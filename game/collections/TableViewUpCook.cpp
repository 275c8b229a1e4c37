#include "collections/TableViewUpCook.h"

#include "collections/KitchenUpgradeRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/ContentTables.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "framework/HintLayer.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

#include <algorithm>

namespace {
constexpr tk::Color3B kEventText{106, 7, 75};
constexpr const char* kFont = "fonts/BRLNSDB.TTF";
constexpr float kBesideGap = 4;

// A label whose left edge sits just right of `badge`, level with it.
void addBeside(tk::Node* badge, tk::RefPtr<tk::Label> label) {
    if (!badge || !label) return;
    const tk::Rect box = badge->getBoundingBox();
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(box.getMaxX() + kBesideGap, box.getMidY());
}

constexpr float kMinTextScale = 0.6f;
// The facilities' cell is taller by this much than the others: the room opens between the
// description's top and the effect strip, so their two- and three-line descriptions read at size.
constexpr float kFacilityRoom = 50;
// The level stars keep left of this fraction of the width, clear of the prices.
constexpr float kStarsEnd = 0.64f;

// A wrapped text block in the cell: `anchorY` 0.5 centres it on the point, 1 hangs it from it.
// maxHeight > 0: a text that wraps to more lines than fit is drawn at the largest smaller size at which
// it fits (long translations), down to kMinTextScale.
void addText(tk::Node* cell, const std::string& text, float size, tk::Color3B color, tk::Vec2 at,
             float anchorY, float width, float maxHeight = 0) {
    auto label = Utils::getInstance()->addLabel(text, "", size, cell, at, 3, color);
    label->setAnchorPoint({0, anchorY});
    label->setHorizontalAlignment(tk::TextHAlignment::LEFT);
    label->setWidth(width);
    if (maxHeight <= 0 || label->getContentSize().height <= maxHeight) return;
    // drawn smaller, the same screen width holds longer lines, so the text may fit in fewer of them
    for (float scale = 0.95f; scale > kMinTextScale - 0.01f; scale -= 0.05f) {
        label->setWidth(width / scale);
        label->setScale(scale);
        if (label->getContentSize().height * scale <= maxHeight) return;
    }
}
} // namespace

namespace KitchenList {

tk::Size cellSize() {
    auto probe = tk::Sprite::createWithSpriteFrameName("cfsj_cell.png");
    const tk::Size s = probe ? probe->getContentSize() : tk::Size(564, 154);
    return {s.width - 4, s.height - 4};
}

tk::TableView* addTable(tk::Node* parent, tk::TableViewDataSource* source, tk::TableViewDelegate* delegate,
                        tk::Size cell) {
    return Utils::addListView(parent, source, delegate, cell, 4, {320, 580});
}

void addPrices(tk::Node* cell, const UpgradeKitchen& u, tk::Size s, float lift) {
    Utils* ut = Utils::getInstance();
    auto price = [&](const char* icon, int value, float fy) {
        auto sprite = ut->addSpriteFrame(icon, {0.69f * s.width, fy * s.height + lift}, cell, 3);
        addBeside(sprite, ut->addBMFont("bmFont/cfsj_price_num.fnt", std::to_string(value), cell, 3,
                                        tk::TextHAlignment::LEFT, {0, 0}));
    };
    if (u.cashPrice != 0) price("cfsj_cash_ui.png", u.cashPrice, 0.76f);
    price("cfsj_coin_ui.png", u.coinPrice, 0.54f);
}

void addLock(tk::Node* cell, int requiredLevel, bool event, tk::Size s) {
    Utils* ut = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    // The badge reads over the lock's left side.
    ut->addSpriteFrame("cfsj_sd.png", {0.81f * s.width, 0.25f * s.height}, cell, 3);
    auto badge = ut->addSpriteFrame(formatNumber(event ? "level_wsj_%d.png" : "cfsj_gq_%d.png", lang),
                                    {0.77f * s.width, (event ? 0.39f : 0.25f) * s.height}, cell, 4);
    addBeside(badge, ut->addLabel(std::to_string(requiredLevel), kFont, 28, cell, {0, 0}, 4,
                                  event ? kEventText : tk::Color3B::WHITE));
}

bool pay(int coinPrice, int cashPrice) {
    GameData* gd = GameData::getInstance();
    SoundData* sound = SoundData::getInstance();
    if (!KitchenUpgradeRules::canAfford(gd->money, gd->cash, coinPrice, cashPrice)) {
        sound->playSound("mp3/sound_djyx.mp3");
        HintLayer::showOnce(HINT_NO_CASH);
        return false;
    }
    sound->playSound("mp3/sound_cjsj.mp3");
    gd->money -= uint32_t(coinPrice);
    gd->cash -= uint32_t(cashPrice);
    AchievementData* a = AchievementData::getInstance();
    if (coinPrice > 0) a->achievementCount(5, coinPrice);
    if (cashPrice > 0) a->achievementCount(7, cashPrice);
    gd->saveData(GAME_DATA_MONEY);
    gd->saveData(GAME_DATA_CASH);
    TopInformation::getInstance()->updataTopData();
    return true;
}

UpgradeKitchen* find(std::vector<UpgradeKitchen>& group, int id) {
    for (UpgradeKitchen& u : group)
        if (u.id == id) return &u;
    return nullptr;
}

} // namespace KitchenList

std::vector<UpgradeKitchen>* TableViewUpCook::group() const {
    auto& groups = GameData::getInstance()->upgradeVec;
    return size_t(tab_) < groups.size() ? &groups[size_t(tab_)] : nullptr;
}

void TableViewUpCook::createTableView(int tab) {
    if (table_) return;
    tab_ = tab;
    const tk::Size cell = KitchenList::cellSize();
    cell_ = tab == 2 ? tk::Size(cell.width, cell.height + kFacilityRoom) : cell;
    // the view is as high as four of the usual cells; it holds the two taller facility cells
    table_ = KitchenList::addTable(this, this, this, cell);
}

tk::Size TableViewUpCook::cellSizeForTable(tk::TableView*) {
    return cell_;
}

ssize_t TableViewUpCook::numberOfCellsInTableView(tk::TableView*) {
    const auto* g = group();
    return g ? ssize_t(g->size()) : 0;
}

tk::RefPtr<tk::TableViewCell> TableViewUpCook::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    cell->removeAllChildren();
    cellBox(cell, idx);
    return cell;
}

void TableViewUpCook::cellBox(tk::TableViewCell* cell, ssize_t index) {
    const auto* g = group();
    if (!g || index < 0 || size_t(index) >= g->size()) return;
    const UpgradeKitchen& u = (*g)[size_t(index)];
    GameData* gd = GameData::getInstance();
    Utils* ut = Utils::getInstance();
    // Fractions of the usual cell; what lies above the description's top moves up by the extra room of
    // a taller cell, the icon and the max badge by half of it, so they stay centred.
    const float w = cell_.width, h = KitchenList::cellSize().height, room = cell_.height - h;
    const bool tools = tab_ == 0;
    auto at = [&](float fx, float fy) { return tk::Vec2(fx * w, fy * h); };
    auto above = [&](float fx, float fy) { return tk::Vec2(fx * w, fy * h + room); };
    auto middle = [&](float fx, float fy) { return tk::Vec2(fx * w, fy * h + room / 2); };

    auto background = ut->addSpriteFrame("cfsj_cell.png", middle(0.5f, 0.5f), cell, 0);
    if (room > 0 && background->getContentSize().height > 0)
        background->setScaleY((cell_.height + 4) / background->getContentSize().height);
    if (u.level < 1) {
        auto icon =
            ut->addSpriteFrame(formatNumber("cfsj_logo_%d.png", u.id + 1), middle(0.15f, 0.5f), cell, 1);
        icon->setOpacity(150);
    } else {
        ut->addSpriteFrame(formatNumber("cfsj_logo_%d.png", tools ? u.id : u.id + u.level),
                           middle(0.15f, 0.5f), cell, 1, tools ? 0.7f : 1.0f);
    }
    addStars(cell, u, above(0.34f, 0.83f));
    addText(cell, u.name, 22, tk::Color3B::BLACK, above(0.32f, 0.66f), 0.5f, 0.33f * w);
    auto strip = ut->addSpriteFrame("cfsj_sjb.png", at(0.48f, 0.27f), cell, 4);
    // the description fills the room between the name and the effect strip
    const float stripTop = 0.27f * h + strip->getContentSize().height / 2;
    addText(cell, u.description, 18, tk::Color3B::RED, above(0.318f, 0.55f), 1, 0.33f * w,
            0.55f * h + room - stripTop);
    const char* effectIcon = u.id == 3100   ? "cfsj_logo_dh.png"
                             : u.id == 3200 ? "cfsj_logo_jb.png"
                                            : "cfsj_logo_sj.png";
    ut->addSpriteFrame(effectIcon, at(0.35f, 0.27f), cell, 5);
    ut->addBMFont("bmFont/cfsj_num2.fnt", KitchenUpgradeRules::effectText(u.currentEffect, true, tools), cell,
                  5, tk::TextHAlignment::CENTER, at(0.43f, 0.23f));

    const auto view = KitchenUpgradeRules::stepView(u, gd->levelMax, gd->hdLevelMax, ContentTables::get());
    if (view == KitchenUpgradeRules::StepView::Max) {
        ut->addSpriteFrame(formatNumber("cfsj_max_%d.png", gd->language), middle(0.84f, 0.43f), cell, 3);
        return;
    }
    ut->addSpriteFrame("cfsj_sjjt.png", at(0.5f, 0.27f), cell, 5);
    ut->addBMFont("bmFont/cfsj_num2.fnt", KitchenUpgradeRules::effectText(u.nextEffect, false, tools), cell,
                  5, tk::TextHAlignment::CENTER, at(0.57f, 0.23f));
    KitchenList::addPrices(cell, u, {w, h}, room);
    if (view == KitchenUpgradeRules::StepView::Upgrade) {
        ut->addMenuFrame(
            "cfsj_gm_an.png", "", formatNumber("cffsj_sj_%d.png", gd->language),
            [this](tk::Ref* s) { menuCallback(s); }, u.id, at(0.815f, 0.25f), cell, 3);
    } else {
        KitchenList::addLock(cell, u.requiredLevel, view == KitchenUpgradeRules::StepView::LockedByEvent,
                             {w, h});
    }
}

void TableViewUpCook::addStars(tk::Node* cell, const UpgradeKitchen& u, tk::Vec2 first) const {
    Utils* ut = Utils::getInstance();
    auto probe = tk::Sprite::createWithSpriteFrameName("cfsj_star_b.png");
    const float star = probe ? probe->getContentSize().width : 26, w = cell_.width;
    // 0.05 W apart; a long row (the lucky cat's seven) closes up and its stars shrink to keep a gap.
    float step = 0.05f * w, scale = 1;
    if (u.maxLevel > 1) {
        const float room = kStarsEnd * w - star / 2 - first.x;
        if (step * float(u.maxLevel - 1) > room) {
            step = room / float(u.maxLevel - 1);
            scale = std::min(1.0f, step / (star + 4));
        }
    }
    for (int i = 0; i < u.maxLevel; ++i) {
        const tk::Vec2 p(first.x + step * float(i), first.y);
        auto empty = ut->addSpriteFrame("cfsj_star_b.png", p, cell, 1, scale);
        if (i < u.level) {
            ut->addSpriteFrame("cfsj_star_t.png", p, cell, 2, scale);
            empty->setVisible(false);
        }
    }
}

void TableViewUpCook::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    auto* g = group();
    UpgradeKitchen* u = item && g ? KitchenList::find(*g, item->getTag()) : nullptr;
    if (!u) return;
    GameData* gd = GameData::getInstance();
    // Only a step the cell offers: the filler prices of a top level or a locked step are never paid.
    if (KitchenUpgradeRules::stepView(*u, gd->levelMax, gd->hdLevelMax, ContentTables::get()) !=
        KitchenUpgradeRules::StepView::Upgrade)
        return;
    const int id = u->id, level = u->level + 1;
    if (!KitchenList::pay(u->coinPrice, u->cashPrice)) return;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kItemLevel, id).c_str(),
                       std::to_string(level), false);
    gd->initUpgradeVec();
    updataCell();
}

void TableViewUpCook::updataCell() {
    if (table_) table_->reloadDataKeepingOffset();
}
