/*
 * Runs the capsule machine popup: it takes the coins, picks a capsule, plays the machine and then
 * adds the reveal. The pick and the payment happen at once, when the button is tapped; the result
 * waits in drawn_ until a timer ends the run. drawing_ spans that wait: taps are ignored while it
 * is set, and the timer's callback does nothing if leaving the scene has cleared it. The balance
 * text is a copy of GameData's money and has to be refreshed after a payment.
 */
#include "collections/GashapoLayer.h"

#include "collections/CapsuleRules.h"
#include "collections/GashapoCollectLayer.h"
#include "collections/ShowGashapo.h"
#include "data/AchievementData.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ImageControl.h"
#include "framework/LabelFit.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

#include <cstdio>

namespace {

constexpr int kSheet = 41;
// Everything stays under the reveal (z 2); the faces go on after their buttons, so they draw on top.
constexpr int kButtonZ = 1, kFaceZ = 1;
constexpr float kBalanceGap = 4;

// The pattern must hold exactly one %d, which takes the language number.
std::string languageImage(const char* pattern) {
    return formatNumber(pattern, GameData::getInstance()->language);
}

} // namespace

void registerCapsuleScreens() {
    ScreenRegistry::add(GashapoLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return GashapoLayer::create(); });
    // The int is the tab to open. The book's init does not build its contents, so initSkin is
    // called here; the machine builds itself in init and ignores the number.
    ScreenRegistry::add(GashapoCollectLayer::kTag, [](int tab) -> tk::RefPtr<tk::Node> {
        auto book = GashapoCollectLayer::create();
        if (book) book->initSkin(tab);
        return book;
    });
}

void GashapoLayer::onExit() {
    stopLoop();
    // With the flag down, an armatureCallback that still arrives adds no reveal.
    drawing_ = false;
    PopupLayer::onExit();
}

bool GashapoLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kSheet);
    claimReturnLayer(kTag);
    ImageControl::addArmatureFileInfoControl(kArmatureFile, "");
    initSkin();
    return true;
}

void GashapoLayer::initSkin() {
    Utils* u = Utils::getInstance();
    const GameData* gd = GameData::getInstance();
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    u->addSpriteFrame("nd_bg.png", VisibleRect::center(), this, 0);

    auto machine = tk::Armature::create(kMachineArmature);
    machine->setPosition(Utils::setAbsolutePos(320, 759));
    machine_ = machine;
    addChild(machine, 1, kMachineTag);

    const tk::Vec2 box = Utils::setAbsoluteRightPos(503, 1340 - gd->topInset);
    auto coinBox = u->addMenuFrame("nd_coin_box.png", "", "", cb, kCoinBox, box, this, kButtonZ);
    // A button's tag is also its index in menus_, so tags must stay within 0 to 3.
    menus_[kCoinBox] = coinBox;
    u->addSpriteFrame("nd_coin.png", {box.x - 96, box.y + 3}, this, kFaceZ);
    auto add = u->addSpriteFrame("nd_add.png", {box.x + 102, box.y + 3}, this, kFaceZ);
    auto balance = u->addBMFont("bmFont/nd_num1.fnt", "", this, kFaceZ, tk::TextHAlignment::LEFT,
                                {box.x - 63, box.y - 3});
    // a large balance shrinks to end before the add button
    balanceRoom_ = add->getBoundingBox().getMinX() - kBalanceGap - (box.x - 63);
    // Anchored at its left edge, the text grows to the right from box.x - 63, the point
    // balanceRoom_ is measured from. If the add button began at box.x + 85, the room would be 85 -
    // 4 + 63 = 144.
    balance->setAnchorPoint({0, 0.5f});
    balance_ = balance;
    // Comes after balance_ and balanceRoom_ are set, because updataBalance returns early without
    // the label and skips the fitting without a width.
    updataBalance();

    auto close = u->addMenuFrame("nd_close.png", "", "", cb, kClose, Utils::setAbsoluteLeftPos(64, 57), this,
                                 kButtonZ);
    menus_[kClose] = close;

    struct Draw {
        int tag;
        float x;
        const char *caption, *button;
        int cost;
    };
    // Both draws share one layout around their own x: for the small one at 185 the coin sits at
    // 135 and the cost starts at 162.
    const Draw draws[] = {{kSmall, 185, "nd_xyd0_%d.png", "nd_btn_1.png", CapsuleRules::kSmallDrawCost},
                          {kLarge, 455, "nd_xyd_%d.png", "nd_btn_2.png", CapsuleRules::kLargeDrawCost}};
    for (const Draw& d : draws) {
        auto draw =
            u->addMenuFrame(d.button, "", "", cb, d.tag, Utils::setAbsolutePos(d.x, 298), this, kButtonZ);
        menus_[size_t(d.tag)] = draw;
        u->addSpriteFrame(languageImage(d.caption), Utils::setAbsolutePos(d.x, 377), this, kFaceZ);
        u->addSpriteFrame(languageImage("nd_yn_%d.png"), Utils::setAbsolutePos(d.x, 319), this, kFaceZ);
        u->addSpriteFrame("nd_coin.png", Utils::setAbsolutePos(d.x - 50, 279), this, kFaceZ);
        auto cost = u->addBMFont("bmFont/nd_num2.fnt", std::to_string(d.cost), this, kFaceZ,
                                 tk::TextHAlignment::LEFT, Utils::setAbsolutePos(d.x - 23, 275));
        cost->setAnchorPoint({0, 0.5f});
    }
}

void GashapoLayer::updataBalance() {
    if (!balance_) return;
    // The largest 32-bit value has 10 digits, so 16 bytes leave room for the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(GameData::getInstance()->money));
    balance_->setString(text);
    if (balanceRoom_ > 0) fitLabel(balance_, {balanceRoom_, 0});
}

void GashapoLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || drawing_) return;
    SoundData* sound = SoundData::getInstance();
    switch (item->getTag()) {
    case kClose: {
        sound->playSound("mp3/sound_djyx.mp3");
        close();
        break;
    }
    case kSmall:
    case kLarge:
        drawFrom(item->getTag());
        break;
    case kCoinBox: {
        // The coin pill's own path: it closes the popup returnLayer names (this one, which the store
        // reopens when it closes), plays the click and opens the store on its coin page or turns an
        // open store to it.
        tk::RefPtr<tk::Node> keep(this);
        // The bare node exists only to carry tag 2 to the callback. As that call can take this
        // layer off its parent, keep holds a reference until the case ends.
        auto pill = tk::Node::create();
        pill->setTag(2);
        TopInformation::getInstance()->menuCallback(pill.get());
        // Needed only when the callback has left this layer in place.
        if (getParent()) removeFromParent();
        break;
    }
    default:
        break;
    }
}

void GashapoLayer::drawFrom(int button) {
    GameData* gd = GameData::getInstance();
    SoundData* sound = SoundData::getInstance();
    const int cost = CapsuleRules::drawCost(button);
    const auto& pool = button == kLarge ? gd->ndPoolB : gd->ndPoolA;
    // Too few coins and a draw that returns nothing both end in null; either way the refusal sound
    // plays and no coins are taken.
    const NdModel* capsule = CapsuleRules::canDraw(gd->money, cost)
                                 ? CapsuleRules::draw(pool, tk::Random::getInstance())
                                 : nullptr;
    if (!capsule) {
        sound->playSound("mp3/sound_djwx.mp3");
        return;
    }
    // Copied because the reveal comes seconds later and should not depend on the pointer staying
    // valid until then.
    drawn_ = *capsule;
    // The subtraction is unsigned, so it relies on canDraw having compared the money with the cost
    // first.
    gd->money -= uint32_t(cost);
    // The achievement is given the coins spent, not the number of draws.
    AchievementData::getInstance()->achievementCount(5, cost);
    updataBalance();
    TopInformation::getInstance()->updataTopData();

    drawing_ = true;
    if (machine_) machine_->getAnimation()->playWithIndex(0);
    setButtonsEnabled(false);
    sound->playSound("mp3/sound_djyx.mp3");
    // An earlier loop is stopped before loop_ is overwritten, since its id would be lost and
    // nothing here could silence it.
    stopLoop();
    loop_ = sound->playSound("mp3/sound_ndgd.mp3", true);
    sound->loopSlots[SoundData::kCapsuleSlot] = loop_;
    // The timer ends the run, not the animation, so the wait is kDrawSeconds whatever the
    // animation's length.
    scheduleOnce([this](float) { armatureCallback(); }, kDrawSeconds, "armatureCallback");
}

void GashapoLayer::armatureCallback() {
    if (!drawing_) return;
    drawing_ = false;
    if (machine_) machine_->getAnimation()->stop();
    stopLoop();
    setButtonsEnabled(true);
    // The reveal goes in at z 2, above the buttons at z 1 that were just switched on again.
    if (auto reveal = ShowGashapo::create(drawn_)) addChild(reveal, kRevealZ);
}

void GashapoLayer::setButtonsEnabled(bool enabled) {
    for (tk::Menu* m : menus_)
        if (m) m->setEnabled(enabled);
}

void GashapoLayer::stopLoop() {
    // An id of 0 means no loop is playing, so the draw, its end and onExit can all call this
    // without checking first.
    if (loop_ == 0) return;
    SoundData* sound = SoundData::getInstance();
    sound->stopSound(loop_);
    // The shared slot is cleared only while it still names this loop: with loop_ 7 and 9 in the
    // slot, the 9 stays.
    if (sound->loopSlots[SoundData::kCapsuleSlot] == loop_) sound->loopSlots[SoundData::kCapsuleSlot] = 0;
    loop_ = 0;
}
