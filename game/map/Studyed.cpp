/*
 * Plays the reveal of a new dish as a chain of timed steps, each starting the next. initSkin runs
 * a flash that ends in drop, drop moves the dish and then lays a screen-wide button, and a tap on
 * it runs showBanner, whose button runs confirm. Everything is drawn on content_, which init
 * creates, so init has to come before initSkin. Two flags keep showBanner and confirm from running
 * twice, and confirm marks the dish as shown before it refreshes the screens behind and closes.
 */
#include "map/Studyed.h"

#include "collections/FoodMenuLayer.h"
#include "collections/FoodMenuTableView.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/MenuItem.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/CheckedLayer.h"

namespace {

// The three files of a skeleton share one path, so only the part before the extension is passed.
void addArmature(const std::string& base) {
    tk::ArmatureDataManager::getInstance()->addArmatureFileInfo(base + ".png", base + ".plist",
                                                                base + ".xml");
}

tk::Size screen() {
    return tk::Director::getInstance()->getVisibleSize();
}

} // namespace

bool Studyed::init() {
    if (!PopupLayer::init()) return false;
    for (int sheet : {11, 41, 45}) ImageControl::initImageResourse(sheet);
    addDimming();
    addArmature("skeleton/Guangquan_1008");
    addArmature("skeleton/Shanliang_1008");
    addArmature("skeleton/Yyanwudonghua_1007new");
    content_ = tk::Layer::create();
    addChild(content_, 1);
    return true;
}

// Keeps its own copy of the record, so later steps don't depend on the caller's object. The flash
// takes 0.3 s up, 0.3 s down and 0.5 s of rest, so drop starts after 1.1 s.
void Studyed::initSkin(const FoodMenu& record, FoodMenuTableView* list) {
    record_ = record;
    list_ = list;
    const tk::Size s = screen();
    Utils::getInstance()->addSpriteFrame("nd_bg.png", {s.width / 2, s.height / 2}, content_, 0);
    auto flash = tk::LayerColor::create(tk::Color4B{255, 150, 0, 120});
    flash->setOpacity(0);
    content_->addChild(flash, 1);
    flash->runAction(tk::Sequence::create(tk::FadeTo::create(0.3f, 120), tk::FadeTo::create(0.3f, 0),
                                          tk::DelayTime::create(0.5f),
                                          tk::CallFunc::create([this] { drop(); })));
}

// Builds the whole fall as one sequence: 27 steps of 1/60 s, about 0.45 s in all. Step 0 goes to
// 0.044 + 0.79 = 0.834 of the screen height and the last one rests at 0.044 + 0.4331 = 0.4771.
void Studyed::drop() {
    const tk::Size s = screen();
    const float cx = s.width / 2;
    auto dish = Utils::getInstance()->addSpriteFrame(record_.image, {0, 0}, content_, 5);
    dish->setTag(kDishTag);
    dish->setPosition(cx, 0.75f * s.height + dish->getContentSize().height / 2);
    dish->setScale(kDropScale[0].first, kDropScale[0].second);
    dish->setOpacity(0);
    dish_ = dish;
    std::vector<tk::RefPtr<tk::FiniteTimeAction>> steps;
    for (int i = 0; i < kSteps; ++i) {
        const tk::Vec2 to(cx, s.height * (0.044f + kDropY[size_t(i)]));
        const auto [sx, sy] = kDropScale[size_t(i)];
        std::vector<tk::RefPtr<tk::FiniteTimeAction>> parts{tk::MoveTo::create(kStep, to),
                                                            tk::ScaleTo::create(kStep, sx, sy)};
        // The dish starts at opacity 0, so it becomes visible within the first step alone.
        if (i == 0) parts.push_back(tk::FadeIn::create(kStep));
        steps.push_back(tk::Spawn::create(parts));
        // The smoke follows step index 8, where the path is lowest (0.434 of the height) and the
        // dish is squashed to 1.86 by 0.96: the moment of impact, 0.15 s in.
        if (i + 1 == kSmokeAfter) steps.push_back(tk::CallFunc::create([this] { smoke(); }));
    }
    // The button is made only when the last step is over, so a tap during the fall doesn't bring
    // the banner.
    steps.push_back(tk::CallFunc::create([this] {
        // A tap anywhere brings the banner.
        auto button = tk::MenuItem::create([this](tk::Ref*) { showBanner(); });
        const tk::Size sz = screen();
        button->setContentSize(sz);
        button->setPosition(sz.width / 2, sz.height / 2);
        button->setTag(kBannerButtonTag);
        auto menu = tk::Menu::create(button);
        menu->setPosition(0, 0);
        // The menu itself carries the tag too, since showBanner looks for it among the direct
        // children of content_.
        content_->addChild(menu, 20, kBannerButtonTag);
    }));
    dish->runAction(tk::Sequence::create(steps));
}

void Studyed::smoke() {
    SoundData::getInstance()->playSound("mp3/sound_dlzd.mp3");
    const tk::Size s = screen();
    auto cloud = tk::Armature::create("yanwudonghua");
    cloud->setPosition(s.width / 2, 0.48f * s.height);
    cloud->getAnimation()->playWithIndex(0, 0);
    content_->addChild(cloud, 6);
}

// Layers the pictures around the dish, which is at depth 5: spin at 2 and glows at 3 lie behind
// it, stars at 7, banner at 8 and the button at 9 in front.
void Studyed::showBanner() {
    if (bannerShown_) return;
    bannerShown_ = true;
    content_->removeChildByTag(kBannerButtonTag);
    SoundData::getInstance()->playSound("mp3/sound_wcpzzwc.mp3");
    const tk::Size s = screen();
    const float cx = s.width / 2;
    Utils* u = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    auto popIn = [](tk::Node* n) {
        n->setOpacity(0);
        n->setScale(0.3f);
        n->runAction(tk::Spawn::create(tk::FadeIn::create(0.2f), tk::ScaleTo::create(0.2f, 1)));
    };
    auto banner =
        u->addSpriteFrame("studyed_banner.png", {cx, Utils::setAbsolutePos(320, 1055).y}, content_, 8);
    const tk::Size b = banner->getContentSize();
    u->addSpriteFrame("studyed_banner_str_" + std::to_string(lang) + ".png", {b.width / 2, b.height / 2},
                      banner, 1);
    popIn(banner);
    auto ok = u->addMenuFrame(
        "studyed_btn.png", "", "studyed_ok_" + std::to_string(lang) + ".png", [this](tk::Ref*) { confirm(); },
        kConfirmTag, {cx, Utils::setAbsolutePos(320, 422).y}, content_, 9);
    // The item inside the menu is kept and popped, not the menu around it.
    confirm_ = ok->getChildByTag(kConfirmTag);
    popIn(confirm_);
    // This method is public and may run before drop has made the dish; the effects then gather at
    // the screen's centre.
    const tk::Vec2 dishAt = dish_ ? dish_->getPosition() : tk::Vec2(cx, s.height / 2);
    auto spin = u->addSpriteFrame("studyed_spin.png", dishAt, content_, 2);
    spin->runAction(tk::RepeatForever::create(tk::RotateBy::create(4, 360)));
    for (const char* name : {"guangxiaodonghua", "shanliang"}) {
        auto glow = tk::Armature::create(name);
        glow->setPosition(dishAt);
        glow->getAnimation()->playWithIndex(0, 1);
        content_->addChild(glow, 3);
    }
    const tk::Vec2 starsAt[3] = {{-150, 90}, {160, 60}, {-120, -110}};
    for (int i = 0; i < 3; ++i) {
        auto star = u->addSpriteFrame("studyed_star.png", dishAt + starsAt[i], content_, 7);
        ActionUtil::getInstance()->starAction(star, 0.2f * float(i));
    }
}

// Changes the live records first, so that the list and the preview refreshed below are rebuilt
// after the state is already 2.
void Studyed::confirm() {
    if (confirmed_) return;
    confirmed_ = true;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    GameData* gd = GameData::getInstance();
    // record_ is a copy, so the live entry is found by id; the save is written only when such an
    // entry exists.
    for (FoodMenu& r : gd->foodMenuVec)
        if (r.id == record_.id) {
            r.state = 2;
            ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kDishIntro, r.id).c_str(), "2",
                               false);
        }
    tk::RefPtr<Studyed> keep(this); // the reopened preview below must not outlive this call's object
    if (tk::Node* host = CheckedLayer::host()) {
        if (auto* menu = dynamic_cast<FoodMenuLayer*>(host->getChildByTag(FoodMenuLayer::kTag)))
            if (menu->list()) menu->list()->updataTableView();
        // The preview is replaced by a new one in the same place and under the same tag, so later
        // lookups by tag still find it.
        if (tk::Node* preview = host->getChildByTag(CheckedLayer::kTag)) {
            preview->removeFromParent();
            auto fresh = CheckedLayer::create();
            if (fresh) host->addChild(fresh, CheckedLayer::kZ, CheckedLayer::kTag);
        }
    }
    close();
}
