/*
 * Lays out one exchange page and takes its buy taps. init calls addBox for each item, which files
 * the price label of the button's normal face under the item's tag. A tap finds the item and the
 * label by that same tag, turns the label's text back into a number and passes both to the
 * subclass's buy. The ready flag spaces the taps, and a refused purchase brings up the
 * missing-cash hint.
 */
#include "framework/StorePage.h"

#include "data/GameData.h"
#include "framework/HintLayer.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

#include <cstdio>

namespace {

constexpr const char* kAmountFont = "fonts/BRLNSDB.TTF";
constexpr tk::Color3B kAmountColor{110, 62, 20};

} // namespace

bool StorePage::init(int page) {
    // An unknown page has no items, so init fails before anything is added.
    if (!Layer::init() || storeItems(page).empty()) return false;
    page_ = page;
    const int lang = GameData::getInstance()->language;
    Utils::getInstance()->addSpriteFrame(
        formatNumber(page == kStoreCoinPage ? "cs_sm_2_%d.png" : "cs_sm_3_%d.png", lang),
        Utils::setAbsolutePos(320, 895), this, 1);
    int index = 0;
    for (const StoreItem& item : storeItems(page)) addBox(item, index++);
    return true;
}

void StorePage::addBox(const StoreItem& item, int index) {
    Utils* u = Utils::getInstance();
    // Boxes run downwards from the first: index 2 sits at 785 - 2 * 133 = 519.
    auto box = u->addSpriteFrame("cz_gz.png",
                                 Utils::setAbsolutePos(320, kFirstBoxY - kBoxStep * float(index)), this, 1);
    const tk::Size s = box->getContentSize();
    const float mid = s.height / 2;
    u->addSpriteFrame(formatNumber(page_ == kStoreCoinPage ? "cz_coin_%d.png" : "cz_power_%d.png", index),
                      {0.155f * s.width, mid}, box, 1);
    u->addLabel(std::to_string(item.amount), kAmountFont, 30, box, {0.4f * s.width, mid}, 1, kAmountColor);
    if (item.bonus) {
        // The ribbon over the box's top left corner.
        const tk::Vec2 corner{0.1f * s.width, s.height - 8};
        u->addSpriteFrame("cz_yh.png", corner, box, 2);
        u->addSpriteFrame(item.bonus, corner, box, 3);
    }

    auto menu = u->addMenuFrame(
        "cz_an.png", "", "", [this](tk::Ref* sender) { menuCallback(sender); }, item.tag,
        {0.76f * s.width, mid}, box, 2);
    // Without a sprite button no price label is filed, and menuCallback then drops the taps for
    // this tag.
    auto* button = dynamic_cast<tk::MenuItemSprite*>(menu->getChildByTag(item.tag));
    if (!button) return;
    // The icon and price are children of a face, so each face that exists needs its own pair.
    for (tk::Node* state : {button->getNormalImage(), button->getSelectedImage()}) {
        if (!state) continue;
        const tk::Size b = state->getContentSize();
        u->addSpriteFrame("store_cash_icon.png", {0.28f * b.width, b.height / 2}, state, 1);
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", double(item.cash));
        auto price = u->addBMFont("bmFont/cz_num.fnt", text, state, 1, tk::TextHAlignment::LEFT,
                                  {0.41f * b.width, b.height / 2});
        // Anchored at the left edge, so prices of different lengths start at the same place beside
        // the icon.
        price->setAnchorPoint({0, 0.5f});
        // The normal face's label is the one a tap reads.
        if (state == button->getNormalImage()) prices_[item.tag] = price;
    }
}

tk::Label* StorePage::priceLabel(int tag) const {
    auto it = prices_.find(tag);
    return it == prices_.end() ? nullptr : it->second;
}

void StorePage::onEnter() {
    Layer::onEnter();
    ready = true;
}

void StorePage::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    if (!node || !ready) return;
    // Cleared before the item is looked up, so a refused or unknown tap also starts the
    // half-second wait.
    ready = false;
    scheduleOnce([this](float) { ready = true; }, kReadyDelay, "ready");
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    const StoreItem* item = storeItem(node->getTag());
    tk::Label* label = priceLabel(node->getTag());
    if (!item || !label) return;
    // buy gets the price read from the label, not item->cash: the text "300" passes 300, and
    // unreadable text passes kStoreMissingPrice.
    if (!buy(storePriceFromText(label->getString()), *item)) HintLayer::showOnce(HINT_NO_CASH);
}
