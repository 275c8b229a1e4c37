/*
 * Shows one upgrade group of GameData as table rows and carries out the taps on them. cellBox
 * builds a row from its record, so a tap changes the record and the save first and then reloads
 * the table. A purchase does this directly in menuCallback. A switch goes from toggleCallback
 * through the row's hidden marker to delayToggle and updataTickOne, where its state is stored.
 * switches_ has to follow the cells on show, because updataTickOne reads the wanted state from the
 * toggle itself.
 */
#include "collections/UpgradeKitchenTableView.h"

#include "collections/KitchenUpgradeRules.h"
#include "collections/TableViewUpCook.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

#include <algorithm>

namespace {
// Null while GameData holds fewer than two groups; callers then treat the list as empty or ignore
// the tap.
std::vector<UpgradeKitchen>* saleGroup() {
    auto& groups = GameData::getInstance()->upgradeVec;
    return groups.size() > size_t(UpgradeKitchenTableView::kGroup) ? &groups[UpgradeKitchenTableView::kGroup]
                                                                   : nullptr;
}

// Walks up the parents; a node counts as inside itself, and a null node is inside nothing.
bool inside(const tk::Node* node, const tk::Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

// The anchor's x is 0, so `at` is the left edge of the text. With anchorY 1 the text hangs down
// from `at`, with 0.5 it is centred on that height.
void addText(tk::Node* cell, const std::string& text, float size, tk::Color3B color, tk::Vec2 at,
             float anchorY, float width) {
    auto label = Utils::getInstance()->addLabel(text, "", size, cell, at, 3, color);
    label->setAnchorPoint({0, anchorY});
    label->setHorizontalAlignment(tk::TextHAlignment::LEFT);
    label->setWidth(width);
}
} // namespace

void UpgradeKitchenTableView::createTableView(int) {
    // A second call keeps the existing table and its scroll position.
    if (table_) return;
    cell_ = KitchenList::cellSize();
    table_ = KitchenList::addTable(this, this, this, cell_);
}

tk::Size UpgradeKitchenTableView::cellSizeForTable(tk::TableView*) {
    return cell_;
}

ssize_t UpgradeKitchenTableView::numberOfCellsInTableView(tk::TableView*) {
    const auto* g = saleGroup();
    return g ? ssize_t(g->size()) : 0;
}

tk::RefPtr<tk::TableViewCell> UpgradeKitchenTableView::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A reused cell still holds the toggle of the row it showed before. It has to leave switches_
    // before removeAllChildren, since inside() finds it through its parents and that link is gone
    // afterwards.
    std::erase_if(switches_,
                  [&](const tk::RefPtr<tk::MenuItemToggle>& t) { return inside(t.get(), cell.get()); });
    cell->removeAllChildren();
    cellBox(cell, idx);
    return cell;
}

void UpgradeKitchenTableView::cellBox(tk::TableViewCell* cell, ssize_t index) {
    const auto* g = saleGroup();
    if (!g || index < 0 || size_t(index) >= g->size()) return;
    const UpgradeKitchen& u = (*g)[size_t(index)];
    const int lang = GameData::getInstance()->language;
    Utils* ut = Utils::getInstance();
    const float w = cell_.width, h = cell_.height;
    auto at = [&](float fx, float fy) { return tk::Vec2(fx * w, fy * h); };

    ut->addSpriteFrame("cfsj_cell.png", at(0.5f, 0.5f), cell, 0);
    ut->addSpriteFrame(formatNumber("cfsj_logo_%d.png", u.id), at(0.15f, 0.5f), cell, 1);
    addText(cell, u.description, 20, tk::Color3B::RED, at(0.318f, 0.4f), 1, 0.33f * w);
    addText(cell, u.name, 22, tk::Color3B::BLACK, at(0.32f, 0.56f), 0.5f, 0.33f * w);

    // State 0 is locked and 1 is for sale; both show prices and end here. Any other state is drawn
    // as bought, with a switch.
    if (u.state == 0 || u.state == 1) {
        KitchenList::addPrices(cell, u, cell_);
        if (u.state == 0)
            KitchenList::addLock(cell, u.requiredLevel, false, cell_);
        else
            ut->addMenuFrame(
                "cfsj_gm_an.png", "", formatNumber("cffsj_gm_%d.png", lang),
                [this](tk::Ref* s) { menuCallback(s); }, u.id, at(0.81f, 0.25f), cell, 3);
        return;
    }
    // Builds one face of the switch. If the box picture is missing, an empty sprite takes its
    // place, so the tick and the menu item still have a node to sit on.
    auto state = [](bool ticked) {
        auto box = tk::Sprite::createWithSpriteFrameName("cfsj_ygm_k.png");
        if (!box) box = tk::Sprite::create();
        if (ticked) {
            const tk::Size s = box->getContentSize();
            Utils::getInstance()->addSpriteFrame("cfsj_ygm_t.png", {s.width / 2, s.height / 2}, box, 1);
        }
        return tk::RefPtr<tk::MenuItem>(tk::MenuItemSprite::create(box, nullptr));
    };
    // The unticked face is index 0 and the ticked one index 1. toggleCallback and updataTickOne
    // rely on this order when they read index 1 as on.
    auto menu = ut->addToggleWithItem(
        state(false), state(true), [this](tk::Ref* s) { toggleCallback(s); }, u.id, at(0.85f, 0.64f), cell,
        u.inUse ? 1 : 0, 3);
    // The menu wraps the toggle, so it is fetched by its tag. A toggle that is not recorded here
    // cannot be stored later, because updataTickOne gives up without it.
    if (auto* toggle = dynamic_cast<tk::MenuItemToggle*>(menu->getChildByTag(u.id)))
        switches_.push_back(tk::RefPtr<tk::MenuItemToggle>(toggle));
    ut->addSpriteFrame(formatNumber("scsj_ygm_%d.png", lang), at(0.85f, 0.25f), cell, 3);
    // The marker's tag carries the item id to delayToggle: id 205 becomes 10205, and taking
    // kMarkerTag off again gives 205.
    auto marker = tk::Sprite::create();
    marker->setVisible(false);
    cell->addChild(marker, 0, u.id + kMarkerTag);
}

// The price is paid before anything changes, so a failed payment leaves record and save as they
// were. The state test also keeps an item that is already bought from being paid for twice.
void UpgradeKitchenTableView::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    auto* g = saleGroup();
    UpgradeKitchen* u = item && g ? KitchenList::find(*g, item->getTag()) : nullptr;
    if (!u || u->state != 1) return;
    if (!KitchenList::pay(u->coinPrice, u->cashPrice)) return;
    u->state = 2;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kItemLevel, u->id).c_str(), "2",
                       false);
    // The reload fills the list again through cellBox; clearing first keeps toggles of discarded
    // rows from lingering in it.
    switches_.clear();
    updataCell();
}

void UpgradeKitchenTableView::toggleCallback(tk::Ref* sender) {
    auto* toggle = dynamic_cast<tk::MenuItemToggle*>(sender);
    if (!toggle) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    const int id = toggle->getTag();
    auto* g = saleGroup();
    if (!g) return;
    // The index read here is the one the tap led to, so 1 means switching on. Only that direction
    // is checked against the rules; a refused switch goes back to 0 and nothing is stored.
    if (toggle->getSelectedIndex() == 1 && !KitchenUpgradeRules::maySwitchOn(*g, id)) {
        toggle->setSelectedIndex(0);
        SoundData::getInstance()->playSound("mp3/sound_djwx.mp3");
        return;
    }
    // The toggle sits in a menu and the menu in the cell, so the marker is looked up two levels
    // above the toggle.
    tk::Node* menu = toggle->getParent();
    tk::Node* cell = menu ? menu->getParent() : nullptr;
    tk::Node* marker = cell ? cell->getChildByTag(id + kMarkerTag) : nullptr;
    if (!marker) return;
    marker->runAction(tk::Sequence::create(tk::DelayTime::create(0),
                                           tk::CallFunc::create([this, marker] { delayToggle(marker); })));
}

// Finds where the item's family begins and how many records it has: a family at indexes 2, 3 and 4
// gives first 2 and count 3. updataTickOne searches exactly that span, so the records of a family
// must stand next to each other in the group.
void UpgradeKitchenTableView::delayToggle(tk::Node* marker) {
    const auto* g = saleGroup();
    if (!g || !marker) return;
    const int id = marker->getTag() - kMarkerTag;
    const int family = KitchenUpgradeRules::familyOf(id);
    size_t first = g->size(), count = 0;
    for (size_t i = 0; i < g->size(); ++i)
        if (KitchenUpgradeRules::familyOf((*g)[i].id) == family) {
            first = std::min(first, i);
            ++count;
        }
    updataTickOne(first, count, id);
}

void UpgradeKitchenTableView::updataTickOne(size_t first, size_t count, int id) {
    auto* g = saleGroup();
    if (!g) return;
    UpgradeKitchen* u = nullptr;
    for (size_t i = first; i < g->size() && i < first + count; ++i)
        if ((*g)[i].id == id) u = &(*g)[i];
    // Searched from the back, so the toggle added last wins if two carry the same id.
    auto it = std::find_if(switches_.rbegin(), switches_.rend(),
                           [id](const tk::RefPtr<tk::MenuItemToggle>& t) { return t->getTag() == id; });
    if (!u || u->state != 2 || it == switches_.rend()) return;
    bool on = (*it)->getSelectedIndex() == 1;
    // Another switch may have been turned on since this one was let through.
    if (on && !u->inUse && !KitchenUpgradeRules::maySwitchOn(*g, id)) on = false;
    // Record and save get the same value. A switch refused just above is stored as off, and the
    // reload then redraws it unticked from the record.
    u->inUse = on;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kItemInUse, id).c_str(),
                       on ? "1" : "0", false);
    switches_.clear();
    updataCell();
}

// Keeps the scroll offset, so the list does not jump after a tap; before createTableView there is
// nothing to reload.
void UpgradeKitchenTableView::updataCell() {
    if (table_) table_->reloadDataKeepingOffset();
}
