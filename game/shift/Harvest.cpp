/*
 * Shows the coins left at a seat and pays them into the shift. initSkin builds a button, a hidden
 * marker and the coin armature, and the end of the marker's drop makes the pile collectable.
 * collect then shuts the pile to further taps, starts the coin flight in moveAction, where the
 * landing of the first coin adds the money, and after a wait passes the node to onSeatFree. The
 * flags collectable, collected and paid keep these steps in order and the payment single.
 */
#include "shift/Harvest.h"

#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/base/Concat.h"
#include "engine/scene/Armature.h"
#include "framework/ActionUtil.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "shift/CookingRules.h"

// Shared by all piles and not owned here. While it is null the coins have no icon to fly to, but
// the payment is still made.
tk::Node* Harvest::coinRegister = nullptr;

namespace {
float screenHeight() {
    return VisibleRect::getVisibleRect().size.height;
}
} // namespace

tk::RefPtr<Harvest> Harvest::create(float pileX, int hearts, int coins, int catBonus, int tip, int seat,
                                    tk::ccMenuCallback callback) {
    auto h = tk::makeRef<Harvest>();
    if (!h || !h->initSkin(pileX, hearts, coins, catBonus, tip, seat, std::move(callback))) return nullptr;
    return h;
}

tk::Vec2 Harvest::pilePoint() const {
    return {pileX, Utils::setRelativePos(0, kPileY).y};
}

bool Harvest::initSkin(float x, int hearts, int coins, int cat, int tipArg, int seat,
                       tk::ccMenuCallback callback) {
    // pilePoint reads pileX, so the field must be set before the call below.
    pileX = x;
    pileHearts = hearts;
    pileCoins = coins;
    catBonus = cat;
    tip = tipArg;
    pileSeat = seat;
    auto* u = Utils::getInstance();
    tk::Vec2 p = pilePoint();
    // The seat number becomes the button's tag, by which the callback can tell which pile was
    // tapped.
    auto m = u->addMenuFrame("hei.png", "", "", std::move(callback), seat, {p.x, p.y + 50}, this, 1, 1, 0);
    button = m;

    auto mark = u->addSpriteFrame("hei.png", p, this, 0);
    // An invisible node still runs its actions, so the marker works as a timer: the drop lasts
    // 0.02 + 0.24 + 0.075 + 0.05 + 0.03, about 0.42 s, and only then can the pile be taken.
    mark->setVisible(false);
    marker = mark;
    mark->setScale(0.5f);
    auto bounce =
        tk::Sequence::create(tk::MoveBy::create(0.06f, {0, 40}), tk::MoveBy::create(0.06f, {0, -40}),
                             tk::MoveBy::create(0.04f, {0, 25}), tk::MoveBy::create(0.04f, {0, -25}),
                             tk::MoveBy::create(0.02f, {0, 10}));
    auto drop = tk::Sequence::create(tk::DelayTime::create(0.02f),
                                     tk::Spawn::create(tk::ScaleTo::create(0.24f, 1), bounce),
                                     tk::ScaleTo::create(0.075f, 1.15f), tk::ScaleTo::create(0.05f, 0.85f),
                                     tk::ScaleTo::create(0.03f, 1), tk::CallFunc::create([this] {
                                         // bounceCount starts at 1, so the first landing brings it
                                         // to 0 and opens the pile. The test of collected keeps a
                                         // late landing from reopening a pile already taken.
                                         if (--bounceCount <= 0 && !collected) collectable = true;
                                     }));
    mark->runAction(drop);

    std::string name = "jinbidonghua" + std::to_string(pileArmatureNumber(hearts));
    auto coinsArm = tk::Armature::create(name);
    coinsArm->setAnchorPoint({0.5f, 0});
    coinsArm->setPosition(p.x, p.y + 0.01f * screenHeight());
    // The tag is how collect and moveAction find the armature again; no pointer to it is kept.
    addChild(coinsArm, kArmatureZ, kArmatureTag);
    coinsArm->getAnimation()->playWithIndex(0);
    return true;
}

// The label lives for `delay` plus one second and then removes itself, so callers keep no handle.
// On a screen 960 high it rises about 200.
void Harvest::riseLabel(const std::string& font, const std::string& text, tk::Node* parent, tk::Vec2 at,
                        int z, float delay) {
    if (!parent) return;
    auto label = Utils::getInstance()->addBMFont(font, text, parent, z, tk::TextHAlignment::CENTER, at);
    // A delayed label must stay hidden until Show runs, or it would stand there during its delay.
    label->setVisible(delay <= 0);
    float rise = 0.2083f * screenHeight();
    label->runAction(tk::Sequence::create(
        tk::DelayTime::create(delay), tk::Show::create(), tk::DelayTime::create(0.5f),
        tk::Spawn::create(tk::MoveBy::create(0.5f, {0, rise}), tk::FadeOut::create(0.5f)),
        tk::RemoveSelf::create()));
}

// Without a parent nothing flies and nothing is paid, so the pile has to be in the scene when it
// is collected.
void Harvest::moveAction() {
    auto* parent = getParent();
    if (!parent) return;
    tk::Vec2 from = pilePoint() + tk::Vec2(0, 0.02f * screenHeight());
    // Into this node's space: the icon is on another layer.
    tk::Vec2 target = from;
    if (coinRegister) target = convertToNodeSpace(coinRegister->convertToWorldSpaceAR({0, 0}));
    // Later coins are fainter, which makes the row look like a trail behind the first.
    static constexpr uint8_t kOpacity[kCoinCount] = {255, 225, 195, 165, 135};
    for (int i = 0; i < kCoinCount; ++i) {
        auto coin = Utils::getInstance()->addSpriteFrame("coin_fly.png", from, this, 20);
        coin->setOpacity(kOpacity[i]);
        tk::BezierConfig path{from, target - tk::Vec2(0, 100), target};
        bool first = i == 0;
        // Coins start 0.1 s apart and fly for 0.3 s, so they land at 0.3, 0.4, 0.5, 0.6 and 0.7 s.
        // Each landing bumps the icon; just the first goes on to the sound, the payment and the
        // removal of the pile.
        coin->runAction(tk::Sequence::create(tk::DelayTime::create(0.1f * float(i)),
                                             tk::BezierTo::create(0.3f, path),
                                             tk::CallFunc::create([this, first] {
                                                 if (coinRegister)
                                                     ActionUtil::getInstance()->syjAct(coinRegister);
                                                 if (!first) return;
                                                 SoundData::getInstance()->playSound("mp3/sound_syj.mp3");
                                                 if (!paid) {
                                                     paid = true;
                                                     auto* gd = GameData::getInstance();
                                                     // The amounts are read at the landing, not at the
                                                     // tap, so the fields must stay unchanged during the
                                                     // flight.
                                                     gd->shiftMoney += pileTotal(pileCoins, catBonus, tip);
                                                     gd->shiftMoneyDirty = true;
                                                 }
                                                 removeChildByTag(kArmatureTag);
                                             }),
                                             tk::RemoveSelf::create()));
    }
}

bool Harvest::collect(std::function<void(Harvest*)> onSeatFree) {
    if (!collectable || collected) return false;
    // Both flags change before any effect starts, so a second tap returns false at the test above.
    collectable = false;
    collected = true;
    tk::Vec2 p = pilePoint();
    Utils::getInstance()->addParticle("lz/particle_jinbi10.plist", {p.x, Utils::setRelativePos(0, 920).y},
                                      this, 12);
    SoundData::getInstance()->playSound("mp3/sound_zcsq.mp3");
    moveAction();
    // The labels show the coins and the tip; catBonus goes into the total without a label.
    riseLabel("bmFont/upNum.fnt", std::to_string(pileCoins), this, {p.x, p.y + 0.05f * screenHeight()}, 3, 0);
    // The tip follows 0.2 s later and a little lower, so the two numbers don't cover each other; a
    // tip of 5 reads "+5".
    if (tip > 0)
        riseLabel("bmFont/green_num.fnt", tk::concat("+", std::to_string(tip)), this,
                  {p.x, p.y + 0.02f * screenHeight()}, 3, 0.2f);
    // Piles drawn with a second movement (the coins scattering) switch to it; one-movement art keeps playing.
    if (auto* arm = getChildByTag<tk::Armature>(kArmatureTag);
        arm && arm->getArmatureData().movements.size() > 1)
        arm->getAnimation()->playWithIndex(1);
    // Removing the marker frees it, so the pointer is cleared with it.
    if (marker) marker->removeFromParent();
    marker = nullptr;
    if (button) button->setEnabled(false);
    setTag(pileSeat);
    auto* gd = GameData::getInstance();
    float wait = seatReopenDelay(gd->guestWait, gd->levelMax);
    // The wait runs on this node, so the pile must stay in the scene until it ends for the seat to
    // be reported free. Nothing here removes the node afterwards; onSeatFree receives it for that.
    runAction(tk::Sequence::create(tk::DelayTime::create(wait), tk::CallFunc::create([this, onSeatFree] {
                                       if (onSeatFree) onSeatFree(this);
                                   })));
    return true;
}
