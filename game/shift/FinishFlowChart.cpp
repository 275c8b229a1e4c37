/*
 * Builds a recipe card once, in initSkin, from the recipe table in GameData. recipeOf finds the
 * row, and the positions follow from the card's size and the recipe's length. The last id of a row
 * is taken as the kitchenware, so rows must end with it.
 */
#include "shift/FinishFlowChart.h"

#include "data/GameData.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "shift/FinishFood.h"

std::vector<int> FinishFlowChart::recipeOf(int dish) {
    const auto& table = GameData::getInstance()->finishVec;
    // Dish 1001 is row 0, the same numbering contrastDish uses.
    int index = dish - 1001;
    if (index < 0 || size_t(index) >= table.size()) return {};
    return table[size_t(index)];
}

tk::RefPtr<FinishFlowChart> FinishFlowChart::create(bool upper, int dish) {
    auto c = tk::makeRef<FinishFlowChart>();
    if (!c || !c->initSkin(upper, dish)) return nullptr;
    return c;
}

bool FinishFlowChart::initSkin(bool upper, int dish) {
    dishId = dish;
    recipe = recipeOf(dish);
    SoundData::getInstance()->playSound("mp3/sound_hbcd.mp3");
    ImageControl::initImageResourse(kWareSheet); // the kitchenware pictures; loaded once
    auto* u = Utils::getInstance();
    auto card = u->addSpriteFrame("lct_box.png", Utils::setAbsoluteLeftPos(258, upper ? 1115 : 222), this, 0);
    box = card;
    if (recipe.empty()) return true; // an unknown dish shows the empty card
    const tk::Size& s = card->getContentSize();
    int ware = recipe.back();
    auto pic = u->addSpriteFrame(FinishFood::pictureName(dish, ware), {s.width * 0.23f, s.height * 0.2f},
                                 card, 1, 0.5f);
    pic->setAnchorPoint({0.5f, 0});
    size_t n = recipe.size();
    // Stops one short of the end, since the last entry is the ware and is drawn after the arrow.
    for (size_t i = 0; i + 1 < n; ++i)
        u->addSpriteFrame("food_" + std::to_string(recipe[i]) + ".png",
                          {s.width * (0.35f + 0.06f * float(i)), s.height / 2}, card, 1, 0.6f);
    // Keeps the arrow just past the last ingredient: with n = 4 the ingredients sit at 0.35, 0.41
    // and 0.47 of the width and the arrow at 0.52.
    float arrowX = s.width * (0.34f + 0.06f * float(n - 1));
    u->addSpriteFrame("lct_j.png", {arrowX, s.height / 2}, card, 1);
    u->addSpriteFrame("cfsj_logo_" + std::to_string(ware) + ".png",
                      {arrowX + 0.08f * s.width, s.height * 0.65f}, card, 1, 0.5f);
    return true;
}
