/*
 * Runs one spin of the wheel as a chain of scheduled steps. The button starts a per-frame wind-up,
 * which hands over to a blur of swapped textures; when that ends the result is drawn and the
 * wheel, set to a fresh segment, slows down to it. The prize popup then opens on top and, once it
 * has gone, calls outAction here. Angles are whole degrees and start on segment boundaries, which
 * lets the slowdown land exactly on its target. The rattle's handle is kept both here and in a
 * shared sound slot, so the two are set and cleared together.
 */
#include "collections/RouletteLayer.h"

#include "collections/RouletteRules.h"
#include "collections/RouletteWinLayer.h"
#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "framework/ActionUtil.h"
#include "framework/HintLayer.h"
#include "framework/ImageControl.h"
#include "framework/LabelFit.h"
#include "framework/NumberFormat.h"
#include "framework/ReadJson.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {

constexpr int kWheelSheet = 30, kPointerSheet = 23;
constexpr int kSjxTag = 10;

double nextUnit() {
    return rouletteUnit(tk::Random::getInstance().next());
}

// Pointer frames first..last, each shown `delay` seconds.
tk::RefPtr<tk::Animate> pointerFrames(int first, int last, float delay) {
    auto animation = tk::Animation::create();
    for (int i = first; i <= last; ++i)
        animation->addSpriteFrameWithName(formatNumber("xyzp_sjx_%02d.png", i));
    animation->setDelayPerUnit(delay);
    return tk::Animate::create(animation);
}

} // namespace

bool RouletteLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kWheelSheet);
    ImageControl::initImageResourse(kPointerSheet);
    int64_t seconds = 0, micros = 0;
    tk::Clock::getInstance().now(seconds, micros);
    // Seeding comes first: initSkin already takes a random number for the wheel's resting segment,
    // and the shuffle below uses the generator too.
    tk::Random::getInstance().seed(rouletteSeed(seconds, micros));
    initSkin();
    drawList_ = rouletteDrawList();
    tk::Random::getInstance().shuffle(drawList_);
    inAction();
    return true;
}

void RouletteLayer::initSkin() {
    Utils* u = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    upper_ = tk::Layer::create();
    addChild(upper_, 1);
    lower_ = tk::Layer::create();
    addChild(lower_, 1);

    // The wheel turns through any angle, so it is drawn from its own image: a turned sheet frame
    // samples its neighbours on the sheet (and past the sheet's end) in the software renderer.
    // The whole wheel shows under the top bar, its rim on the pointer below it.
    auto wheel = u->addSprite("xyzp_1.png", Utils::setAbsolutePos(320, 1052), upper_, 1);
    wheel_ = wheel;
    // An index of 0 to 9 times 36 degrees gives 0 to 324, so the wheel rests on a segment
    // boundary.
    setAngle(rouletteIndex(nextUnit(), kRouletteSegments) * kRouletteSegmentAngle);
    auto pointer = u->addSpriteFrame("xyzp_sjx_01.png", Utils::setAbsolutePos(320, 893), upper_, 2);
    pointer_ = pointer;

    auto spin = u->addMenuFrame(
        "xyzp_an.png", "", formatNumber("xyzp_ppyq_%d.png", lang), [this](tk::Ref* s) { menuCallback(s); },
        kSpin, Utils::setAbsolutePos(320, 696), lower_, 2);
    spin_ = spin;
    u->addSpriteFrame("xyzp_jpk.png", Utils::setAbsolutePos(320, 369), lower_, 1);
    u->addSpriteFrame(formatNumber("xyzp_jl_%d.png", lang), Utils::setAbsolutePos(320, 560), lower_, 2);
    ReadJson* texts = ReadJson::getInstance();
    for (int i = 0; i < kRouletteSegments; ++i) {
        // Ten descriptions in two rows of five: index 7 falls in column 2 of the lower row, at x
        // 320, y 305.
        const float x = 80 + 120 * float(i % 5), y = i < 5 ? 485 : 305;
        auto text = u->addLabel(texts->getStringByKey(formatNumber("xyzp_jlsm_%d", i + 1)), "", 18, lower_,
                                Utils::setAbsolutePos(x, y), 2);
        // Each description keeps to its slot of the prize frame.
        fitLabel(text.get(), {104, 76}, true);
    }
}

void RouletteLayer::setAngle(int degrees) {
    // The whole number is the true position; the sprite's rotation follows it and is not read
    // back.
    angle_ = degrees;
    if (wheel_) wheel_->setRotation(float(degrees));
}

void RouletteLayer::inAction() {
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    upper_->setPosition(0, h);
    lower_->setPosition(0, -h);
    ActionUtil* a = ActionUtil::getInstance();
    a->layerAction(upper_, {0, 0});
    // Just one half carries the callback, otherwise inCallback would run twice.
    a->layerAction(lower_, {0, 0}, [this] { inCallback(); });
}

void RouletteLayer::inCallback() {
    addDimming();
    if (spin_) ActionUtil::getInstance()->bubbleAction(spin_);
}

void RouletteLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // The wind-up target is at least 72 once a spin has begun and is not reset, so testing it for
    // 0 refuses a second spin in the same opening.
    if (!item || item->getTag() != kSpin || isLeaving() || windUpTarget_ != 0) return;
    spin_->setEnabled(false);
    SoundData* sound = SoundData::getInstance();
    sound->playSound("mp3/sound_djyx.mp3");
    // The wheel's rattle loops in its slot, so a pause and resume keeps it going until the stop.
    stopWheelSound();
    wheelSound_ = sound->playSound("mp3/sound_zpzd.mp3", true);
    sound->loopSlots[SoundData::kRouletteSlot] = wheelSound_;
    updateSjxAction(XYZP_SJX_START);
    windUpTarget_ = rouletteWindUpTarget(angle_, nextUnit());
    schedule([this](float dt) { updateAngle(dt); }, "updateAngle");
}

void RouletteLayer::updateAngle(float) {
    // Steps of 6 degrees cover the 72 or 108 degrees of the wind-up in 12 or 18 frames.
    if (angle_ < windUpTarget_) setAngle(std::min(angle_ + kRouletteWindUpStep, windUpTarget_));
    if (angle_ < windUpTarget_) return;
    unschedule("updateAngle");
    schedule(
        [this](float) {
            blurFrame_ = !blurFrame_;
            if (wheel_) wheel_->setTexture(blurFrame_ ? "xyzp_2.png" : "xyzp_3.png");
        },
        kBlurInterval, "blur");
    // The blur lasts 2 to just under 3 seconds; updateAction then stops it.
    scheduleOnce([this](float) { updateAction(); }, float(2 + nextUnit()), "updateAction");
}

void RouletteLayer::updateAction() {
    unschedule("blur");
    if (wheel_) wheel_->setTexture("xyzp_1.png");
    // The angle starts again at 0 to 324, below the smallest target of 720, so at least 396
    // degrees remain for the slowdown.
    setAngle(rouletteIndex(nextUnit(), kRouletteSegments) * kRouletteSegmentAngle);
    const int drawn =
        drawList_.empty() ? 1 : drawList_[size_t(rouletteIndex(nextUnit(), int(drawList_.size())))];
    // The streak in GameData is passed by reference and changed here, so this is called once for a
    // spin.
    result_ = rouletteResult(drawn, GameData::getInstance()->rouletteMissStreak);
    target_ = rouletteTarget(result_);
    schedule([this](float dt) { updateAngleEnd(dt); }, "updateAngleEnd");
}

void RouletteLayer::updateAngleEnd(float) {
    // The distance begins as a multiple of 36. Steps of 12 run while at least 144 degrees remain
    // and leave 132, steps of 6 leave 66, steps of 3 leave 21, and single degrees bring it to 0
    // without overshooting.
    const int step = rouletteStep(angle_, target_);
    if (step == 0) {
        stopWheelSound();
        unschedule("updateAngleEnd");
        scheduleOnce([this](float) { delayInitWin(); }, kWinDelay, "delayInitWin");
        return;
    }
    setAngle(angle_ + step);
    // The last 21 degrees go by ones, so the angle five short of the target is hit exactly once.
    if (angle_ == target_ - kRoulettePointerLead) updateSjxAction(XYZP_SJX_END);
}

void RouletteLayer::delayInitWin() {
    if (getChildByTag(kWinTag)) return;
    auto win = RouletteWinLayer::create();
    if (!win) return;
    win->initSkin(result_, true);
    addChild(win, kWinZ, kWinTag);
}

void RouletteLayer::updateSjxAction(int kind) {
    if (!pointer_) return;
    switch (kind) {
    case XYZP_SJX_START: {
        auto seq = tk::Sequence::create(pointerFrames(1, 6, 0.06f),
                                        tk::CallFunc::create([this] { updateSjxAction(XYZP_SJX_LOOP); }));
        seq->setTag(kSjxTag);
        pointer_->runAction(seq);
        break;
    }
    case XYZP_SJX_LOOP: {
        auto loop = tk::RepeatForever::create(pointerFrames(7, 13, 0.02f));
        loop->setTag(kSjxTag);
        pointer_->runAction(loop);
        break;
    }
    case XYZP_SJX_END:
        ++pointerEnds_;
        // The flutter repeats forever, so it has to be stopped before the last swing takes the
        // sprite over.
        pointer_->stopAllActions();
        pointer_->runAction(pointerFrames(14, 28, 0.015f));
        break;
    default:
        break;
    }
}

void RouletteLayer::outAction() {
    if (!beginLeaving()) return;
    if (spin_) spin_->setEnabled(false);
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    ActionUtil* a = ActionUtil::getInstance();
    a->layerAction(upper_, {0, h});
    a->layerAction(lower_, {0, -h}, [this] { close(); });
}

void RouletteLayer::stopWheelSound() {
    SoundData* sound = SoundData::getInstance();
    // Bound by reference so that clearing it empties the shared slot itself.
    unsigned& slot = sound->loopSlots[SoundData::kRouletteSlot];
    sound->stopSound(slot);
    slot = 0;
    wheelSound_ = 0;
}

void RouletteLayer::onExit() {
    // A wheel taken away mid-spin (the map replaced) must not leave its rattle looping.
    if (wheelSound_ != 0 && SoundData::getInstance()->loopSlots[SoundData::kRouletteSlot] == wheelSound_)
        stopWheelSound();
    Layer::onExit();
}

void registerRouletteScreen() {
    ScreenRegistry::add(RouletteLayer::kTag,
                        [](int) -> tk::RefPtr<tk::Node> { return RouletteLayer::create(); });
    HintLayer::openRoulette = [](tk::Node* scene) {
        // False tells the caller that no wheel was opened: no scene, one already there under this
        // tag, or a failed creation.
        if (!scene || scene->getChildByTag(RouletteLayer::kTag)) return false;
        auto roulette = RouletteLayer::create();
        if (!roulette) return false;
        scene->addChild(roulette, RouletteLayer::kZ, RouletteLayer::kTag);
        return true;
    };
}
