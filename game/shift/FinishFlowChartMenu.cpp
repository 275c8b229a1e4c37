/*
 * Lays out a popup card for one FoodMenu record and closes it on a tap. The record supplies the
 * number, name, price and, when set, the picture, while ingredients and kitchenware come from
 * GameData through FinishFlowChart::recipeOf. All of it is built in initSkin; after that the
 * covering button leads through menuCallback to close().
 */
#include "shift/FinishFlowChartMenu.h"

#include "engine/base/Concat.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "framework/ImageControl.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "shift/FinishFlowChart.h"
#include "shift/FinishFood.h"

tk::RefPtr<FinishFlowChartMenu> FinishFlowChartMenu::create(const FoodMenu& record) {
    auto l = tk::makeRef<FinishFlowChartMenu>();
    if (!l || !l->initSkin(record)) return nullptr;
    return l;
}

bool FinishFlowChartMenu::initSkin(const FoodMenu& record) {
    if (!PopupLayer::init()) return false;
    dishId = record.id;
    ImageControl::initImageResourse(FinishFlowChart::kWareSheet); // the kitchenware pictures; loaded once
    addDimming();

    auto* u = Utils::getInstance();
    // The closing button covers the screen; it is drawn above the card so a tap anywhere reaches it.
    auto closer = tk::MenuItem::create([this](tk::Ref* s) { menuCallback(s); });
    closer->setContentSize(VisibleRect::getVisibleRect().size);
    closer->setAnchorPoint({0.5f, 0.5f});
    closer->setTag(kCloseTag);
    auto menu = tk::Menu::create(closer);
    menu->setPosition(VisibleRect::center());
    addChild(menu, 5, kCloseTag);

    auto at = [](float x, float y) { return Utils::setAbsolutePos(x, y); };
    auto box = u->addSpriteFrame("lct_cd_box.png", at(320, 687), this, 1);
    // Dish ids start at 1001, so dish 1001 is shown as number 1.
    u->addBMFont("bmFont/lct_num1.fnt", std::to_string(record.id - 1000), this, 2, tk::TextHAlignment::CENTER,
                 at(176, 910));
    auto name =
        Utils::getInstance()->addLabel(record.name, "", 25, this, at(320, 918), 2, tk::Color3B::BLACK);
    name->setDimensions(0.4f * box->getContentSize().width, 0);
    name->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    // The top anchor holds the first line in place, so a long name wrapped to the set width grows
    // downwards.
    name->setAnchorPoint({0.5f, 1});
    std::vector<int> recipe = FinishFlowChart::recipeOf(record.id);
    // An unknown dish has an empty recipe, on which back() would be undefined; 5001 then serves
    // both the picture name and the logo.
    int ware = recipe.empty() ? 5001 : recipe.back();
    std::string picture = record.image.empty() ? FinishFood::pictureName(record.id, ware) : record.image;
    u->addSpriteFrame(picture, at(320, 755), this, 2);
    u->addBMFont("bmFont/lct_num2.fnt", tk::concat("$", std::to_string(record.price)), this, 2,
                 tk::TextHAlignment::CENTER, at(320, 625));
    static constexpr float kGrid[8][2] = {{167, 545}, {232, 545}, {297, 545}, {362, 545},
                                          {167, 475}, {232, 475}, {297, 475}, {362, 475}};
    // Writing i + 1 < size() leaves out the ware and also holds for an empty recipe, where size()
    // - 1 would wrap round. The limit of 8 keeps the index inside kGrid.
    for (size_t i = 0; i + 1 < recipe.size() && i < 8; ++i)
        u->addSpriteFrame("food_" + std::to_string(recipe[i]) + ".png", at(kGrid[i][0], kGrid[i][1]), this,
                          2);
    u->addSpriteFrame("lct_j.png", at(410, 510), this, 2);
    u->addSpriteFrame("cfsj_logo_" + std::to_string(ware) + ".png", at(465, 510), this, 2, 0.4f);
    return true;
}

void FinishFlowChartMenu::menuCallback(tk::Ref*) {
    close();
}
