#include "collections/UpgradeKitchenLayer.h"

#include "collections/TableViewUpCook.h"
#include "collections/UpgradeKitchenTableView.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/PopupMotion.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {
constexpr float kParticleX[3] = {125, 320, 515};

std::string tabLabel(int tab, int on) {
    // The lit tab carries the "_0_" words, the others "_1_".
    return formatNumber(on ? "cfsj_bq_tw_%d_0_%d.png" : "cfsj_bq_tw_%d_1_%d.png", tab + 1,
                        GameData::getInstance()->language);
}
} // namespace

void registerKitchenUpgradeScreen() {
    ScreenRegistry::add(UpgradeKitchenLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return UpgradeKitchenLayer::create(); });
}

bool UpgradeKitchenLayer::init() {
    if (!PopupLayer::init()) return false;
    // This screen's sheet, the bought stamp, the event badge, the close button.
    for (int sheet : {26, 32, 34, 35}) ImageControl::initImageResourse(sheet);
    claimReturnLayer(kTag);
    initSkin();
    inAction();
    return true;
}

void UpgradeKitchenLayer::initSkin() {
    content_ = tk::Layer::create();
    content_->setCascadeOpacityEnabled(true);
    addChild(content_, 2);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("cfsj_bg.png", Utils::setAbsolutePos(320, 671), content_, 0);
    background_ = background;
    u->addSpriteFrame("cfsj_cfsj_" + std::to_string(GameData::getInstance()->language) + ".png",
                      Utils::setAbsolutePos(320, 1096), content_, 1);
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, 0,
        Utils::setAbsolutePos(591, 1084), content_, 2);
    close_ = close;
    mulitplexSkin();
}

void UpgradeKitchenLayer::mulitplexSkin() {
    if (multiplex_) return;
    auto tools = TableViewUpCook::create();
    tools->createTableView(0);
    tools_ = tools;
    auto sales = UpgradeKitchenTableView::create();
    sales->createTableView(1);
    sales_ = sales;
    auto facilities = TableViewUpCook::create();
    facilities->createTableView(2);
    facilities_ = facilities;
    auto multiplex = tk::LayerMultiplex::create(tk::RefPtr<tk::Node>(tools), tk::RefPtr<tk::Node>(sales),
                                                tk::RefPtr<tk::Node>(facilities));
    multiplex_ = multiplex;
    content_->addChild(multiplex, kMultiplexZ);
    multiplex_->switchTo(current_);

    PopupMotion::addTabs(
        {"cfsj_bq_0.png", "cfsj_bq_1.png", tabLabel, 0.64f, -3, {320, 983}}, current_,
        [this](tk::Ref* s) { toggleCallback(s); }, content_, kTabZ, tabs_);
}

void UpgradeKitchenLayer::toggleCallback(tk::Ref* sender) {
    if (isLeaving()) return;
    if (!PopupMotion::selectTab(tabs_, dynamic_cast<tk::MenuItemToggle*>(sender), current_, multiplex_))
        return;
    Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist",
                                      Utils::setAbsolutePos(kParticleX[current_], 860), content_, kParticleZ);
}

void UpgradeKitchenLayer::inAction() {
    slideIn(content_, [this] { inCallback(); });
}

void UpgradeKitchenLayer::inCallback() {
    addDimming();
    ActionUtil::getInstance()->bubbleAction(background_);
}

void UpgradeKitchenLayer::menuCallback(tk::Ref*) {
    if (isLeaving()) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}

void UpgradeKitchenLayer::outAction() {
    if (!beginLeaving()) return;
    close_->setEnabled(false);
    slideOut(content_, [this] { outCallback(); });
}

void UpgradeKitchenLayer::outCallback() {
    close();
}
