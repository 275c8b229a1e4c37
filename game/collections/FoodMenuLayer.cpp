/*
 * Shows the dish catalogue as a popup that slides in over the map and slides out before it closes.
 * Opening either hands back the menu already on the host or adds a new one, whose init draws the
 * frame; the list comes in a second step, which also starts the slide. The progress text is
 * counted from GameData's foodMenuVec, once while the frame is built and again whenever the list
 * calls back after reloading itself.
 */
#include "collections/FoodMenuLayer.h"

#include "collections/FoodMenuTableView.h"
#include "data/FoodMenuData.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/CheckedLayer.h"

FoodMenuLayer* FoodMenuLayer::open(int dishId) {
    tk::Node* parent = CheckedLayer::host();
    if (!parent) return nullptr;
    // A menu that is already open is returned as it stands, so in that case dishId is not used.
    if (auto* open = dynamic_cast<FoodMenuLayer*>(parent->getChildByTag(kTag))) return open;
    auto layer = create();
    if (!layer) return nullptr;
    FoodMenuLayer* raw = layer;
    parent->addChild(layer, kZ, kTag);
    raw->mulitplexSkin(0, dishId);
    return raw;
}

bool FoodMenuLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(24);
    ImageControl::initImageResourse(26);
    ImageControl::initImageResourse(35);
    initSkin();
    claimReturnLayer(kTag);
    return true;
}

void FoodMenuLayer::initSkin() {
    content_ = tk::Layer::create();
    addChild(content_, 2);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("scsj_bg.png", Utils::setAbsolutePos(320, 694), content_, 0);
    background_ = background;
    u->addSpriteFrame("cp_bt_" + std::to_string(GameData::getInstance()->language) + ".png",
                      Utils::setAbsolutePos(320, 1093), content_, 1);
    auto progress = u->addBMFont("bmFont/cp_num3.fnt", "", content_, 1, tk::TextHAlignment::CENTER,
                                 Utils::setAbsolutePos(320, 1019));
    progress_ = progress;
    updataProgress();
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, 0,
        Utils::setAbsolutePos(591, 1084), content_, 2);
    close_ = close;
}

void FoodMenuLayer::updataProgress() {
    if (!progress_) return;
    // The total is the list's capacity, 3 x 48 = 144, not the size of foodMenuVec, so it does not
    // change with the records.
    const auto& records = GameData::getInstance()->foodMenuVec;
    progress_->setString(std::to_string(FoodMenuData::leadingUnlocked(records)) + "/" +
                         std::to_string(FoodMenuTableView::kPerRow * FoodMenuTableView::kRows));
}

void FoodMenuLayer::mulitplexSkin(int page, int dishId) {
    // A second call would add another list and start the slide again.
    if (list_) return;
    auto list = FoodMenuTableView::create();
    list_ = list;
    // Over the background, and sliding in with it.
    content_->addChild(list, 1);
    list_->initSkin(page, dishId);
    inAction();
}

void FoodMenuLayer::inAction() {
    slideIn(content_, [this] {
        addDimming();
        ActionUtil::getInstance()->bubbleAction(background_);
    });
}

void FoodMenuLayer::menuCallback(tk::Ref*) {
    if (isLeaving()) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}

void FoodMenuLayer::outAction() {
    // beginLeaving lets the exit start once; close() waits in slideOut's callback.
    if (!beginLeaving()) return;
    close_->setEnabled(false);
    slideOut(content_, [this] { close(); });
}
