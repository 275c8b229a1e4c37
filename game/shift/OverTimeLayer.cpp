/*
 * Offers extra shift time for cash in a popup and reports one choice. initSkin builds the panel,
 * onEnter slides it in, and inCallback adds the dimming and pops up the buttons. Taps go through
 * menuCallback to choose, which takes the cash for a purchase; buying and closing both end in
 * close, where chosen_ shuts out further taps.
 */
#include "shift/OverTimeLayer.h"

#include "data/AchievementData.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

bool OverTimeLayer::initSkin(std::function<void(int)> choice) {
    if (!PopupLayer::init()) return false;
    choice_ = std::move(choice);
    ImageControl::initImageResourse(21);

    auto* u = Utils::getInstance();
    auto* gd = GameData::getInstance();
    auto content = tk::Layer::create();
    content_ = content;
    addChild(content, 2);
    u->addSpriteFrame("jsj_bg.png", Utils::setAbsolutePos(320, 743), content_, 0);
    u->addSpriteFrame(formatNumber("jsj_mbwwc_%d.png", gd->language), Utils::setAbsolutePos(320, 944),
                      content_, 1);
    u->addSpriteFrame(formatNumber("jsj_xybcsjm_%d.png", gd->language), Utils::setAbsolutePos(320, 857),
                      content_, 1);
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    u->addMenuFrame("public_ui_close.png", "", "", callback, kCloseTag, Utils::setAbsolutePos(565, 945),
                    content_, 2);

    const char* backs[] = {"jsj_btn2.png", "jsj_btn1.png"};
    const float ys[] = {745, 605};
    for (size_t i = 0; i < 2; ++i) {
        // Tags are the index plus one, giving kShortTag and kLongTag and leaving 0 for the close
        // button. choose takes the one off again to find the price.
        auto menu = u->addMenuFrame(backs[i], "", "", callback, static_cast<int>(i) + 1,
                                    Utils::setAbsolutePos(320, ys[i]), content_, 2);
        auto* item = menu->getChildByTag(static_cast<int>(i) + 1);
        auto* face = item ? dynamic_cast<tk::MenuItemSprite*>(item) : nullptr;
        tk::Node* normal = face ? face->getNormalImage() : nullptr;
        // The labels hang on the button's own image so that they move and scale with it. Without
        // that image the button stays usable, just unlabelled.
        if (!normal) continue;
        u->addSpriteFrame("jsj_sz.png", {113, 73}, normal, 1);
        u->addSpriteFrame(formatNumber("jsj_m_%d.png", kExtraSeconds[i]), {113, 41}, normal, 1);
        u->addSpriteFrame("jsj_cash.png", {272, 64}, normal, 1);
        u->addBMFont("bmFont/jsj_num1.fnt", formatNumber("%d", kPrice[i]), normal, 1,
                     tk::TextHAlignment::CENTER, {346, 62});
    }
    return true;
}

void OverTimeLayer::onEnter() {
    Layer::onEnter();
    // A node can enter the scene again; the panel must slide in just the first time.
    if (entered_) return;
    entered_ = true;
    slideIn(content_, Bar::Stays, [this] { inCallback(); });
}

void OverTimeLayer::inCallback() {
    addDimming();
    for (auto& child : content_->getChildren())
        if (dynamic_cast<tk::Menu*>(child.get()))
            // each button about its own centre, not the screen-wide menu's
            for (const auto& item : child->getChildren())
                ActionUtil::getInstance()->bubbleAction(item.get(), 0, 255);
}

void OverTimeLayer::menuCallback(tk::Ref* sender) {
    if (auto* node = dynamic_cast<tk::Node*>(sender)) choose(node->getTag());
}

void OverTimeLayer::choose(int tag) {
    if (chosen_) return;
    auto* sound = SoundData::getInstance();
    if (tag == kCloseTag) {
        sound->playSound("mp3/sound_djyx.mp3");
        close(0);
        return;
    }
    if (tag != kShortTag && tag != kLongTag) return;
    auto* gd = GameData::getInstance();
    int price = kPrice[static_cast<size_t>(tag - 1)];
    // Cash is unsigned, so the test has to come before the subtraction, which would wrap to a huge
    // sum. With 5 cash the 6 offer plays a sound and the panel stays open; with 6 it sells and
    // leaves 0.
    if (gd->cash < static_cast<uint32_t>(price)) {
        sound->playSound("mp3/sound_djwx.mp3");
        return;
    }
    gd->cash -= static_cast<uint32_t>(price);
    // Counts the cash spent, 6 or 10, not the number of purchases.
    AchievementData::getInstance()->achievementCount(7, price);
    sound->playSound("mp3/sound_djyx.mp3");
    close(tag);
}

void OverTimeLayer::close(int choice) {
    chosen_ = true;
    auto report = choice_;
    // Keeps the layer alive until the slide is over. The choice is reported at once, while the
    // panel is still moving out.
    tk::RefPtr<OverTimeLayer> self(this);
    slideOut(content_, Bar::Stays, [self] { self->removeFromParent(); });
    if (report) report(choice);
}
