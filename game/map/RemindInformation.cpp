/*
 * Shows the pending notices one after another as banners that drop in from the top.
 * initRemindVec() fills the shared list, which must happen before a layer is created, because
 * init() copies it. From there next() shows a banner, arrived() marks it seen, and leave(),
 * reached by a tap or after the rest time, moves it out and calls next() again. When the list runs
 * out, finish() clears the shared list and closes the layer.
 */
#include "map/RemindInformation.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/ContentTables.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/SavePropStore.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "framework/ImageControl.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/PreviewRules.h"

std::vector<RemindModel> RemindInformation::remindVec;

void RemindInformation::initRemindVec() {
    GameData* gd = GameData::getInstance();
    PreviewRules::NoticeInputs in;
    in.achievements = &AchievementData::getInstance()->records();
    in.upgrades = &gd->upgradeVec;
    in.stageCount = gd->stageCount;
    in.levelMax = gd->levelMax;
    in.level = gd->level;
    in.hdLevelMax = gd->hdLevelMax;
    // The list is replaced, not extended, so calling this again does not produce duplicates.
    remindVec = PreviewRules::buildNotices(in, SavePropStore::getInstance(), ContentTables::get());
}

bool RemindInformation::showIfAny(tk::Node* map) {
    // An empty list must be stopped here: init() would otherwise run straight into finish() before
    // the layer has a parent.
    if (!map || remindVec.empty()) return false;
    auto layer = create();
    if (!layer) return false;
    map->addChild(layer, kZ);
    return true;
}

RemindInformation::~RemindInformation() {
    // A fixed-priority listener is not tied to a node, and its callback holds `this`, so it must
    // not outlive the layer. After finish() the pointer is already empty.
    if (tapListener_) tk::Director::getInstance()->getEventDispatcher()->removeEventListener(tapListener_);
}

bool RemindInformation::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(33);
    for (int sheet : {19, 20, 32, 35}) ImageControl::initImageResourse(sheet);
    // The layer works on its own copy, so rebuilding or clearing remindVec does not disturb the
    // banners still to come.
    notices_ = remindVec;
    auto* dispatcher = tk::Director::getInstance()->getEventDispatcher();
    tapListener_ = tk::EventListenerTouchOneByOne::create();
    tapListener_->onTouchBegan = [this](tk::Touch*, tk::Event*) {
        // While a banner is still dropping or already leaving, the touch is refused and stays
        // available to others.
        if (!tapsAllowed_) return false;
        leave();
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(tapListener_, kTapPriority);
    next();
    return true;
}

void RemindInformation::next() {
    if (banner_) {
        banner_->removeFromParent();
        banner_ = nullptr;
    }
    // The index is raised before it is used, so it has to start at -1 for the first notice to be
    // shown.
    ++index_;
    if (size_t(index_) >= notices_.size()) {
        finish();
        return;
    }
    showBanner();
}

void RemindInformation::showBanner() {
    const RemindModel& n = notices_[size_t(index_)];
    GameData* gd = GameData::getInstance();
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    const float top = gd->topInset;
    auto layer = tk::Layer::create();
    banner_ = layer;
    addChild(layer, 1);
    // The banner layer starts half a screen height up: on a screen 1136 high it drops from 568 to
    // slightly below 0, then settles back at 0.
    layer->setPosition(0, h / 2);
    Utils* u = Utils::getInstance();
    // The top inset is subtracted from each height, which moves the banner down by that amount.
    u->addSpriteFrame("tsxx_bg.png", Utils::setAbsolutePos(320, 1358 - top), layer, 0);
    const tk::Vec2 iconAt = Utils::setAbsolutePos(118, 1319 - top);
    u->addSpriteFrame(n.image, iconAt, layer, 1, n.scale);
    u->addSpriteFrame("tsxx_tw_" + std::to_string(n.kind) + "_" + std::to_string(gd->language) + ".png",
                      Utils::setAbsolutePos(364, 1326 - top), layer, 1);
    u->addParticle("lz/particle_chengjiutishi3.plist", iconAt, layer, 2);
    layer->runAction(tk::Sequence::create(
        tk::MoveTo::create(kDropTime, {0, -kSettle}), tk::MoveTo::create(kSettleTime, {0, 0}),
        tk::CallFunc::create([this] { arrived(); }), tk::DelayTime::create(kRestTime),
        tk::CallFunc::create([this] { leave(); })));
}

void RemindInformation::arrived() {
    RemindModel& n = notices_[size_t(index_)];
    n.seen = true;
    // The mark is saved on arrival rather than at the start, so a notice cut off during its drop
    // is offered again. The key is the one offer() in PreviewRules tests.
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kNoticeSeen, n.id).c_str(), "1",
                       false);
    SoundData::getInstance()->playSound("mp3/sound_xxts.mp3");
    tapsAllowed_ = true;
}

void RemindInformation::leave() {
    // Taps are switched off first, so a second tap cannot restart the exit.
    tapsAllowed_ = false;
    if (!banner_) return;
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    // This cancels a rest time still running after a tap; otherwise its end would call leave() a
    // second time.
    banner_->stopAllActions();
    banner_->runAction(tk::Sequence::create(tk::MoveBy::create(kSettleTime, {0, -kSettle}),
                                            tk::MoveBy::create(kDropTime, {0, h / 2}),
                                            tk::CallFunc::create([this] { next(); })));
}

void RemindInformation::finish() {
    // With the shared list empty, showIfAny() does nothing until initRemindVec() has run again.
    remindVec.clear();
    if (tapListener_) {
        tk::Director::getInstance()->getEventDispatcher()->removeEventListener(tapListener_);
        tapListener_.reset();
    }
    close();
}
