/*
 * Builds a two-page strip of event-level buttons behind a clipping node and turns touches into
 * page turns or a level choice. The free functions hold the geometry, the badge choice and the
 * paging arithmetic that the layer's methods call. init() builds the nodes and starts the entry
 * slide; after that the touch handlers keep page_ and swiped_ current, and menuCallback() reads
 * both to decide whether a press counts. A press that counts goes to openLevel(), which swaps the
 * list for the level's preview.
 */
#include "map/HallowmasLayer.h"

#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/SwipePages.h"
#include "framework/Utils.h"
#include "map/CheckedLayer.h"

#include <algorithm>

namespace HallowmasRules {

float pageOffset(int page) {
    return SwipePages::pageOffset(page, kPages);
}

// Levels count from 1, so the subtraction comes first: level 15 gives 14 / 15 = page 0 and level
// 16 gives 15 / 15 = page 1.
int pageOf(int level) {
    return (level - 1) / kPerPage;
}

// Level 17 has i = 16, so column 1, row 0, page 1: x is 86 + 117 - 25.5 = 177.5 plus one page
// width, y is 498 - 77.5 = 420.5. The rows restart on each page through the modulo; the column
// needs none because 15 is a multiple of 5.
tk::Vec2 buttonCentre(int level) {
    const int i = level - 1, k = i % kColumns, r = (i % kPerPage) / kColumns, p = i / kPerPage;
    return {86 + 117 * float(k) + kPageWidth * float(p) - 25.5f, 498 - 140 * float(r) - 77.5f};
}

// Takes x from the button and sits 18 units below its centre. The row step of 140 is written in
// both functions and must change in both.
tk::Vec2 labelCentre(int level) {
    const int r = ((level - 1) % kPerPage) / kColumns;
    return {buttonCentre(level).x, 498 - 140 * float(r) - 95.5f};
}

float stripXAfterMove(float stripX, float startX, float touchX) {
    return SwipePages::stripXAfterMove(stripX, startX, touchX, kPages);
}

int pageAfterSwipe(int page, float startX, float endX, float threshold) {
    return SwipePages::pageAfterSwipe(page, startX, endX, threshold, kPages);
}

float swipeThreshold(float visibleHeight) {
    return SwipePages::swipeThreshold(visibleHeight);
}

// Three stars make one badge step: a sum of 7 gives 7 / 3 = 2. The clamp keeps the suffix within 0
// to 3.
std::string badgeImage(bool open, int starSum) {
    if (!open) return "wsj_levelBtn_00.png";
    return "wsj_levelBtn_" + std::to_string(std::clamp(starSum, 0, 9) / 3) + ".png";
}

const char* labelFont(int starSum) {
    return starSum >= 9 && starSum <= 11 ? "bmFont/hd_lv_num2.fnt" : "bmFont/hd_lv_num1.fnt";
}

} // namespace HallowmasRules

namespace {

tk::Vec2 at(float x, float y) {
    return Utils::setAbsolutePos(x, y);
}

} // namespace

tk::RefPtr<HallowmasLayer> HallowmasLayer::create() {
    return tk::makeRef<HallowmasLayer>();
}

bool HallowmasLayer::init() {
    if (!PopupLayer::init()) return false;
    using namespace HallowmasRules;
    GameData* gd = GameData::getInstance();
    auto* director = tk::Director::getInstance();
    threshold_ = swipeThreshold(director->getVisibleSize().height);
    ImageControl::initImageResourse(46);
    ImageControl::initImageResourse(31);
    ImageControl::initImageResourse(35);

    listenForSwipes(kSwipePriority);
    claimReturnLayer(kTag);

    content_ = tk::Layer::create();
    addChild(content_, 3);
    Utils* u = Utils::getInstance();
    const int lang = gd->language;
    u->addSpriteFrame("wsj_bg.png", at(320, 660), content_, 0);
    u->addSpriteFrame(formatNumber("wsj_gq_%d.png", lang), at(320, 1095), content_, 1);
    u->addSpriteFrame(formatNumber("wsj_ndbt_%d.png", lang), at(305, 776), content_, 1);
    u->addSpriteFrame("wsj_ndj_logo.png", at(571, 754), content_, 1);
    u->addSpriteFrame(formatNumber("wsj_ndj_%d.png", lang), at(571, 754), content_, 2);
    // One callback serves the close button and the levels. The tag tells them apart, since level
    // tags start at 1 and kCloseTag is 0.
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    auto close =
        u->addMenuFrame("public_ui_close.png", "", "", callback, kCloseTag, at(599, 1086), content_, 4);
    close_ = close;

    for (int p = 0; p < kPages; ++p)
        for (int on = 0; on < 2; ++on) {
            auto dot = u->addSpriteFrame(on ? "qd_xyd_1.png" : "qd_xyd_0.png", at(310 + 20 * float(p), 225),
                                         content_, 2 + on);
            dots_[size_t(p)][size_t(on)] = dot;
        }

    auto clip = tk::ClippingNode::create(tk::Sprite::createWithSpriteFrameName("qd_zz.png"));
    clip->setAlphaThreshold(0);
    clip->setPosition(at(320, 490));
    content_->addChild(clip, 2);
    auto strip = tk::Sprite::createWithSpriteFrameName("qd_zz.png");
    // An empty sprite stands in if the frame gives none, because the buttons and the touch
    // handlers use strip_ unchecked.
    if (!strip) strip = tk::Sprite::create();
    strip_ = strip;
    clip->addChild(strip, 0);

    const auto& stars = gd->hdStarVec;
    for (int n = 1; n <= kLevels; ++n) {
        // The star list may be shorter than kLevels; a level without an entry counts as 0 stars.
        int sum = 0;
        if (size_t(n - 1) < stars.size())
            for (int s : stars[size_t(n - 1)]) sum += s;
        const bool open = n <= gd->hdLevelMax;
        auto menu = u->addMenuFrame(badgeImage(open, sum), "", "", callback, n, buttonCentre(n), strip_, 1);
        menu->setEnabled(open);
        buttons_[size_t(n - 1)] = menu;
        if (open)
            u->addBMFont(labelFont(sum), std::to_string(n), strip_, 2, tk::TextHAlignment::CENTER,
                         labelCentre(n));
    }
    // Must follow the dot loop, since showPage() uses the entries of dots_ unchecked.
    showPage(0);
    strip_->setPosition(pageOffset(0), 0);
    inAction();
    return true;
}

tk::Menu* HallowmasLayer::levelButton(int level) const {
    if (level < 1 || level > HallowmasRules::kLevels) return nullptr;
    return buttons_[size_t(level - 1)];
}

tk::Sprite* HallowmasLayer::pageDot(int page, bool on) const {
    if (page < 0 || page >= HallowmasRules::kPages) return nullptr;
    return dots_[size_t(page)][on ? 1 : 0];
}

void HallowmasLayer::showPage(int page) {
    page_ = page;
    for (int p = 0; p < HallowmasRules::kPages; ++p) {
        dots_[size_t(p)][1]->setVisible(p == page);
        dots_[size_t(p)][0]->setVisible(p != page);
    }
}

bool HallowmasLayer::onTouchBegan(tk::Touch* touch, tk::Event*) {
    startX_ = touch->getLocation().x;
    // The flag outlives the end of a touch so that menuCallback() can still read it; the next
    // touch clears it here.
    swiped_ = false;
    return true;
}

void HallowmasLayer::onTouchMoved(tk::Touch* touch, tk::Event*) {
    // A snap still running from the previous touch would pull the strip against the drag.
    strip_->stopAllActions();
    strip_->setPositionX(
        HallowmasRules::stripXAfterMove(strip_->getPositionX(), startX_, touch->getLocation().x));
}

void HallowmasLayer::onTouchEnded(tk::Touch* touch, tk::Event*) {
    const float endX = touch->getLocation().x;
    // The comparison is strict: at a visible height of 1200 the threshold is 30, so a travel of 30
    // is still a tap and 31 is a swipe.
    swiped_ = std::abs(endX - startX_) > threshold_;
    // Stores the new page in page_, which the snap below reads, so this has to come first.
    showPage(HallowmasRules::pageAfterSwipe(page_, startX_, endX, threshold_));
    strip_->stopAllActions();
    strip_->runAction(tk::MoveTo::create(kSnapTime, {HallowmasRules::pageOffset(page_), 0}));
}

void HallowmasLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || isLeaving()) return;
    const int tag = item->getTag();
    // Tested ahead of swiped_ and the page check, so neither of them blocks closing.
    if (tag == kCloseTag) {
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        outAction();
        return;
    }
    // The release of a swipe, or a button of the page not on show, is not a tap on it.
    if (swiped_ || tag < 1 || tag > HallowmasRules::kLevels || HallowmasRules::pageOf(tag) != page_) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    openLevel(tag);
}

void HallowmasLayer::openLevel(int level) {
    GameData* gd = GameData::getInstance();
    tk::Node* map = getParent();
    if (!map) return;
    // Kept so that a failed create() can put both fields back; the preview reads them, so they are
    // set before it is made.
    const int oldLevel = gd->level, oldMode = gd->gameMode;
    gd->level = level;
    gd->gameMode = 1;
    // Set before the preview exists: the preview claims returnLayer for itself while it is open.
    gd->returnLayer = ScreenTags::kMap;
    auto preview = CheckedLayer::create();
    if (!preview) {
        // No preview for this level: the list stays as it was.
        gd->level = oldLevel;
        gd->gameMode = oldMode;
        claimReturnLayer(kTag);
        return;
    }
    // From here menuCallback() ignores presses. Removal comes last because it may drop the last
    // reference to this layer, so no member may be used after it.
    beginLeaving();
    map->addChild(preview, CheckedLayer::kZ, CheckedLayer::kTag);
    removeTouchEvent();
    removeFromParent();
}

void HallowmasLayer::inAction() {
    slideIn(content_, [this] { inCallback(); });
}

void HallowmasLayer::inCallback() {
    addDimming();
    for (const auto& item : close_->getChildren()) ActionUtil::getInstance()->bubbleAction(item.get());
}

// A second call finds the layer already leaving and returns, so the slide and the removal start
// only once.
void HallowmasLayer::outAction() {
    if (!beginLeaving()) return;
    close_->setEnabled(false);
    slideOut(content_, [this] { outCallback(); });
}

void HallowmasLayer::outCallback() {
    removeTouchEvent();
    close();
}
