/*
 * Builds one station's button and count label and manages its stock. minusCount takes a portion;
 * addCount records an order in pendingRestock. Both end in updataLable, which picks the next step
 * from stock, pendingRestock and its argument: show the station empty, start the restock bar, or
 * add the portions at once. When the bar fills, updataClip books the portions, unlocks the station
 * and calls onRestocked.
 */
#include "shift/FoodIngredients.h"

#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/base/Concat.h"
#include "framework/ActionUtil.h"
#include "framework/Utils.h"
#include "shift/CookingRules.h"

tk::RefPtr<FoodIngredients> FoodIngredients::create(const Food& food, int kind, tk::ccMenuCallback callback) {
    auto s = tk::makeRef<FoodIngredients>();
    if (!s || !s->initSkin(food, kind, std::move(callback))) return nullptr;
    return s;
}

bool FoodIngredients::initSkin(const Food& food, int kindArg, tk::ccMenuCallback callback) {
    id = food.id;
    slot = food.slot;
    stationLevel = food.level;
    price = food.price;
    restockPrice = food.restock;
    kind = kindArg;
    stock = kStationStock;
    auto* u = Utils::getInstance();
    foot_ = Utils::setAbsolutePos(stationPoint(slot).x, stationPoint(slot).y);
    if (kind == KIND_FOOD) {
        std::string image = food.image.empty() ? "food_" + std::to_string(id) + ".png" : food.image;
        auto m = u->addMenuFrame(image, "", "", std::move(callback), id, foot_, this, 1);
        button = dynamic_cast<tk::MenuItem*>(m->getChildren().front().get());
        menu = m;
    } else {
        iconName = "finish2_" + std::to_string(id) + ".png";
        // The toggle needs two separate sprites, since a node can have only one parent. The second
        // carries the highlight and becomes index 1, the one isSelected tests for.
        auto plain = tk::MenuItemSprite::create(
            Utils::getInstance()->addSpriteFrame(iconName, {}, nullptr, 0), nullptr);
        auto chosen = u->addSpriteFrame(iconName, {}, nullptr, 0);
        const auto& cs = chosen->getContentSize();
        u->addSpriteFrame("gs_xz_yl_ls.png", {cs.width / 2, cs.height / 2}, chosen, 1);
        auto picked = tk::MenuItemSprite::create(chosen, nullptr);
        auto m = u->addToggleWithItem(plain, picked, std::move(callback), id, foot_, this, 0, 1);
        toggle = dynamic_cast<tk::MenuItemToggle*>(m->getChildren().front().get());
        button = toggle;
        menu = m;
    }
    // The button stands on the slot's point.
    float half = button ? button->getContentSize().height / 2 : 0;
    menu->setPosition(foot_.x, foot_.y + half);
    // The badge and the label must come after the menu is placed, because buttonPoint reads the
    // menu's position.
    if (kind == KIND_SNACK) {
        tk::Vec2 b = buttonPoint();
        u->addSpriteFrame("box_heart.png", {b.x - 25, b.y + 20}, this, 2);
        u->addBMFont("bmFont/gs_num3.fnt", tk::concat("+", std::to_string(stationLevel)), this, 3,
                     tk::TextHAlignment::CENTER, {b.x - 25, b.y + 15});
    }
    tk::Vec2 b = buttonPoint();
    auto label = u->addBMFont("bmFont/gs_num1.fnt", std::to_string(stock), this, 4,
                              tk::TextHAlignment::CENTER, {b.x + 25, b.y + 20});
    stockLabel = label;
    return true;
}

tk::Vec2 FoodIngredients::buttonPoint() const {
    return menu ? menu->getPosition() : foot_;
}

bool FoodIngredients::isSelected() const {
    // Only the kinds built as toggles can be selected; a KIND_FOOD station has no toggle and
    // reports false.
    return toggle && toggle->getSelectedIndex() == 1;
}

void FoodIngredients::setSelected(bool selected) {
    if (toggle) toggle->setSelectedIndex(selected ? 1 : 0);
}

void FoodIngredients::setButtonOpacity(uint8_t opacity) {
    if (button) button->setOpacity(opacity);
}

void FoodIngredients::minusCount() {
    // The guard keeps the stock from going negative; the refresh below runs even when nothing was
    // taken.
    if (stock > 0) --stock;
    updataLable(false);
}

void FoodIngredients::addCount(int portions, bool atOnce) {
    pendingRestock = portions;
    updataLable(atOnce);
}

void FoodIngredients::updataLable(bool atOnce) {
    // Moves the order into the stock before the label is written. With stock 0 and 9 pending, the
    // label shows 9 and the empty branch below is skipped.
    if (atOnce && pendingRestock != 0) {
        stock += pendingRestock;
        pendingRestock = 0;
    }
    if (stockLabel) stockLabel->setString(std::to_string(stock));
    // A station counts as empty only when no order is waiting; otherwise the bar is shown instead.
    if (stock == 0 && pendingRestock == 0) {
        ActionUtil::getInstance()->bubbleActionQuick(button);
        // The captured reference keeps the station alive as long as the delayed call is waiting.
        tk::RefPtr<FoodIngredients> self(this);
        runAction(tk::Sequence::create(tk::DelayTime::create(0.2f), tk::CallFunc::create([self] {
                                           self->setButtonOpacity(kEmptyOpacity);
                                       })));
    } else if (pendingRestock != 0 && !atOnce) {
        createClip();
    } else if (atOnce) {
        tk::RefPtr<FoodIngredients> self(this);
        runAction(tk::Sequence::create(tk::DelayTime::create(0.1f), tk::CallFunc::create([self] {
                                           ActionUtil::getInstance()->bubbleActionQuick(self->button);
                                       })));
        setButtonOpacity(255);
    }
}

void FoodIngredients::createClip() {
    // Locks and deselects the station until updataClip sets enabled again when the bar is full.
    enabled = false;
    setSelected(false);
    if (clipBar) return; // one bar at a time; the order already waits for it
    auto* u = Utils::getInstance();
    tk::Vec2 b = buttonPoint();
    auto back = u->addSpriteFrame("short_progress_bar_buttom.png", b, this, kClipBackZ);
    clipBack = back;
    auto fill = tk::Sprite::createWithSpriteFrameName("short_progress_bar_top.png");
    auto bar = tk::ProgressTimer::create(fill ? fill : tk::Sprite::create());
    bar->setType(tk::ProgressTimer::Type::BAR);
    // The left midpoint and the x-only change rate make the bar grow from left to right.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(b);
    addChild(bar, kClipBarZ);
    clipBar = bar;
    // The key lets updataClip stop exactly this timer.
    schedule([this](float dt) { updataClip(dt); }, kClipInterval, kClipKey);
}

void FoodIngredients::updataClip(float dt) {
    if (!clipBar) return;
    // Uses the nominal interval rather than dt, so ticks add equal steps at a given phone level.
    // The level is read on each tick, so a change applies to a bar already running.
    float step = barStep(kClipInterval, restockTime(GameData::getInstance()->phoneLevel));
    clipBar->setPercentage(clipBar->getPercentage() + step);
    if (clipBar->getPercentage() < 100) return;
    unschedule(kClipKey);
    stock += pendingRestock;
    // Must be zero before updataLable(true), which would otherwise add the same portions a second
    // time.
    pendingRestock = 0;
    setButtonOpacity(255);
    updataLable(true);
    clipBar->removeFromParent();
    // A null clipBar is what allows createClip to build a new bar for the next order.
    clipBar = nullptr;
    if (clipBack) clipBack->removeFromParent();
    clipBack = nullptr;
    enabled = true;
    auto* gd = GameData::getInstance();
    // The check keeps the count of phone orders in use from dropping below zero.
    if (gd->phoneUsed > 0) gd->phoneUsed -= 1;
    // Called last, so the listener finds the station stocked, enabled and without its bar.
    if (onRestocked) onRestocked(this);
}

void FoodIngredients::setFountHide(bool hide) {
    // Hides only the count; the button stays visible and its state is untouched.
    if (stockLabel) stockLabel->setVisible(!hide);
}
