/*
 * Turns a recipe into a priced dish and runs the clock shown while it cooks. contrastType sets the
 * id and price through the shared rules, and createFinishFood sets the picture in a separate call.
 * The clock functions are static and hold no pointers: cookingMask puts tagged nodes on the
 * kitchen and the others find them by tag, so the progress lives only in the bar's percentage.
 */
#include "shift/FinishFood.h"

#include "data/GameData.h"
#include "engine/scene/ProgressTimer.h"
#include "framework/ActionUtil.h"
#include "framework/Utils.h"

std::string FinishFood::pictureName(int dish, int wareId) {
    // Dish 1003 made with ware 5002 gives "finish_1003_2.png".
    return "finish_" + std::to_string(dish) + "_" + std::to_string(wareId - 5000) + ".png";
}

void FinishFood::createFinishFood(int dish, int wareId) {
    dishId = dish;
    setSpriteFrame(pictureName(dish, wareId));
}

float FinishFood::FinishFoodPrice(const std::vector<int>& recipe,
                                  const std::vector<StationLevel>& stations) const {
    return finishFoodPrice(recipe, stations, GameData::getInstance()->level);
}

int FinishFood::contrastType(const std::vector<int>& recipe, const std::vector<StationLevel>& stations) {
    auto* gd = GameData::getInstance();
    DishMatch m = contrastDish(recipe, gd->finishVec, gd->levelFoodVec);
    dishId = m.dishId;
    // Written on every call, so a reused object cannot keep the price of an earlier recipe.
    price = m.priced ? FinishFoodPrice(recipe, stations) : 0;
    return dishId;
}

void FinishFood::cookingMask(tk::Node* kitchen) {
    if (!kitchen) return;
    // Clears a running clock first, so a second call restarts it instead of stacking two under the
    // same tags.
    removeCookingClock(kitchen);
    auto* u = Utils::getInstance();
    auto* a = ActionUtil::getInstance();
    tk::Vec2 at = Utils::setAbsolutePos(kClockX, kClockY);
    auto back = u->addSpriteFrame("csClock_b.png", at, kitchen, kClockBackZ);
    back->setTag(kClockBackTag);
    auto fill = tk::Sprite::createWithSpriteFrameName("csClock_t_g.png");
    // An empty sprite replaces a missing frame, because advanceCookingClock can only finish a cook
    // while the bar node exists.
    auto bar = tk::ProgressTimer::create(fill ? fill : tk::Sprite::create());
    bar->setType(tk::ProgressTimer::Type::RADIAL);
    bar->setPercentage(0);
    bar->setPosition(at);
    kitchen->addChild(bar, kClockBarZ, kClockBarTag);
    auto hand = u->addSpriteFrame("csClock_t.png", at, kitchen, kClockHandZ);
    hand->setTag(kClockHandTag);
    a->bubbleActionQuick(back);
    a->bubbleActionQuick(bar);
    a->bubbleActionQuick(hand);
}

bool FinishFood::hasCookingClock(const tk::Node* kitchen) {
    return kitchen && kitchen->getChildByTag(kClockBarTag);
}

bool FinishFood::advanceCookingClock(tk::Node* kitchen, float dt, float seconds) {
    auto* bar = kitchen ? kitchen->getChildByTag<tk::ProgressTimer>(kClockBarTag) : nullptr;
    if (!bar) return false;
    bar->setPercentage(bar->getPercentage() + barStep(dt, seconds));
    if (bar->getPercentage() < 100 - 1e-3f) return false; // float steps may stop a hair short
    removeCookingClock(kitchen);
    return true;
}

void FinishFood::removeCookingClock(tk::Node* kitchen) {
    if (!kitchen) return;
    for (int tag : {kClockBarTag, kClockBackTag, kClockHandTag})
        while (auto* n = kitchen->getChildByTag(tag)) n->removeFromParent();
}
