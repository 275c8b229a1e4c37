/*
 * Runs one customer from the draw of its look and wants to its exit. init makes the draws and
 * createRoundabout stands the figure at its seat; if a box is asked for, a timer then leads to
 * roundaboutCallback, which builds the order box and makes the guest servable. From there waitting
 * and eatSnack change patience, and the hearts, the urgent look and the mood are worked out from
 * it. The sprites are children of the guest or its box, and the raw pointers to them stay null
 * until built, so methods test them first.
 */
#include "shift/Guest.h"

#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ActionUtil.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "shift/ShiftRules.h"

namespace {

constexpr int kShakeTag = 7001;

// Picks one entry at random. An empty list gives 0, which callers take as "nothing drawn": init
// turns type 0 into 1, and a second want of 0 makes createBox choose the one-picture box.
int drawFrom(const std::vector<int>& list) {
    if (list.empty()) return 0;
    return list[static_cast<size_t>(
        drawIndex(tk::Random::getInstance().next(), static_cast<int>(list.size())))];
}

// Frames by name, `delay` each, `loops` times, then the call-back; names missing from the cache are
// logged and skipped so a guest without art still runs its sequence.
void playFrames(tk::Node* sprite, const std::vector<std::string>& names, float delay, unsigned loops,
                std::function<void()> done = nullptr) {
    if (!sprite) return;
    auto animation = tk::Animation::create();
    for (const auto& n : names)
        if (tk::SpriteFrameCache::getInstance()->getSpriteFrameByName(n))
            animation->addSpriteFrameWithName(n);
        else
            tk::logAssetError(n, "sprite frame not found");
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    std::vector<tk::RefPtr<tk::FiniteTimeAction>> steps;
    // If no frame was found the animation is left out and `done` runs by itself, so leave still
    // gets to its exit step.
    if (!animation->getFrames().empty()) steps.push_back(tk::Animate::create(animation));
    if (done) steps.push_back(tk::CallFunc::create(std::move(done)));
    if (steps.empty()) return;
    sprite->runAction(tk::Sequence::create(std::move(steps)));
}

} // namespace

// Linear in the seat number: on a width of 640, seat 1 stands at 640 * 0.2404, about 154, and each
// further seat about 135 to the right.
float Guest::seatXFor(int seatNumber, float visibleWidth) {
    return visibleWidth * (0.0289f + 0.2115f * static_cast<float>(seatNumber));
}

// Both numbers are padded to two digits: type 3, frame 7 gives "guest_03_07.png".
std::string Guest::frameName(int type, int frame) {
    return formatNumber("guest_%02d_%02d.png", type, frame);
}

bool Guest::init() {
    if (!Node::init()) return false;
    for (size_t i = 0; i < moodSteps.size(); ++i) moodSteps[i] = 60 - 3 * static_cast<int>(i);
    auto& clock = tk::Clock::getInstance();
    int64_t sec = 0, usec = 0;
    clock.now(sec, usec);
    // The time in milliseconds, cut to its low 32 bits, reseeds the shared generator, so this has
    // to come before the draws below.
    tk::Random::getInstance().seed(static_cast<uint32_t>(sec * 1000 + usec / 1000));

    auto* gd = GameData::getInstance();
    guestType = drawFrom(gd->needOtherVec);
    if (guestType == 0) guestType = 1; // a stage without tickets still gets a guest that can be drawn
    basePay = guestBasePay(guestType);
    // Without dishes for the level orderRecord keeps its defaults, and mainWant takes the default
    // dishId.
    if (!gd->levelFoodVec.empty()) {
        auto& r = tk::Random::getInstance();
        orderRecord = gd->levelFoodVec[static_cast<size_t>(
            drawIndex(r.next(), static_cast<int>(gd->levelFoodVec.size())))];
    }
    mainWant = orderRecord.dishId;
    secondWant = drawFrom(gd->needFoodVec);
    return true;
}

// Seat and seatX are set first because createPerson and createBox place their sprites by seatX.
// Without a box no timer is started, and the guest stays unservable until roundaboutCallback is
// called from elsewhere.
void Guest::createRoundabout(int seatNumber, bool withBox) {
    seat = seatNumber;
    seatX = seatXFor(seat, VisibleRect::right().x);
    auto mark = Utils::getInstance()->addSprite("skeleton/question_mark.png",
                                                {seatX, Utils::setRelativePos(0, 981).y}, this, 2);
    // The mark is fully transparent; in this method it serves as the node that runs the
    // half-second timer.
    mark->setOpacity(0);
    tk::Sprite* markNode = mark;
    createPerson();
    if (!withBox) return;
    markNode->runAction(
        tk::Sequence::create(tk::DelayTime::create(0.5f), tk::CallFunc::create([this, markNode] {
                                 markNode->removeFromParent();
                                 roundaboutCallback();
                             })));
}

void Guest::createPerson() {
    SoundData::getInstance()->playSound("mp3/sound_cgk.mp3");
    auto person = Utils::getInstance()->addSpriteFrame(frameName(guestType, 1),
                                                       {seatX, Utils::setRelativePos(0, 737).y}, this, 1);
    person->setAnchorPoint({0.5f, 0});
    // Has to be set before the arrival action, since updataPersonAction does nothing without a
    // figure.
    personSprite = person;
    updataPersonAction(PERSON_ACTION_ARRIVE);
}

// Patience restarts at 60 here, replacing the initial 63. The guest turns servable last, when its
// box and icons exist.
void Guest::roundaboutCallback() {
    createBox();
    updataPersonAction(PERSON_ACTION_CALM2);
    patience = 60;
    servable = true;
}

void Guest::createBox() {
    auto box = tk::Sprite::createWithSpriteFrameName("xuyaokuang.png");
    // If the frame is missing, an empty sprite stands in, so the icons and hearts still have a
    // parent.
    if (!box) box = tk::Sprite::create();
    box->setAnchorPoint({0.5f, 0});
    float h = box->getContentSize().height;
    // The anchor is at the bottom edge, so going down by half the height centres the box on the
    // 963 point. refreshUrgent repeats this sum when it puts the box back.
    box->setPosition(seatX, Utils::setRelativePos(0, 963).y - h / 2);
    box->setCascadeOpacityEnabled(true);
    orderBox = box;
    addChild(box, 2);
    createNeed(secondWant > 0 ? NEED_TWO : NEED_ONE);

    tk::Size bs = orderBox->getContentSize();
    fullHearts.clear();
    emptyHearts.clear();
    // Runs from right to left: index 0 of both lists is the heart at 0.85 of the width, index 4
    // the one at 0.15. refreshHearts pairs these indexes with kHeartThreshold, so the order must
    // not change.
    for (int n = 4; n >= 0; --n) {
        tk::Vec2 at{bs.width * (0.15f + 0.175f * static_cast<float>(n)), bs.height * 0.23f};
        auto empty = Utils::getInstance()->addSpriteFrame("gs_rw_xb.png", at, orderBox, 3);
        empty->setOpacity(0);
        empty->setTag(n);
        auto full = Utils::getInstance()->addSpriteFrame("gs_rw_x.png", at, orderBox, 4);
        full->setTag(n);
        emptyHearts.push_back(empty);
        fullHearts.push_back(full);
    }
    hearts = 5;
    SoundData::getInstance()->playSound("mp3/sound_gkxhcsm.mp3");
    ActionUtil::getInstance()->boxInAct(orderBox);
}

// Fills the box with the wanted pictures and a hidden tick for each, which setNeedOk later shows.
// It needs orderBox, so createBox assigns that before calling.
void Guest::createNeed(int state) {
    if (!orderBox) return;
    tk::Size bs = orderBox->getContentSize();
    auto* u = Utils::getInstance();
    std::string mainName = formatNumber("finish_%d_%d.png", mainWant, orderRecord.kitchenware);
    // Puts the tick's left edge `shift` icon widths left of the icon's position: an icon 100 wide
    // at scale 0.6 counts as 60, so a shift of 0.5 moves it 30. The scale is included because the
    // content size ignores it.
    auto tickFor = [&](tk::Sprite* icon, float shift, float raise, int tag) {
        auto t = u->addSpriteFrame("gs_tick.png", icon->getPosition(), orderBox, 10);
        t->setAnchorPoint({0, 0.5f});
        float w = icon->getContentSize().width * icon->getScale();
        t->setPosition(icon->getPositionX() - w * shift, icon->getPositionY() + raise);
        t->setOpacity(0);
        if (tag != tk::Node::INVALID_TAG) t->setTag(tag);
        tk::Sprite* raw = t;
        return raw;
    };
    if (state == NEED_ONE) {
        // There is no second want to deliver, so it counts as done from the start.
        secondDone = true;
        auto m = u->addSpriteFrame(mainName, {bs.width * 0.5f, bs.height * 0.62f}, orderBox, 2, 0.6f);
        m->setTag(mainWant);
        mainIcon = m;
        mainTick = tickFor(mainIcon, 0.5f, 0, tk::Node::INVALID_TAG);
    } else {
        auto m = u->addSpriteFrame(mainName, {bs.width * 0.6f, bs.height * 0.62f}, orderBox, 2, 0.5f);
        m->setTag(mainWant);
        mainIcon = m;
        auto s = u->addSpriteFrame(formatNumber("finish2_%d.png", secondWant),
                                   {bs.width * 0.27f, bs.height * 0.5f}, orderBox, 1, 0.85f);
        s->setAnchorPoint({0.5f, 0});
        s->setTag(secondWant);
        secondIcon = s;
        // Ticks are tagged with the want's id plus 1000, which keeps them apart from the pictures:
        // want 7 has picture 7 and tick 1007.
        mainTick = tickFor(mainIcon, 0.35f, 0, mainWant + 1000);
        // This icon is anchored at its foot, so its tick is raised by half the drawn height to
        // reach the middle; the dish icon is anchored at its centre and needs no raise.
        float raise = secondIcon->getContentSize().height * secondIcon->getScale() / 2;
        secondTick = tickFor(secondIcon, 0.35f, raise, secondWant + 1000);
    }
    if (orderRecord.isNew)
        u->addSpriteFrame("finish_new.png", {bs.width * 0.7f, bs.height * 0.92f}, orderBox, 2);
}

// Hearts with a threshold below patience are shown full, and one exactly at patience plays its
// change. Those above are left alone, as they changed when the countdown passed them: with a
// threshold of, say, 24, patience 25 shows the heart full, 24 starts the change and 23 touches
// nothing.
void Guest::refreshHearts() {
    if (!orderBox) return;
    hearts = heartsFor(patience);
    for (size_t i = 0; i < fullHearts.size() && i < kHeartThreshold.size(); ++i) {
        int threshold = kHeartThreshold[i];
        if (threshold < patience) {
            // A snack can arrive while a heart is still changing; the running actions must stop or
            // they would overwrite the restored look.
            fullHearts[i]->stopAllActions();
            emptyHearts[i]->stopAllActions();
            fullHearts[i]->setScale(1);
            fullHearts[i]->setOpacity(255);
            emptyHearts[i]->setOpacity(0);
        } else if (threshold == patience) {
            ActionUtil::getInstance()->heartAction(fullHearts[i], false);
            ActionUtil::getInstance()->heartAction(emptyHearts[i], true);
        }
    }
}

// The urgent flag lets each branch run just when the limit is crossed. Without it the countdown
// would add another endless shake at each step.
void Guest::refreshUrgent() {
    if (!orderBox) return;
    if (patience <= kUrgentPatience && !urgent) {
        urgent = true;
        orderBox->setSpriteFrame("xuyaokuang_0.png");
        auto shake = tk::RepeatForever::create(
            tk::Sequence::create(tk::MoveBy::create(0.1f, {5, 5}), tk::MoveBy::create(0.1f, {-5, -5})));
        shake->setTag(kShakeTag);
        orderBox->runAction(shake);
    } else if (patience > kUrgentPatience && urgent) {
        urgent = false;
        // The frame is changed first because the position below depends on the current frame's
        // height.
        orderBox->setSpriteFrame("xuyaokuang.png");
        // The shake leaves the box where it stood when it stops; put it back on its seat.
        orderBox->stopAllActions();
        orderBox->setPosition(seatX, Utils::setRelativePos(0, 963).y - orderBox->getContentSize().height / 2);
    }
}

void Guest::waitting() {
    if (leaving) return;
    patience -= 1;
    if (orderBox) {
        refreshHearts();
        refreshUrgent();
    }
    // 0 means no mood change at this step; passed on, it would be PERSON_ACTION_ARRIVE and replay
    // the walk in.
    if (int mood = waitingMood(patience)) updataPersonAction(mood);
}

// Patience of exactly 0 is final: a snack can't win the guest back.
void Guest::eatSnack(int n) {
    if (patience == 0) return;
    patience = snackPatience(patience, n);
    updataPersonAction(snackMood(patience));
    if (orderBox) {
        refreshHearts();
        refreshUrgent();
    }
}

// The ids are tested for being non-zero, not compared with the wants, so the caller does the
// matching. A second id has no effect on a one-picture box, which has no second icon.
void Guest::setNeedOk(int mainId, int secondId) {
    if (mainId != 0 && mainIcon && mainTick) {
        SoundData::getInstance()->playSound("mp3/sound_hd.mp3");
        mainDone = true;
        mainTick->setOpacity(255);
        ActionUtil::getInstance()->tickAction(mainTick);
    }
    if (secondId != 0 && secondIcon && secondTick) {
        SoundData::getInstance()->playSound("mp3/sound_hd.mp3");
        secondDone = true;
        secondTick->setOpacity(255);
        ActionUtil::getInstance()->tickAction(secondTick);
    }
}

void Guest::updataPersonAction(int type) {
    if (!personSprite) return;
    std::vector<std::string> names;
    switch (type) {
    case PERSON_ACTION_ARRIVE:
        ActionUtil::getInstance()->guestInAct(personSprite);
        return;
    case PERSON_ACTION_CALM:
    case PERSON_ACTION_CALM2:
        // The moods end on the frame they began with, so the figure comes to rest in that pose
        // after four frames, 0.4 s.
        for (int f : {1, 2, 3, 1}) names.push_back(frameName(guestType, f));
        break;
    case PERSON_ACTION_IMPATIENT:
        for (int f : {4, 5, 6, 4}) names.push_back(frameName(guestType, f));
        break;
    case PERSON_ACTION_ANGRY:
        for (int f : {7, 8, 9, 7}) names.push_back(frameName(guestType, f));
        break;
    case PERSON_ACTION_HAPPY:
        leave();
        return;
    default:
        return;
    }
    playFrames(personSprite, names, 0.1f, 1);
}

// Reached through PERSON_ACTION_HAPPY, after updataPersonAction has checked personSprite, so the
// figure is used here without a test.
void Guest::leave() {
    SoundData::getInstance()->playSound("mp3/sound_nggk.mp3");
    personSprite->stopAllActions();
    // A stopped arrival or mood action may leave the figure part-way through a change, so scale
    // and opacity are reset.
    personSprite->setScale(1);
    personSprite->setOpacity(255);
    boxGone = true;
    if (orderBox) ActionUtil::getInstance()->boxOutAct(orderBox, nullptr);
    std::vector<std::string> names;
    for (int f = 10; f <= 19; ++f) names.push_back(frameName(guestType, f));
    tk::Sprite* person = personSprite;
    // The reference held by the call-backs keeps the guest alive through two passes of ten frames,
    // 1.6 s, and the walk out, even if the scene lets go of it earlier.
    tk::RefPtr<Guest> self(this);
    playFrames(person, names, 0.08f, 2, [person, self] {
        ActionUtil::getInstance()->guestOutAct(person, [self] {
            self->removeAllChildren();
            self->removeFromParent();
        });
    });
}
