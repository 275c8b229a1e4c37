/*
 * Grants one sign-in day, lets missed days be bought back for cash, and pays the rewards of both.
 * siginRedPoint works out from the save whether a day is due and records the grant; the layer,
 * once slid in, claims it in inCallback, while makeUp claims a missed one. Both go through
 * awardWithIdx, which ticks the box and sends icons to the top bar, and awardAction credits the
 * rewards when the last icon lands. The static fields carry the state between the map and the
 * layer, so siginRedPoint has to run before the layer is built.
 */
#include "collections/SignInLayer.h"

#include "collections/SignInRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/SaveRanges.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ClippingNode.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/RewardLabel.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "map/MapHooks.h"

#include <string>

using namespace SignInRules;

// Static, so the map hooks and the reward label can read them with no layer open; siginRedPoint
// fills them from the save and resetState returns them to these values.
int SignInLayer::nowDate = 0;
int SignInLayer::continuousDay = 0;
int SignInLayer::fillCount = 0;
int SignInLayer::playCount = 0;
bool SignInLayer::showSingin = false;
bool SignInLayer::canSignIn = false;
bool SignInLayer::nextCount = false;

namespace {

constexpr const char* kClick = "mp3/sound_djyx.mp3";

// Starting over forgets the sign-in state with the rest of the process.
[[maybe_unused]] const bool kResetHooked = [] {
    tk::Director::addResetHook([] { SignInLayer::resetState(); });
    return true;
}();

tk::Vec2 at(float x, float y) {
    return Utils::setAbsolutePos(x, y);
}

void setKey(const char* key, int value) {
    ConfigXml::setProp(SaveKeys::kPlayer, key, formatNumber("%d", value), false);
}

// The menu's first item, so that an animation plays on the button and not on the menu around it;
// null for a missing or empty menu.
tk::Node* buttonOf(tk::Menu* menu) {
    if (!menu || menu->getChildren().empty()) return nullptr;
    return menu->getChildren().front().get();
}

// Rides on the last flying icon of a claim. The claim's rewards are credited when the icon lands;
// should the icon leave the tree first (the scene replaced mid-flight), they are credited then, so
// a claimed day is never lost.
class PendingAward : public tk::Node {
public:
    void settle() {
        // Landing and leaving the tree both end up here, and RemoveSelf follows a landing with an
        // exit at once; the flag keeps the rewards to one credit.
        if (done) return;
        done = true;
        SignInLayer::awardAction(slot);
    }
    void onExit() override {
        settle();
        Node::onExit();
    }
    int slot = -1;
    bool done = false;
};

// The make-up button's face: the cash icon and the price on the left, the words on the right.
tk::RefPtr<tk::Sprite> makeUpFace(int lang) {
    Utils* u = Utils::getInstance();
    auto face = tk::Sprite::createWithSpriteFrameName("qd_bq_an.png");
    if (!face) face = tk::Sprite::create();
    face->setCascadeOpacityEnabled(true);
    const tk::Size s = face->getContentSize();
    u->addSpriteFrame("qd_bq_ui_cash.png", {0.15f * s.width, 0.5f * s.height}, face, 1);
    auto cost = u->addBMFont("bmFont/qd_num_3.fnt", formatNumber("%d", kMakeUpCash), face, 1,
                             tk::TextHAlignment::LEFT, {0.26f * s.width, 0.5f * s.height});
    cost->setAnchorPoint({0, 0.5f});
    u->addSpriteFrame(formatNumber("qd_tw_bc_%d.png", lang), {0.66f * s.width, 0.5f * s.height}, face, 1);
    return face;
}

} // namespace

// The next siginRedPoint then reads the save again instead of returning early on an old canSignIn.
void SignInLayer::resetState() {
    nowDate = continuousDay = fillCount = playCount = 0;
    showSingin = canSignIn = nextCount = false;
}

void SignInLayer::countFinishedShift(int gameMode, int level, int stage) {
    const std::tm today = tk::Clock::getInstance().localDate();
    // tm_mon counts from 0, so January needs the 1 added; tm_year goes in as it is, counted from
    // 1900.
    const int now = dateNumber(today.tm_year, today.tm_mon + 1, today.tm_mday);
    const int lastSignIn = SaveRanges::date(ConfigXml::getProp(SaveKeys::kPlayer, SaveKeys::kLastDailyCheck));
    if (!shiftCounts(gameMode, level, stage, lastSignIn, now)) return;
    showSingin = false;
    playCount += 1;
    setKey(SaveKeys::kSignInPlays, playCount);
}

bool SignInLayer::siginRedPoint() {
    // Granted earlier in this process and not claimed yet: the granted day stays as it is (the save
    // still holds the day before it).
    if (canSignIn) return true;
    const std::tm today = tk::Clock::getInstance().localDate();
    nowDate = dateNumber(today.tm_year, today.tm_mon + 1, today.tm_mday);
    auto saved = [](const char* key) { return ConfigXml::getProp(SaveKeys::kPlayer, key); };
    // The day and the make-ups are brought into the calendar by rollover itself.
    const Rollover r =
        rollover(SaveRanges::date(saved(SaveKeys::kLastDailyCheck)), nowDate, saved(SaveKeys::kSignInDay),
                 saved(SaveKeys::kSignInMakeUps), SaveRanges::count(saved(SaveKeys::kSignInPlays)),
                 saved(SaveKeys::kSignInShown) == 1);
    continuousDay = r.continuousDay;
    fillCount = r.fillCount;
    playCount = r.playCount;
    showSingin = r.showSingin;
    canSignIn = r.canSignIn;
    nextCount = r.nextCount;
    if (r.clearShown) ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kSignInShown, "0", false);
    // The grant is stored at once, with the play count back to 0, yet kSignInDay is left alone:
    // inCallback writes it with the claim. Until then the save has today's date beside the
    // previous day, with kSignInShown at 1 for rollover to read after a restart.
    if (r.granted) {
        setKey(SaveKeys::kLastDailyCheck, nowDate);
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kSignInShown, "1", false);
        setKey(SaveKeys::kSignInPlays, 0);
        setKey(SaveKeys::kSignInMakeUps, fillCount);
    }
    return canSignIn;
}

bool SignInLayer::init() {
    if (!PopupLayer::init()) return false;
    auto* director = tk::Director::getInstance();
    ImageControl::initImageResourse(kSheet);
    ImageControl::initImageResourse(kPublicSheet); // the close button
    claimReturnLayer(kTag);
    listenForSwipes(kSwipePriority);
    threshold_ = swipeThreshold(director->getVisibleSize().height);

    // initSkin comes first because it creates content_ and the dots; initDaySkin hangs the strip
    // on content_, and showPage switches the dots. The strip is then put on its page directly,
    // without the snap a swipe uses.
    initSkin();
    initDaySkin();
    showPage(startPage(continuousDay));
    strip_->setPositionX(pageOffset(page_));
    inAction();
    return true;
}

void SignInLayer::initSkin() {
    content_ = tk::Layer::create();
    addChild(content_, 2);
    Utils* u = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    auto background = u->addSpriteFrame("qd_bg.png", at(320, 695), content_, 0);
    background_ = background;
    u->addSpriteFrame(formatNumber("qd_tw_qdjl_%d.png", lang), at(320, 1143), content_, 1);
    u->addSpriteFrame(formatNumber("qd_bt_%d.png", lang), at(249, 994), content_, 1);
    auto close = u->addMenuFrame("public_ui_close.png", "", "", cb, kCloseTag, at(597, 1131), content_, 3);
    close_ = close;
    const std::string okLabel = formatNumber("qd_tw_ok_%d.png", lang);
    // Without a make-up left, the OK button stands alone at x 320. Otherwise the two buttons stand
    // at 169 and 471, each 151 from that middle.
    if (fillCount < 1) {
        auto ok = u->addMenuFrame("qd_ok_an.png", "", okLabel, cb, kOkTag, at(320, 272), content_, 3);
        ok_ = ok;
    } else {
        // makeUpFace is called twice because the button takes two sprites and a node can hang
        // under just one parent.
        auto makeUp =
            u->addSpriteMenu(makeUpFace(lang), makeUpFace(lang), cb, kMakeUpTag, at(169, 272), content_, 3);
        makeUp_ = makeUp;
        auto ok = u->addMenuFrame("qd_ok_an.png", "", okLabel, cb, kOkTag, at(471, 272), content_, 3);
        ok_ = ok;
    }
    // A dim and a lit dot lie on the same spot for each page, the pages 20 apart; showPage shows
    // one of the pair.
    for (int p = 0; p < kPages; ++p)
        for (int on = 0; on < 2; ++on) {
            auto dot = u->addSpriteFrame(on ? "qd_xyd_1.png" : "qd_xyd_0.png", at(300 + 20 * float(p), 339),
                                         content_, 2 + on);
            dots_[size_t(p)][size_t(on)] = dot;
        }
}

void SignInLayer::initDaySkin() {
    Utils* u = Utils::getInstance();
    // The clip stays still and cuts off what lies outside its shape, while strip_ inside it moves
    // sideways and carries the day boxes.
    auto clip = tk::ClippingNode::create(tk::Sprite::createWithSpriteFrameName("qd_zz.png"));
    clip->setAlphaThreshold(0);
    clip->setPosition(at(320, 615));
    content_->addChild(clip, 1);
    auto strip = tk::Sprite::createWithSpriteFrameName("qd_zz.png");
    if (!strip) strip = tk::Sprite::create();
    strip_ = strip;
    clip->addChild(strip, 0);

    for (int slot = 0; slot < kDays; ++slot) {
        const SlotState state = slotState(slot, continuousDay, fillCount);
        const bool large = isLargeSlot(slot);
        std::string image = large ? "qd_day_box_b" : "qd_day_box_s";
        if (state == SlotState::Future) image += "_wk";
        auto box = u->addSpriteFrame(image + ".png", boxPosition(slot), strip_, 1);
        boxes_[size_t(slot)] = box;
        // A future day ends here as a bare box: no number, mark or rewards. awardWithIdx therefore
        // has to add a mark if the box has none.
        if (state == SlotState::Future) continue;
        const tk::Size s = box->getContentSize();
        u->addBMFont("bmFont/qd_num_1.fnt", formatNumber("%d", slot + 1), box, 1, tk::TextHAlignment::CENTER,
                     {0.5f * s.width, 0.85f * s.height});
        addMarker(slot, state == SlotState::Credited);
        const int count = rewardCount(slot);
        const auto& rewards = rewardsOf(slot);
        for (int i = 0; i < count; ++i) {
            const Reward& w = rewards[size_t(i)];
            const float x = rewardFraction(count, i) * s.width;
            u->addSpriteFrame(formatNumber("qd_logo_ui_%d.png", w.type), {x, 0.5f * s.height}, box, 1);
            u->addBMFont("bmFont/qd_num_2.fnt", formatNumber("%d", shownAmount(w)), box, 2,
                         tk::TextHAlignment::CENTER, {x, 0.12f * s.height});
        }
    }
}

void SignInLayer::addMarker(int slot, bool tick) {
    tk::Sprite* box = boxes_[size_t(slot)];
    if (!box) return;
    const tk::Size s = box->getContentSize();
    auto mark = Utils::getInstance()->addSpriteFrame(tick ? "qd_g.png" : "qd_x.png",
                                                     {0.82f * s.width, 0.7f * s.height}, box, 3);
    markers_[size_t(slot)] = mark;
}

tk::Sprite* SignInLayer::dayBox(int slot) const {
    return slot >= 0 && slot < kDays ? boxes_[size_t(slot)] : nullptr;
}

tk::Sprite* SignInLayer::marker(int slot) const {
    return slot >= 0 && slot < kDays ? markers_[size_t(slot)] : nullptr;
}

tk::Sprite* SignInLayer::pageDot(int page, bool on) const {
    return page >= 0 && page < kPages ? dots_[size_t(page)][on ? 1 : 0] : nullptr;
}

void SignInLayer::showPage(int page) {
    // page_ is clamped here, so code that reads it afterwards, such as the snap in onTouchEnded,
    // gets a page that exists.
    page_ = std::clamp(page, 0, kPages - 1);
    for (int p = 0; p < kPages; ++p) {
        dots_[size_t(p)][1]->setVisible(p == page_);
        dots_[size_t(p)][0]->setVisible(p != page_);
    }
}

void SignInLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Once the layer is leaving, a tap neither buys a day nor starts a second slide.
    if (!item || isLeaving()) return;
    SoundData::getInstance()->playSound(kClick);
    switch (item->getTag()) {
    case kMakeUpTag:
        makeUp();
        break;
    case kCloseTag:
    case kOkTag:
        outAction();
        break;
    default:
        break;
    }
}

void SignInLayer::makeUp() {
    GameData* gd = GameData::getInstance();
    const int slot = makeUpSlot(continuousDay, fillCount, gd->cash);
    // A negative slot means no day can be bought, and nothing has been spent yet. The unsigned
    // subtraction that follows relies on makeUpSlot having refused a balance below kMakeUpCash, or
    // it would wrap round.
    if (slot < 0) return;
    gd->cash -= uint32_t(kMakeUpCash);
    // The cash goes to the file with the day it buys, so a crash cannot give the day for nothing.
    gd->saveData(GAME_DATA_CASH);
    AchievementData::getInstance()->achievementCount(7, kMakeUpCash);
    if (auto* bar = TopInformation::getInstance()) bar->updataTopData();
    fillCount -= 1;
    // slot was chosen from the counts before the purchase, so changing them around this call does
    // not move it. With day 4 and 2 make-ups before, day 5 and 1 make-up are written below.
    awardWithIdx(slot);
    continuousDay += 1;
    setKey(SaveKeys::kSignInMakeUps, fillCount);
    setKey(SaveKeys::kSignInDay, continuousDay);
    if (fillCount == 0) disableMakeUp();
}

void SignInLayer::disableMakeUp() {
    if (!makeUp_) return;
    const tk::Vec2 pos = makeUp_->getPosition();
    makeUp_->removeFromParent();
    auto off = Utils::getInstance()->addMenuFrame(
        "qd_wx_an.png", "", formatNumber("qd_tw_bw_%d.png", GameData::getInstance()->language),
        [this](tk::Ref* s) { menuCallback(s); }, kMakeUpTag, pos, content_, 3);
    off->setEnabled(false);
    makeUp_ = off;
}

void SignInLayer::awardWithIdx(int slot) {
    if (slot < 0 || slot >= kDays) return;
    AchievementData::getInstance()->achievementCount(1, 1);
    if (!markers_[size_t(slot)]) addMarker(slot, true);
    // The mark is looked up again because addMarker may have just made it, or made none for a
    // missing box; an existing cross becomes a tick here.
    if (tk::Sprite* mark = markers_[size_t(slot)]) {
        mark->setSpriteFrame("qd_g.png");
        mark->setOpacity(0);
        // Transparent, the tick would stay hidden: it fades in while it pops.
        mark->runAction(tk::FadeIn::create(0.083f));
        ActionUtil::getInstance()->tickAction(mark);
    }

    // One icon per reward, three for a package; each flies to its pill of the bar.
    std::vector<int> icons;
    const auto& rewards = rewardsOf(slot);
    for (int i = 0; i < rewardCount(slot); ++i) {
        // The numbers collected are indexes into kIcons and labels below: 0 cash, 1 coins, 2
        // power. A package adds all three, so a slot with one package sends three icons.
        const int type = rewards[size_t(i)].type;
        if (type == kSmallPackage || type == kBigPackage)
            icons.insert(icons.end(), {0, 1, 2});
        else
            icons.push_back(iconCurrency(type));
    }
    tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
    tk::Sprite* box = boxes_[size_t(slot)];
    TopInformation* bar = TopInformation::getInstance();
    // With nothing to fly or nowhere to fly to, the rewards are credited at once instead of being
    // lost.
    if (!scene || !box || !bar || icons.empty()) {
        awardAction(slot);
        return;
    }
    const tk::Size s = box->getContentSize();
    // The box sits inside the moving strip and the icons are children of the scene, so its centre
    // goes through world coordinates into the scene's.
    const tk::Vec2 from = scene->convertToNodeSpace(box->convertToWorldSpace({s.width / 2, s.height / 2}));
    static constexpr const char* kIcons[3] = {"btn_level_cash_ui.png", "btn_level_coin_ui.png",
                                              "btn_level_power_ui.png"};
    const tk::Label* labels[3] = {bar->lbCash, bar->lbMoney, bar->lbPower};
    for (size_t i = 0; i < icons.size(); ++i) {
        const int currency = icons[i];
        const tk::Label* label = labels[currency];
        // Without a label to aim at, the icon ends where it began and the credit still comes.
        tk::Vec2 target = from;
        if (label && label->getParent())
            target = scene->convertToNodeSpace(label->getParent()->convertToWorldSpace(label->getPosition()));
        auto icon = Utils::getInstance()->addSpriteFrame(kIcons[currency], from, scene, kFlyZ);
        // One icon of the group carries the credit; if several did, the slot would be paid several
        // times.
        const bool last = i + 1 == icons.size();
        if (last) icon->setTag(slot);
        moveToAct(icon, target, last, slot);
    }
}

void SignInLayer::moveToAct(tk::Node* icon, tk::Vec2 target, bool last, int slot) {
    if (!icon) return;
    const tk::Size s = icon->getContentSize();
    Utils::getInstance()->addParticle("lz/particle_jinbifei2.plist", {s.width / 2, s.height / 2}, icon, 1);
    PendingAward* pending = nullptr;
    if (last) {
        auto guard = tk::makeRef<PendingAward>();
        guard->slot = slot;
        pending = guard.get();
        // As a child of the icon the guard lives as long as the icon does, which keeps the plain
        // pointer in the callback valid. It also leaves the tree with the icon, and that is when
        // onExit settles an unfinished claim.
        icon->addChild(guard);
    }
    const tk::BezierConfig path{icon->getPosition(), target - tk::Vec2(0, 100), target};
    icon->runAction(tk::Sequence::create(tk::DelayTime::create(kFlyWait),
                                         tk::BezierTo::create(kFlyTime, path),
                                         tk::CallFunc::create([pending] {
                                             if (pending) pending->settle();
                                         }),
                                         tk::RemoveSelf::create()));
}

void SignInLayer::awardAction(int slot) {
    if (slot < 0 || slot >= kDays) return;
    const Credit c = creditOf(slot);
    GameData* gd = GameData::getInstance();
    gd->money += uint32_t(c.coins);
    gd->cash += uint32_t(c.cash);
    gd->power += c.power;
    gd->powerMax += c.powerMax;
    // Rewards without the reported flag are credited but not counted for achievements 6 and 8.
    if (c.reported) {
        if (c.coins > 0) AchievementData::getInstance()->achievementCount(6, c.coins);
        if (c.cash > 0) AchievementData::getInstance()->achievementCount(8, c.cash);
    }
    // "UAC" already holds the claimed day: its rewards go to the file with it.
    gd->saveData(GAME_DATA_ALL);
}

bool SignInLayer::onTouchBegan(tk::Touch* touch, tk::Event*) {
    startX_ = touch->getLocation().x;
    return true;
}

void SignInLayer::onTouchMoved(tk::Touch* touch, tk::Event*) {
    // A snap still running would pull the strip against the finger.
    strip_->stopAllActions();
    strip_->setPositionX(stripXAfterMove(strip_->getPositionX(), startX_, touch->getLocation().x));
}

void SignInLayer::onTouchEnded(tk::Touch* touch, tk::Event*) {
    // The page is settled first, since pageOffset below reads page_.
    showPage(pageAfterSwipe(page_, startX_, touch->getLocation().x, threshold_));
    strip_->stopAllActions();
    strip_->runAction(tk::MoveTo::create(kSnapTime, {pageOffset(page_), strip_->getPositionY()}));
}

void SignInLayer::inAction() {
    slideIn(content_, [this] { inCallback(); });
}

void SignInLayer::inCallback() {
    addDimming();
    ActionUtil* a = ActionUtil::getInstance();
    a->bubbleAction(background_);
    if (makeUp_) a->bubbleAction(buttonOf(makeUp_));
    a->bubbleAction(buttonOf(ok_));
    if (!canSignIn) return;
    // Lowered before the award, so opening the layer again does not claim the day twice. A layer
    // that goes away before its slide ends does not get here, and the grant stays due for the next
    // one.
    canSignIn = false;
    awardWithIdx(grantedSlot(continuousDay));
    setKey(SaveKeys::kSignInDay, continuousDay);
}

void SignInLayer::outAction() {
    if (!beginLeaving()) return;
    for (tk::Menu* m : {close_, makeUp_, ok_})
        if (m) m->setEnabled(false);
    slideOut(content_, [this] { outCallback(); });
}

void SignInLayer::outCallback() {
    removeTouchEvent();
    close();
}

void registerSignInScreen() {
    ScreenRegistry::add(SignInLayer::kTag, [](int) -> tk::RefPtr<tk::Node> { return SignInLayer::create(); });
    // This check may itself grant a day and write the save; the two hooks below just read the
    // flags.
    MapHooks::signInCheck = [] { return SignInLayer::siginRedPoint(); };
    MapHooks::signInShown = [] { return SignInLayer::showSingin; };
    RewardLabel::setSignInDue([] { return SignInLayer::canSignIn; });
}
