/*
 * Builds a dish's recipe from the content tables in two forms. Each factory creates an empty card,
 * lets its builder fill it, and returns null if the dish is unknown, so a caller does not receive
 * a half-built card. Both builders look the dish up first, then load the sprite sheets, then place
 * the pictures. The chart is passive, while the menu card takes over touches and removes itself on
 * a tap.
 */
#include "map/RecipeCard.h"

#include "data/ContentTables.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {

std::string dishImage(const ContentTables::Dish& d) {
    // Dish number 12 with kitchenware 3 gives "finish_1012_3.png".
    return "finish_" + std::to_string(1000 + d.number) + "_" + std::to_string(d.kitchenware) + ".png";
}

void loadSheets() {
    for (int sheet : {11, 19, 32, 35}) ImageControl::initImageResourse(sheet);
}

} // namespace

tk::RefPtr<RecipeCard> RecipeCard::createChart(int dishId) {
    auto card = tk::makeRef<RecipeCard>();
    // On failure the local reference is the only one, so returning null also frees the card.
    if (!card || !card->buildChart(dishId)) return nullptr;
    return card;
}

tk::RefPtr<RecipeCard> RecipeCard::createMenuCard(const FoodMenu& record) {
    auto card = tk::makeRef<RecipeCard>();
    if (!card || !card->buildMenuCard(record)) return nullptr;
    return card;
}

bool RecipeCard::buildChart(int id) {
    // Dish ids start above 1000, while the table is asked by number: id 1012 is dish 12.
    const ContentTables::Dish* d = ContentTables::get().dish(id - 1000);
    if (!d) return false;
    dishId_ = id;
    loadSheets();
    SoundData::getInstance()->playSound("mp3/sound_hbcd.mp3");
    Utils* u = Utils::getInstance();
    auto box = u->addSpriteFrame("lct_box.png", Utils::setAbsoluteLeftPos(258, 222), this, 0);
    const tk::Size s = box->getContentSize();
    auto dish = u->addSpriteFrame(dishImage(*d), {s.width * 0.23f, s.height * 0.2f}, box, 1, 0.5f);
    dish->setAnchorPoint({0.5f, 0});
    const size_t n = d->ingredients.size();
    // Positions are fractions of the box, so the row moves and scales with it. Each ingredient
    // sits 0.06 of the width after the one before.
    for (size_t i = 0; i < n; ++i)
        u->addSpriteFrame("food_" + std::to_string(d->ingredients[i]) + ".png",
                          {s.width * (0.35f + 0.06f * float(i)), s.height * 0.5f}, box, 1, 0.6f);
    // The arrow takes the slot after the last ingredient, so the row closes up for short recipes:
    // four ingredients put it at 0.59 and the kitchenware at 0.67.
    const float arrowX = 0.35f + 0.06f * float(n);
    u->addSpriteFrame("lct_j.png", {s.width * arrowX, s.height * 0.5f}, box, 1);
    u->addSpriteFrame("cfsj_logo_" + std::to_string(5000 + d->kitchenware) + ".png",
                      {s.width * (arrowX + 0.08f), s.height * 0.65f}, box, 1, 0.5f);
    return true;
}

bool RecipeCard::buildMenuCard(const FoodMenu& record) {
    const ContentTables::Dish* d = ContentTables::get().dish(record.id - 1000);
    if (!d) return false;
    dishId_ = record.id;
    loadSheets();
    auto listener = tk::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it does not travel on to the screens
    // below.
    listener->onTouchBegan = [](tk::Touch*, tk::Event*) { return true; };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    addChild(tk::LayerColor::create(kDimColor), 0);

    // A tap anywhere closes the card.
    const tk::Size screen = tk::Director::getInstance()->getVisibleSize();
    auto closer = tk::MenuItem::create([this](tk::Ref*) {
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        // Removal comes last, since the parent may hold the last reference to the card and nothing
        // here may use it afterwards.
        removeFromParent();
    });
    // The item has no picture; its size alone makes the whole visible screen the tap area.
    closer->setContentSize(screen);
    closer->setPosition(screen.width / 2, screen.height / 2);
    closer->setTag(0);
    auto menu = tk::Menu::create(closer);
    menu->setPosition(0, 0);
    addChild(menu, 1, 0);

    Utils* u = Utils::getInstance();
    auto at = [](float x, float y) { return Utils::setAbsolutePos(x, y); };
    u->addSpriteFrame("lct_cd_box.png", at(320, 687), this, 2);
    u->addBMFont("bmFont/lct_num1.fnt", std::to_string(record.id - 1000), this, 3, tk::TextHAlignment::CENTER,
                 at(176, 910));
    auto name = u->addLabel(record.name, "", 25, this, at(320, 918), 3, tk::Color3B::BLACK);
    // Anchored at its top edge, a name that wraps grows downwards instead of into the space above.
    name->setAnchorPoint({0.5f, 1});
    name->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    // The width of 176 is what makes long names wrap.
    name->setWidth(440 * 0.4f);
    u->addSpriteFrame(record.image, at(320, 755), this, 3);
    u->addBMFont("bmFont/lct_num2.fnt", "$" + std::to_string(record.price), this, 3,
                 tk::TextHAlignment::CENTER, at(320, 625));
    const float gx[4] = {167, 232, 297, 362};
    // Ingredients fill two rows of four, and those past the eighth are not drawn. Index 5 lands in
    // the second column of the lower row, at (232, 475).
    for (size_t i = 0; i < d->ingredients.size() && i < 8; ++i)
        u->addSpriteFrame("food_" + std::to_string(d->ingredients[i]) + ".png",
                          at(gx[i % 4], i < 4 ? 545 : 475), this, 3);
    u->addSpriteFrame("lct_j.png", at(410, 510), this, 3);
    u->addSpriteFrame("cfsj_logo_" + std::to_string(5000 + d->kitchenware) + ".png", at(465, 510), this, 3,
                      0.4f);
    return true;
}
