/*
 * Builds the kitchen upgrade popup and leaves it again from the close button. init stops if the
 * base popup fails; otherwise it loads the sprite sheets, claims the return tag, builds the skin
 * and calls inAction last, when the panel is in place. initSkin hangs everything on one content
 * layer whose opacity cascades to its children, and mulitplexSkin adds the three list pages to
 * that layer. Closing plays a sound and hands over to outAction.
 */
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

// Picture names count tabs from 1: tab 0 in language 1 gives cfsj_bq_tw_1_0_1.png when lit and
// cfsj_bq_tw_1_1_1.png when not.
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
    setPanel(content_, background_, {close_});
}

// Does nothing once a multiplex layer exists, so the lists are built once. The members are plain
// pointers; the local references keep the lists alive until addPages has been given them.
void UpgradeKitchenLayer::mulitplexSkin() {
    if (multiplex()) return;
    auto tools = TableViewUpCook::create();
    tools->createTableView(0);
    tools_ = tools;
    auto sales = UpgradeKitchenTableView::create();
    sales->createTableView(1);
    sales_ = sales;
    auto facilities = TableViewUpCook::create();
    facilities->createTableView(2);
    facilities_ = facilities;
    addPages(content_, {tools, sales, facilities},
             {"cfsj_bq_0.png", "cfsj_bq_1.png", tabLabel, 0.64f, -3, {320, 983}}, 860);
}

void UpgradeKitchenLayer::menuCallback(tk::Ref*) {
    // A second tap while the popup is already leaving must not start outAction again.
    if (isLeaving()) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}
