/*
 * Builds the achievements popup and registers its maker under the screen's tag. The title,
 * explanation, close button and list all hang on content_, so they move together as one panel.
 * init loads the sheets, builds the panel and starts the entrance; a tap on close reaches
 * menuCallback, which starts the exit.
 */
#include "collections/AchievementLayer.h"

#include "collections/AchievementTableView.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/ReadJson.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {
// This screen's sheet, the food upgrade sheet (panel, cells and stars), the public sheet (close, badge).
constexpr int kSheets[] = {28, 26, 35};
constexpr tk::Color3B kExplanationColor{93, 64, 55};
constexpr float kExplanationWidth = 540;
} // namespace

void registerAchievementScreen() {
    ScreenRegistry::add(AchievementLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return AchievementLayer::create(); });
}

bool AchievementLayer::init() {
    if (!PopupLayer::init()) return false;
    // The sheets come before initSkin, which takes its sprite frames from them.
    for (int sheet : kSheets) ImageControl::initImageResourse(sheet);
    initSkin();
    inAction();
    claimReturnLayer(kTag);
    return true;
}

void AchievementLayer::initSkin() {
    content_ = tk::Layer::create();
    addChild(content_, kContentZ);
    Utils* u = Utils::getInstance();
    auto background = u->addSpriteFrame("scsj_bg.png", Utils::setAbsolutePos(320, 708), content_, 0);
    background_ = background;
    // The title picture depends on the language: index 0 uses "cj_bt_0.png".
    u->addSpriteFrame("cj_bt_" + std::to_string(GameData::getInstance()->language) + ".png",
                      Utils::setAbsolutePos(320, 1110), content_, 2);
    auto explanation = u->addLabel(ReadJson::getInstance()->getStringByKey("cj_sm"), "", 25, content_,
                                   Utils::setAbsolutePos(320, 1026), 2, kExplanationColor);
    // A height of 0 leaves the label free to grow downwards, so longer translations wrap at 540
    // units without being cut off.
    explanation->setDimensions(kExplanationWidth, 0);
    explanation->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, kClose,
        Utils::setAbsolutePos(591, 1098), content_, 2);
    close_ = close;

    // Inside the sliding content, over the background.
    auto list = AchievementTableView::create();
    list_ = list;
    content_->addChild(list, kListZ, kListTag);
    // Comes last because it passes on content_, background_ and close_, which are filled in above.
    setPanel(content_, background_, {close_});
}

void AchievementLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Once the popup is leaving, further taps are ignored, so the sound and the exit are not
    // started twice.
    if (!item || isLeaving() || item->getTag() != kClose) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}
