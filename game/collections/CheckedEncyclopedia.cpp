/*
 * Builds the card of one encyclopedia entry, marks the entry collected and runs the card's way in
 * and out. initSkin() does the building and collecting; onEnter() then starts the slide in, and
 * its callback pops the close button and the stars. Closing goes from the button through
 * outAction() to a slide out whose callback closes the popup. The collected flags live in
 * GameData's groups, which are shared with the encyclopedia's lists.
 */
#include "collections/CheckedEncyclopedia.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Menu.h"
#include "framework/ActionUtil.h"
#include "framework/NumberFormat.h"
#include "framework/ReadJson.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

bool CheckedEncyclopedia::collect(int id) {
    auto* gd = GameData::getInstance();
    for (auto& group : gd->bkVec)
        for (auto& bk : group)
            if (bk.id == id) {
                if (bk.collected) return false;
                // Set before collectedCount() is called below, so that the reported count includes
                // this entry.
                bk.collected = true;
                ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kEncyclopedia, id).c_str(),
                                   "1", false);
                // Reports the total, not an increase: the first entry collected after 11 others
                // sends 12.
                AchievementData::getInstance()->achievementCount(16, collectedCount());
                return true;
            }
    return false;
}

int CheckedEncyclopedia::collectedCount() {
    int n = 0;
    for (const auto& group : GameData::getInstance()->bkVec)
        for (const auto& bk : group)
            if (bk.collected) ++n;
    return n;
}

bool CheckedEncyclopedia::initSkin(const BkModel& model) {
    if (!PopupLayer::init()) return false;
    // The card keeps its own copy, since the argument may refer to an element of a list it does
    // not control.
    model_ = model;
    auto* u = Utils::getInstance();
    // The member is a plain pointer, so this local reference keeps the layer alive until
    // addChild() has taken it.
    auto content = tk::Layer::create();
    content_ = content;
    addChild(content, 2);

    // A full-screen button that does nothing keeps taps on the card from reaching what lies below.
    auto backdrop = tk::Sprite::create();
    backdrop->setContentSize(VisibleRect::getVisibleRect().size);
    auto pressed = tk::Sprite::create();
    pressed->setContentSize(backdrop->getContentSize());
    auto backMenu = u->addSpriteMenu(backdrop, pressed, nullptr, tk::Node::INVALID_TAG, VisibleRect::center(),
                                     content_, 0);
    backMenu->setEnabled(false);

    auto card = u->addSpriteFrame("bk_box_xz.png", Utils::setAbsolutePos(320, 690), content_, 1);
    auto close = u->addMenuFrame(
        "public_ui_close.png", "", "", [this](tk::Ref* s) { menuCallback(s); }, kCloseTag,
        Utils::setAbsolutePos(506, 962), content_, 3);
    closeMenu_ = close;

    const BkModel* record = nullptr;
    for (const auto& group : GameData::getInstance()->bkVec)
        for (const auto& bk : group)
            if (bk.id == model.id) record = &bk;
    // GameData's record is preferred to the caller's copy; the copy serves when no group has the
    // id.
    const BkModel& shown = record ? *record : model_;

    u->addSpriteFrame(formatNumber("baike_%d.png", shown.id), Utils::setAbsolutePos(320, 773), content_, 2);
    float cardWidth = card->getContentSize().width;
    auto name =
        u->addLabel(shown.name, "", 35, content_, Utils::setAbsolutePos(320, 963), 2, tk::Color3B::BLACK);
    name->setDimensions(cardWidth * 0.7f, 0);
    name->setHorizontalAlignment(tk::TextHAlignment::CENTER);
    name->setAnchorPoint({0.5f, 1});

    int starCount = shown.values[0];
    stars_.clear();
    if (starCount > 0) {
        auto probe = tk::Sprite::createWithSpriteFrameName("bk_star.png");
        float w = probe ? probe->getContentSize().width * 1.1f : 0;
        // Centres the row of stars. With 3 stars, a step of 40 and the centre at 320, x0 is 320 -
        // 40 * 2 / 2 = 280 and the stars stand at 280, 320 and 360.
        float x0 = VisibleRect::center().x - w * static_cast<float>(starCount - 1) / 2;
        for (int i = 0; i < starCount; ++i) {
            auto star = u->addSpriteFrame("bk_star.png",
                                          {x0 + w * static_cast<float>(i), Utils::setAbsolutePos(0, 631).y},
                                          content_, 2);
            // Starts out transparent; inCallback() brings the stars in once the card has slid into
            // place.
            star->setOpacity(0);
            stars_.push_back(star);
        }
    }
    auto gain = u->addLabel(ReadJson::getInstance()->getStringByKey("bkfy_gain"), "", 25, content_,
                            Utils::setAbsolutePos(159, 585), 2, tk::Color3B::BLACK);
    gain->setAnchorPoint({0, 0.5f});
    auto coins = u->addBMFont("bmFont/bk_num1.fnt", formatNumber("$+%d", shown.values[1]), content_, 2,
                              tk::TextHAlignment::LEFT, Utils::setAbsolutePos(300, 578));
    coins->setAnchorPoint({0, 0.5f});
    // The second bonus is left out when it is 0, while the first is printed even then.
    if (shown.values[2] != 0) {
        auto heartsText = u->addBMFont("bmFont/bk_num1.fnt", formatNumber("#+%d", shown.values[2]), content_,
                                       2, tk::TextHAlignment::LEFT, Utils::setAbsolutePos(415, 578));
        heartsText->setAnchorPoint({0, 0.5f});
    }
    auto text =
        u->addLabel(ReadJson::getInstance()->getStringByKey(formatNumber("bkfy_content_%d", shown.id)), "",
                    20, content_, Utils::setAbsolutePos(140, 545), 2, tk::Color3B::BLACK);
    text->setDimensions(cardWidth * 0.85f, 0);
    // Anchored at its top left, so a longer text grows downwards and its first line stays in
    // place.
    text->setAnchorPoint({0, 1});

    // True just for the first showing, so the badge's files are loaded and its animation is played
    // once per entry. The entry counts as collected as soon as the card is built, before it has
    // slid in.
    if (collect(shown.id)) {
        tk::ArmatureDataManager::getInstance()->addArmatureFileInfo("skeleton/New donghua_1007.png",
                                                                    "skeleton/New donghua_1007.plist",
                                                                    "skeleton/New donghua_1007.xml");
        auto badge = tk::Armature::create("new!");
        if (badge) {
            badge->setPosition(Utils::setAbsolutePos(453, 865));
            tk::Armature* raw = badge;
            content_->addChild(badge, 110);
            raw->getAnimation()->playWithIndex(0);
        }
    }
    // collect() changes GameData's record, not this copy, so the copy is brought into line here.
    model_.collected = true;

    return true;
}

void CheckedEncyclopedia::onEnter() {
    Layer::onEnter();
    // A node can enter a scene more than once; the flag keeps the slide in from being repeated.
    if (entered_) return;
    entered_ = true;
    inAction();
}

void CheckedEncyclopedia::inAction() {
    addDimming();
    slideIn(content_, Bar::Stays, [this] { inCallback(); });
}

void CheckedEncyclopedia::inCallback() {
    auto* scene = tk::Director::getInstance()->getRunningScene();
    // With the shift's layer on the running scene the close button is left alone; the stars pop in
    // either case.
    bool inShift = scene && scene->getChildByTag(kShiftLayerTag);
    // The button pops about its own centre; the screen-wide menu would carry it in from the middle.
    if (!inShift && closeMenu_)
        for (const auto& item : closeMenu_->getChildren())
            ActionUtil::getInstance()->bubbleAction(item.get(), 0, 255);
    // The second argument rises by 0.05 per star, from 0 for the first to 0.1 for the third, which
    // staggers them.
    for (size_t i = 0; i < stars_.size(); ++i)
        ActionUtil::getInstance()->bubbleAction(stars_[i], 0.05f * static_cast<float>(i));
}

void CheckedEncyclopedia::outAction() {
    // Nothing moves when beginLeaving() refuses, so a refused call does not start another slide
    // out.
    if (!beginLeaving()) return;
    slideOut(content_, Bar::Stays, [this] { outCallback(); });
}

void CheckedEncyclopedia::outCallback() {
    close();
}

void CheckedEncyclopedia::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    if (!node || node->getTag() != kCloseTag) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    outAction();
}
