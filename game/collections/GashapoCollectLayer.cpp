/*
 * Shows the collected capsules as a tabbed popup with one list for each of three groups. Creating
 * the layer only loads its pictures and claims the return tag; initSkin must follow with the tab
 * to open on. It builds the frame, then the lists and their tabs, hands the finished panel to the
 * base class and starts the slide in.
 */
#include "collections/GashapoCollectLayer.h"

#include "collections/TableViewGashapo.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/PopupMotion.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {

std::string tabLabel(int tab, int state) {
    // one pattern per state, as the pack names the two label sets
    return formatNumber(state ? "ndtj_kgtw_%d_1_%d.png" : "ndtj_kgtw_%d_0_%d.png", tab + 1,
                        GameData::getInstance()->language);
}
} // namespace

bool GashapoCollectLayer::init() {
    if (!PopupLayer::init()) return false;
    // The book, the capsule pictures, the close button.
    for (int sheet : {42, 41, 35}) ImageControl::initImageResourse(sheet);
    claimReturnLayer(kTag);
    return true;
}

void GashapoCollectLayer::initSkin(int tab) {
    // content_ doubles as the mark that the book is built, so a later call changes nothing, not
    // even the tab.
    if (content_) return;
    // A tab outside 0 to 2, such as 3 or -1, opens the first one.
    setCurrentTab(tab >= 0 && tab < 3 ? tab : 0);
    content_ = tk::Layer::create();
    content_->setCascadeOpacityEnabled(true);
    addChild(content_, 2);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("ndtj_bg.png", Utils::setAbsolutePos(320, 677), content_, 0);
    background_ = background;
    u->addSpriteFrame("ndtj_nd_" + std::to_string(GameData::getInstance()->language) + ".png",
                      Utils::setAbsolutePos(320, 1103), content_, 1);
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, 0,
        Utils::setAbsolutePos(600, 1091), content_, kCloseZ);
    close_ = close;
    mulitplexSkin();
    setPanel(content_, background_, {close_});
    inAction();
}

void GashapoCollectLayer::mulitplexSkin() {
    if (multiplex()) return;
    std::vector<tk::RefPtr<tk::Node>> pages;
    for (int group = 0; group < 3; ++group) {
        auto list = TableViewGashapo::create();
        list->createTableView(group);
        // lists_ keeps plain pointers for list(); the references travel in pages to addPages.
        lists_[size_t(group)] = list;
        pages.push_back(list);
    }
    addPages(content_, std::move(pages), {"ndtj_kg_0.png", "ndtj_kg_1.png", tabLabel, 0.6f, 0, {320, 993}},
             995);
}

void GashapoCollectLayer::menuCallback(tk::Ref*) {
    // A tap during the slide out is dropped without a sound.
    if (isLeaving()) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}
