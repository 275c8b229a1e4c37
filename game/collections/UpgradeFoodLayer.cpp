/*
 * Builds the popup where stars are spent on ingredients, and carries out the paid reset that makes
 * the spent stars available again. The upgrades themselves happen in the list, which changes
 * GameData directly and does not call back, so the star counter here polls the player state
 * instead. A reset goes the other way: it rewrites GameData's records and the saved properties
 * first, then has the list copy the records again and redraw. Every button shares one callback and
 * is told apart by its tag.
 */
#include "collections/UpgradeFoodLayer.h"

#include "collections/FoodUpgradeRules.h"
#include "collections/UpgradeFoodTableView.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/TextTemplate.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/ReadJson.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

namespace {

constexpr int kSheet = 26, kPublicSheet = 35;

// Appends the language number to the base name: with language 2, "scsj_bt_" becomes
// "scsj_bt_2.png".
std::string languageImage(const char* base) {
    return std::string(base) + std::to_string(GameData::getInstance()->language) + ".png";
}

// The reset button's face: its words, the cash icon and the price, placed by fractions of its size.
tk::RefPtr<tk::Sprite> resetFace() {
    Utils* u = Utils::getInstance();
    auto face = tk::Sprite::createWithSpriteFrameName("scsj_reset.png");
    // Without the frame an empty sprite takes its place, so the words, icon and price still have a
    // parent.
    if (!face) face = tk::Sprite::create();
    face->setCascadeOpacityEnabled(true);
    const tk::Size s = face->getContentSize();
    u->addSpriteFrame(languageImage("scsj_cz_"), {0.5f * s.width, 0.7635f * s.height}, face, 1);
    u->addSpriteFrame("btn_level_cash_ui.png", {0.25f * s.width, 0.396f * s.height}, face, 1);
    auto cost = u->addBMFont("bmFont/reset_num.fnt", std::to_string(kFoodResetCash), face, 1,
                             tk::TextHAlignment::LEFT, {0.4743f * s.width, 0.35f * s.height});
    cost->setAnchorPoint({0, 0.5f});
    return face;
}

// Steps from the menu to its first item, so that the bubble in inCallback plays on the button and
// not on the menu around it. Gives null for a null or empty menu.
tk::Node* buttonOf(tk::Menu* menu) {
    if (!menu || menu->getChildren().empty()) return nullptr;
    return menu->getChildren().front().get();
}

} // namespace

// The order matters: the image sheets are loaded before initSkin asks for their frames, and
// initSkin hands the panel to setPanel before inAction brings it in.
bool UpgradeFoodLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kSheet);
    ImageControl::initImageResourse(kPublicSheet); // the close button
    claimReturnLayer(kTag);
    initSkin();
    inAction();
    return true;
}

void UpgradeFoodLayer::initSkin() {
    content_ = tk::Layer::create();
    addChild(content_, kContentZ);
    Utils* u = Utils::getInstance();
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    auto background = u->addSpriteFrame("scsj_bg.png", Utils::setAbsolutePos(320, 708), content_, 0);
    background_ = background;
    u->addSpriteFrame(languageImage("scsj_bt_"), Utils::setAbsolutePos(320, 1110), content_, 2);
    u->addSpriteFrame("scsj_all_star.png", Utils::setAbsolutePos(79, 1038), content_, 2);
    auto count = u->addBMFont("bmFont/star_num.fnt", "", content_, 2, tk::TextHAlignment::LEFT,
                              Utils::setAbsolutePos(110, 1028));
    count->setAnchorPoint({0, 0.5f});
    count_ = count;
    // Fills the empty label at once, so the number does not wait for the first tick half a second
    // later.
    updataCount();
    schedule([this](float) { updataCount(); }, kCountInterval, "updataCount");

    auto close = u->addMenuFrame("public_ui_close.png", "", "", cb, kClose, Utils::setAbsolutePos(591, 1098),
                                 content_, 2);
    close_ = close;
    // resetFace is called twice because the normal and the pressed face must be separate nodes; a
    // node can have only one parent.
    auto reset =
        u->addSpriteMenu(resetFace(), resetFace(), cb, kReset, Utils::setAbsolutePos(173, 210), content_, 2);
    reset_ = reset;
    auto ok = u->addMenuFrame("scsj_ok.png", "", languageImage("scsj_hd_"), cb, kOk,
                              Utils::setAbsolutePos(467, 210), content_, 2);
    ok_ = ok;

    // Inside the sliding content, over the background.
    auto list = UpgradeFoodTableView::create();
    list_ = list;
    content_->addChild(list, kListZ, kListTag);
    setPanel(content_, background_, {close_, ok_, reset_});
}

void UpgradeFoodLayer::updataCount() {
    if (!count_) return;
    const GameData* gd = GameData::getInstance();
    count_->setString(std::to_string(availableStars(gd->starTotal, gd->starsSpent)));
}

void UpgradeFoodLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Taps are ignored once the screen is on its way out, so it cannot be closed twice or charge
    // for a reset while leaving.
    if (!item || isLeaving()) return;
    switch (item->getTag()) {
    case kReset:
        reset();
        break;
    case kClose:
    case kOk:
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        outAction();
        break;
    default:
        break;
    }
}

void UpgradeFoodLayer::reset() {
    GameData* gd = GameData::getInstance();
    // Nothing has been changed at this point, so a refusal costs the player only the sound.
    if (!canResetFood(gd->cash, gd->starsSpent)) {
        SoundData::getInstance()->playSound("mp3/sound_djwx.mp3");
        return;
    }
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    const std::string tmpl = ReadJson::getInstance()->getStringByKey("scsj_tysm");
    // Runs over all of GameData's ingredients, including those the list leaves out as not
    // unlocked.
    for (Food& f : gd->upFoodVec) {
        f.level = 0;
        f.price = foodPrice(0);
        f.description = fillTemplate(tmpl, {0});
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kIngredientLevel, f.id).c_str(),
                           "0", false);
    }
    // The stars come back through this line alone: the available number is worked out from
    // starTotal and starsSpent, and starTotal stays as it is.
    gd->starsSpent = 0;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kStarsSpent, "0", false);
    // Must follow the loop, as initVec copies the records just zeroed. updataCell also ends the
    // wait of an upgrade still playing, so the list accepts taps again.
    if (list_) {
        list_->initVec();
        list_->updataCell();
    }
    gd->cash -= uint32_t(kFoodResetCash);
    // Counter 7 is the one KitchenList::pay also feeds with cash spent.
    AchievementData::getInstance()->achievementCount(7, kFoodResetCash);
    gd->saveData(GAME_DATA_CASH);
    TopInformation::getInstance()->updataTopData();
    updataCount();
}

void UpgradeFoodLayer::inCallback() {
    PopupLayer::inCallback();
    ActionUtil* a = ActionUtil::getInstance();
    a->bubbleAction(buttonOf(reset_));
    a->bubbleAction(buttonOf(ok_));
}

void registerFoodUpgradeScreen() {
    ScreenRegistry::add(UpgradeFoodLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return UpgradeFoodLayer::create(); });
}
