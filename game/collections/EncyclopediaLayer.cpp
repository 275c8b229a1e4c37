/*
 * Builds the encyclopedia popup with its three tabbed lists and registers a factory that opens it
 * by tag. init() loads the image sheets first, because the sprites made in initSkin() take their
 * frames from them. initSkin() adds the background, title and close button, and has
 * initMulitplex() make the pages before the panel is set. The close button leads through
 * menuCallback() to outAction().
 */
#include "collections/EncyclopediaLayer.h"

#include "collections/EncyclopediaTableView.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/PopupMotion.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {
// The screen and its cards, the entries' pictures, the public sheet (close button).
constexpr int kSheets[] = {39, 40, 35};
constexpr float kTabGap = 8;

// Tab indices start at 0 and the image names at 1: tab 0 in language 2 gives bk_bq_1_1_2.png for a
// nonzero state and bk_bq_1_0_2.png for state 0.
std::string tabLabel(int tab, int state) {
    return formatNumber(state ? "bk_bq_%d_1_%d.png" : "bk_bq_%d_0_%d.png", tab + 1,
                        GameData::getInstance()->language);
}
} // namespace

void registerEncyclopediaScreen() {
    ScreenRegistry::add(EncyclopediaLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return EncyclopediaLayer::create(); });
}

bool EncyclopediaLayer::init() {
    if (!PopupLayer::init()) return false;
    for (int sheet : kSheets) ImageControl::initImageResourse(sheet);
    claimReturnLayer(kTag);
    initSkin();
    inAction();
    return true;
}

void EncyclopediaLayer::initSkin() {
    // The content layer doubles as the mark that the screen is built, so a second call adds
    // nothing.
    if (content_) return;
    content_ = tk::Layer::create();
    content_->setCascadeOpacityEnabled(true);
    addChild(content_, kContentZ);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("bk_bg.png", Utils::setAbsolutePos(320, 662), content_, 0);
    background_ = background;
    u->addSpriteFrame("bk_bt_" + std::to_string(GameData::getInstance()->language) + ".png",
                      Utils::setAbsolutePos(320, 1118), content_, 1);
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, kClose,
        Utils::setAbsolutePos(605, 1105), content_, kCloseZ);
    close_ = close;
    initMulitplex();
    // Has to follow the steps above, which provide the background, the close button and the tabs
    // it is given.
    setPanel(content_, background_, {close_}, {tabs().begin(), tabs().end()});
}

void EncyclopediaLayer::initMulitplex() {
    if (multiplex()) return;
    std::vector<tk::RefPtr<tk::Node>> pages;
    for (int group = 0; group < 3; ++group) {
        auto list = EncyclopediaTableView::create();
        list->initSkin(group);
        // Plain pointers for list(); the references in pages keep the lists alive until addPages()
        // takes them over.
        lists_[size_t(group)] = list;
        pages.push_back(list);
    }
    addPages(content_, std::move(pages),
             {"bk_bq_0.png", "bk_bq_1.png", tabLabel, 0.64f, kTabGap, {320, 1016}}, 1035);
}

void EncyclopediaLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Taps during the exit are dropped, so the sound and the slide out are not started again.
    if (!item || isLeaving() || item->getTag() != kClose) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}
