/*
 * Stages the opening of one drawn capsule and enters it in the collection. init loads the sheet
 * and the armature, then initSkin stores the capsule, queues the timed animations, calls collect
 * and lays an invisible button over the screen. The capsule is recorded while the layer is being
 * built, so closing early loses nothing; a tap just closes the layer.
 */
#include "collections/ShowGashapo.h"

#include "collections/CapsuleRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Menu.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

namespace {
constexpr tk::Color3B kNameColor{104, 34, 0};
constexpr float kHalfDelay = 0.2f, kHalfTime = 0.3f, kBadgeDelay = 1.1f, kFadeTime = 0.3f;
// Back to front: halo, glow, picture, capsule halves, words; the button covers everything.
constexpr int kHaloZ = 1, kGlowZ = 2, kImageZ = 3, kHalfZ = 4, kWordsZ = 5, kButtonZ = 120;

void fadeIn(const tk::RefPtr<tk::Sprite>& node, float delay) {
    if (!node) return;
    // Hidden at once, because the delay would otherwise show the sprite before its fade.
    node->setOpacity(0);
    node->runAction(tk::Sequence::create(tk::DelayTime::create(delay), tk::FadeIn::create(kFadeTime)));
}
} // namespace

bool ShowGashapo::init(const NdModel& capsule) {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(41);
    // Registered before initSkin, because collect may create an armature in there.
    ImageControl::addArmatureFileInfoControl(kNewArmatureFile, "");
    initSkin(capsule);
    return true;
}

void ShowGashapo::initSkin(NdModel capsule) {
    capsule_ = std::move(capsule);
    Utils* u = Utils::getInstance();
    ActionUtil* a = ActionUtil::getInstance();
    u->addSpriteFrame("nd_bg.png", VisibleRect::center(), this, 0);

    auto box = u->addSpriteFrame("nd_bt_box.png", Utils::setAbsolutePos(320, 1122), this, kWordsZ);
    auto name =
        u->addLabel(capsule_.name, "", 35, box,
                    {box->getContentSize().width / 2, box->getContentSize().height / 2}, 1, kNameColor);
    name->setOpacity(0);
    a->starAction(name, 0);

    // The standalone image: a turning sheet frame crashes the SDL batch (its axes read as swapped).
    auto halo = u->addSprite("nd_gqz.png", Utils::setAbsolutePos(320, 658), this, kHaloZ);
    halo_ = halo;
    scheduleUpdate();

    // The badge waits 1.1 s, well after the halves have parted at 0.5 s; the picture below fades
    // in without delay, while the capsule is still closed over it.
    fadeIn(u->addSpriteFrame("nd_lv" + std::to_string(capsule_.pool) + ".png",
                             Utils::setAbsolutePos(320, 974), this, kWordsZ),
           kBadgeDelay);
    fadeIn(u->addSpriteFrame(capsule_.image, Utils::setAbsolutePos(320, 635), this, kImageZ), 0);

    auto top = u->addSpriteFrame("nd_y_x.png", Utils::setAbsolutePos(300, 795), this, kHalfZ);
    top->runAction(tk::Sequence::create(tk::DelayTime::create(kHalfDelay),
                                        tk::MoveBy::create(kHalfTime, tk::Vec2(-200, 0))));
    auto bottom = u->addSpriteFrame("nd_y_d.png", Utils::setAbsolutePos(340, 477), this, kHalfZ);
    bottom->runAction(
        tk::Sequence::create(tk::DelayTime::create(kHalfDelay),
                             tk::MoveBy::create(kHalfTime, tk::Vec2(260, 0)), tk::CallFunc::create([this] {
                                 // The glow is added after the 0.2 s wait and the 0.3 s slide, so
                                 // it lights up at 0.5 s behind the picture.
                                 auto glow = Utils::getInstance()->addSpriteFrame(
                                     "nd_gq.png", Utils::setAbsolutePos(320, 635), this, kGlowZ);
                                 ActionUtil::getInstance()->buttonAction(glow);
                             })));

    collect();

    // Every tap lands on this one invisible item.
    const tk::Rect visible = VisibleRect::getVisibleRect();
    auto cover = tk::MenuItem::create([this](tk::Ref* s) { menuCallback(s); });
    // A corner anchor and a menu at the origin make the item's position and size equal the visible
    // rectangle.
    cover->setAnchorPoint({0, 0});
    cover->setContentSize(visible.size);
    cover->setPosition(visible.origin);
    auto menu = tk::Menu::create(cover);
    menu->setPosition(0, 0);
    addChild(menu, kButtonZ);
    SoundData::getInstance()->playSound("mp3/sound_tgxx.mp3");
}

void ShowGashapo::collect() {
    GameData* gd = GameData::getInstance();
    // markOwned flags the capsule in GameData and tells whether it was new; just a new one is
    // saved and gets the badge.
    new_ = CapsuleRules::markOwned(gd->ndGroupVec, capsule_.id);
    if (new_) {
        ConfigXml::setProp(SaveKeys::kPlayer,
                           SaveKeys::numbered(SaveKeys::kCapsulesOwned, capsule_.id).c_str(), "1", false);
        if (auto badge = tk::Armature::create("new!")) {
            badge->setPosition(Utils::setAbsolutePos(520, 945));
            tk::Armature* raw = badge;
            addChild(badge, kNewZ);
            raw->getAnimation()->playWithIndex(0);
        }
    }
    // Runs for a duplicate too, and passes the total owned rather than an increase of one.
    AchievementData::getInstance()->achievementCount(17, CapsuleRules::ownedCount(gd->ndGroupVec));
}

void ShowGashapo::update(float) {
    // A fixed 1.5 degrees a call, whatever the frame time: 240 calls make a full turn.
    if (halo_) halo_->setRotation(halo_->getRotation() + kHaloStep);
}

void ShowGashapo::menuCallback(tk::Ref*) {
    // Further taps while the layer closes are ignored.
    if (closing_) return;
    closing_ = true;
    close();
}
