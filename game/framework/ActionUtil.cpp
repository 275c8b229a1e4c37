/*
 * Builds short timed motions as lists of steps and starts them on the node passed in. Small
 * helpers collect scales, delays and call-backs into a Steps list, and run turns the list into one
 * sequence. Scale targets are absolute, so a motion either ends at a fixed scale or works from a
 * base that was passed in or read from the node beforehand. Changes made directly on the node,
 * such as hiding it, take effect at once, while the steps play over the following frames.
 */
#include "framework/ActionUtil.h"

#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"

#include <vector>

namespace {

using Steps = std::vector<tk::RefPtr<tk::FiniteTimeAction>>;

tk::RefPtr<tk::FiniteTimeAction> scale(float d, float s) {
    return tk::ScaleTo::create(d, s);
}
tk::RefPtr<tk::FiniteTimeAction> scale(float d, float sx, float sy) {
    return tk::ScaleTo::create(d, sx, sy);
}

// A chain of uniform scales, each {duration, scale × base}.
Steps scales(std::initializer_list<std::pair<float, float>> steps, float base = 1) {
    // With base 0.5, a step of {0.067, 1.2} scales to 0.6, so the pop keeps its proportions on a
    // node that is not at full size.
    Steps out;
    for (auto [d, s] : steps) out.push_back(scale(d, s * base));
    return out;
}

tk::RefPtr<tk::Sequence> seq(Steps steps) {
    return tk::Sequence::create(std::move(steps));
}

void append(Steps& to, const Steps& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Zero or negative delays add no step, so the motion begins with its first real action.
void addDelay(Steps& to, float delay) {
    if (delay > 0) to.push_back(tk::DelayTime::create(delay));
}

// An empty std::function throws when called, so no step is added for one.
void addCall(Steps& to, ActionUtil::Callback callback) {
    if (callback) to.push_back(tk::CallFunc::create(std::move(callback)));
}

// Removal first, then the call-back: the node is gone when the caller hears of it.
tk::RefPtr<tk::FiniteTimeAction> removeThenCall(tk::Node* node, ActionUtil::Callback callback) {
    return tk::CallFunc::create([node, callback] {
        // Removal may release the last other reference to the node, so this one keeps it alive
        // until the call-back has returned.
        tk::RefPtr<tk::Node> keep(node);
        node->removeFromParent();
        if (callback) callback();
    });
}

// A null node is ignored here, so methods that do not touch the node themselves can skip the
// check. Their call-back is then dropped, not called.
void run(tk::Node* node, Steps steps) {
    if (node && !steps.empty()) node->runAction(seq(std::move(steps)));
}

} // namespace

ActionUtil* ActionUtil::getInstance() {
    static ActionUtil instance;
    return &instance;
}

void ActionUtil::layerAction(tk::Node* node, tk::Vec2 target, Callback callback, float delay) {
    Steps s;
    addDelay(s, delay);
    s.push_back(tk::EaseSineIn::create(tk::MoveTo::create(layerTime, target)));
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

// For a target of (320, 700) and direction 1, entering starts at (320, 750) and leaving ends
// there. A direction outside 1 to 4 leaves the offset at zero, so the node only fades.
void ActionUtil::inOrOutAction(tk::Node* node, float duration, tk::Vec2 target, int direction, bool in,
                               Callback callback, float delay) {
    if (!node) return;
    tk::Vec2 off = target;
    switch (direction) {
    case 1:
        off.y += kInOutOffset;
        break;
    case 2:
        off.x += kInOutOffset;
        break;
    case 3:
        off.y -= kInOutOffset;
        break;
    case 4:
        off.x -= kInOutOffset;
        break;
    default:
        break;
    }
    Steps s;
    addDelay(s, delay);
    if (in) {
        // Position and opacity are set before the delay runs, so the node waits unseen at its
        // starting point.
        node->setPosition(off);
        node->setOpacity(0);
        s.push_back(tk::Spawn::create(tk::FadeIn::create(duration), tk::MoveTo::create(duration, target)));
    } else {
        node->setPosition(target);
        s.push_back(tk::Spawn::create(tk::FadeOut::create(duration), tk::MoveTo::create(duration, off)));
    }
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

void ActionUtil::giveAction(tk::Vec2 point, tk::Node* node) {
    if (!node) return;
    SoundData::getInstance()->playSound("mp3/sound_fdx.mp3", false);
    tk::Vec2 from = node->getPosition();
    // An arc: both control points above the higher end.
    float lift = std::max(from.y, point.y) + 150;
    // From y 200 to y 600 the lift is 750. Each control point is straight above its end, so the
    // node leaves upwards and comes down onto the point.
    tk::BezierConfig curve{{from.x, lift}, {point.x, lift}, point};
    auto fly = tk::Spawn::create(tk::BezierTo::create(0.3f, curve), tk::ScaleTo::create(0.3f, 0.3f),
                                 tk::FadeOut::create(0.3f));
    // The node is not removed at the end; it stays under its parent, transparent and at scale 0.3.
    node->runAction(tk::EaseIn::create(fly, 2));
}

// Ends at scale 1.0 whatever the node's scale was before, so it suits nodes that rest at full
// size.
void ActionUtil::foodAction(tk::Node* node) {
    run(node, scales({{0.1f, 1.3f}, {0.07f, 1.0f}}));
}

void ActionUtil::buttonAction(tk::Node* node, bool flag) {
    Steps s = scales({{0.15f, 1.2f}, {0.09f, 0.9f}, {0.03f, 1.05f}});
    // The pulse never ends, so it cannot be a step of the sequence; a call at the end of the 0.27
    // s pop starts it as an action of its own.
    if (flag)
        s.push_back(tk::CallFunc::create([this, node] { repeatButtonFunc(node); }));
    else
        s.push_back(scale(0.03f, 1.0f));
    run(node, std::move(s));
}

// One cycle takes a second. Each call adds another endless action without stopping an earlier one,
// so start it once per node.
void ActionUtil::repeatButtonFunc(tk::Node* node) {
    if (node) node->runAction(tk::RepeatForever::create(seq(scales({{0.5f, 0.95f}, {0.5f, 1.05f}}))));
}

// The opacity is not touched before the delay, so a node that should stay hidden until its pop
// must already be transparent.
void ActionUtil::goalPopAction(float delay, tk::Node* node) {
    Steps s;
    addDelay(s, delay);
    s.push_back(tk::FadeIn::create(0.05f));
    append(s, scales({{0.1125f, 0.4f}, {0.075f, 1.15f}, {0.056f, 0.85f}, {0.0375f, 1.0f}}));
    run(node, std::move(s));
}

void ActionUtil::bubbleAction(tk::Node* node, float delay, uint8_t opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    Steps s;
    addDelay(s, delay);
    // A delay of exactly 0.07f makes the node appear at once when the pop starts; with other
    // delays it fades in over 0.07 s alongside the first scale step.
    float fade = delay == 0.07f ? 0.f : 0.07f;
    s.push_back(
        tk::Spawn::create(tk::FadeIn::create(fade),
                          seq(scales({{0.1125f, 0.4f}, {0.075f, 1.15f}, {0.056f, 0.85f}, {0.0375f, 1.0f}}))));
    run(node, std::move(s));
}

// The same scales as bubbleAction in about half the time, 0.14 s against 0.28 s, with no change of
// opacity.
void ActionUtil::bubbleActionQuick(tk::Node* sprite) {
    run(sprite, scales({{0.0562f, 0.4f}, {0.0375f, 1.15f}, {0.028f, 0.85f}, {0.0187f, 1.0f}}));
}

void ActionUtil::bubbleActionBig(tk::Node* node) {
    run(node, scales({{0.1125f, 0.2f}, {0.075f, 1.35f}, {0.056f, 0.85f}, {0.0375f, 1.0f}}));
}

// Repeats a slower bubble of about 0.68 s per cycle until the node's actions are stopped.
void ActionUtil::bubbleForeverAction(tk::Node* node) {
    if (!node) return;
    node->runAction(tk::RepeatForever::create(
        seq(scales({{0.2125f, 0.4f}, {0.175f, 1.15f}, {0.156f, 0.85f}, {0.1375f, 1.0f}}))));
}

void ActionUtil::starAction(tk::Node* node, float delay) {
    Steps s;
    addDelay(s, delay);
    s.push_back(tk::FadeIn::create(0.05f));
    append(s, scales({{0.1f, 0.6f}, {0.1f, 1.1f}, {0.1f, 1.0f}}));
    run(node, std::move(s));
}

void ActionUtil::foodTroughAction(tk::Node* node, tk::Vec2 point, int /*index: same motion in every slot*/,
                                  float delay, Callback callback) {
    Steps s;
    addDelay(s, delay);
    // For a point at y 50 the piece first reaches y 56 and then drops to 50, 0.24 s in total after
    // the delay.
    s.push_back(tk::MoveTo::create(0.2f, point + tk::Vec2(0, kTroughSettle)));
    s.push_back(tk::MoveTo::create(0.04f, point));
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

// Here the delay comes after the 0.4 s pop and holds back only the call-back; the pop itself
// starts at once.
void ActionUtil::upFoodAct(tk::Node* node, float scaleArg, float delay, Callback callback) {
    if (!node) return;
    node->setScale(scaleArg);
    Steps s = scales(
        {{0.067f, 1.2f}, {0.067f, 0.9f}, {0.067f, 1.2f}, {0.067f, 0.95f}, {0.067f, 1.05f}, {0.067f, 1.0f}},
        scaleArg);
    addDelay(s, delay);
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

void ActionUtil::touchFoodAct(tk::Node* node, float scaleArg) {
    run(node, scales({{0.05f, 1.25f}, {0.05f, 0.85f}, {0.067f, 1.0f}}, scaleArg));
}

void ActionUtil::boxInAct(tk::Node* node) {
    if (!node) return;
    // The scale is read before it is changed, as it is the size to end at: a node at 0.5 starts at
    // 0.4, swells to 0.575 and settles at 0.5. Calling this during another scale motion would take
    // the passing value as the final size.
    float s = node->getScale();
    node->setScale(0.8f * s);
    node->setOpacity(0);
    node->runAction(
        tk::Spawn::create(tk::FadeIn::create(0.1f),
                          seq(scales({{0.1f, 1.15f}, {0.084f, 0.9f}, {0.067f, 1.05f}, {0.084f, 1.0f}}, s))));
}

void ActionUtil::boxOutAct(tk::Node* node, Callback callback) {
    if (!node) return;
    float s = node->getScale();
    Steps squash = {scale(0.083f, 1.16f * s, 0.67f * s), scale(0.083f, 0.9f * s, 1.13f * s),
                    scale(0.083f, 1.18f * s, 0.74f * s), scale(0.083f, s)};
    // The spawn lasts as long as its longer part, so the call-back comes after the four squash
    // steps, about 0.33 s, although the fade is over after 0.083 s.
    Steps all = {tk::Spawn::create(seq(std::move(squash)), tk::FadeOut::create(0.083f))};
    addCall(all, std::move(callback));
    run(node, std::move(all));
}

void ActionUtil::syjAct(tk::Node* node, Callback callback) {
    Steps s = scales(
        {{0.067f, 1.2f}, {0.067f, 0.9f}, {0.067f, 1.2f}, {0.067f, 0.95f}, {0.067f, 1.05f}, {0.067f, 1.0f}});
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

// Scale and opacity are set first so that the guest does not show at full size for a frame; the
// pop takes 0.4 s and the fade its first 0.15 s.
void ActionUtil::guestInAct(tk::Node* node) {
    if (!node) return;
    node->setScale(0.95f);
    node->setOpacity(0);
    node->runAction(
        tk::Spawn::create(seq(scales({{0.15f, 1.1f}, {0.1f, 0.95f}, {0.067f, 1.05f}, {0.083f, 1.0f}})),
                          tk::FadeIn::create(0.15f)));
}

// The call-back comes about 0.18 s after the start. The node stays under its parent, transparent,
// so removing it is left to the caller.
void ActionUtil::guestOutAct(tk::Node* node, Callback callback) {
    // The swell and the shrink share the 0.167 s of the fade.
    Steps s = {
        tk::Spawn::create(seq(scales({{0.0835f, 1.1f}, {0.0835f, 1.0f}})), tk::FadeOut::create(0.167f)),
        tk::DelayTime::create(0.017f)};
    addCall(s, std::move(callback));
    run(node, std::move(s));
}

void ActionUtil::startLogoAct(tk::Node* node) {
    if (!node) return;
    node->setOpacity(0);
    auto pop = seq(scales(
        {{0.1f, 1.35f}, {0.067f, 0.85f}, {0.067f, 1.1f}, {0.067f, 1.0f}, {0.117f, 1.15f}, {0.2f, 0.85f}}));
    // The pop runs unseen for the first 0.3 s, when its scale is back at about 1.0, so the logo
    // appears just before the 1.15 swell. It fades from 2.0 s to 2.2 s.
    auto show = seq({tk::DelayTime::create(0.3f), tk::FadeIn::create(0), tk::DelayTime::create(1.7f),
                     tk::FadeOut::create(0.2f)});
    node->runAction(tk::Spawn::create(pop, show));
}

void ActionUtil::jumpInAction(tk::Node* sprite, tk::Vec2 point, bool flag, float scaleArg) {
    Steps s = {tk::Spawn::create(tk::ScaleTo::create(0.07f, scaleArg), tk::MoveTo::create(0.07f, point))};
    if (flag) s.push_back(tk::RemoveSelf::create());
    run(sprite, std::move(s));
}

// The guest shrinks to 0.8 while moving, swells briefly on arrival and is then removed, so the
// caller must not use the sprite afterwards unless it holds a reference.
void ActionUtil::jumpForGuestAction(tk::Node* sprite, tk::Vec2 point) {
    run(sprite, {tk::Spawn::create(tk::ScaleTo::create(0.07f, 0.8f), tk::MoveTo::create(0.07f, point)),
                 scale(0.05f, 1.08f), tk::RemoveSelf::create()});
}

void ActionUtil::removeBox(tk::Node* sprite) {
    run(sprite,
        {scale(0.1f, 1.35f), tk::Spawn::create(tk::ScaleTo::create(0.1f, 0.3f), tk::FadeOut::create(0.1f)),
         tk::RemoveSelf::create()});
}

void ActionUtil::heartAction(tk::Node* sprite, bool flag) {
    Steps s = scales({{0.1f, 0.5f}, {0.1f, 1.8f}, {0.01f, 1.0f}});
    // The fade leaves the heart in place but transparent; with the flag it returns after half a
    // second, at scale 1.0.
    s.push_back(tk::FadeOut::create(0.1f));
    if (flag) {
        s.push_back(tk::DelayTime::create(0.5f));
        s.push_back(tk::FadeIn::create(0.1f));
    }
    run(sprite, std::move(s));
}

void ActionUtil::tickAction(tk::Node* node, Callback callback) {
    if (!node) return;
    float s = node->getScale();
    // Starts as a thin upright sliver, 8.5% of its width at full height, and opens sideways to 1.5
    // times the width before settling at the original scale.
    node->setScale(0.085f * s, s);
    Steps steps = {scale(0.083f, 1.5f * s, 1.2f * s), scale(0.067f, 0.84f * s, 1.1f * s), scale(0.067f, s),
                   scale(0.017f, s)};
    addCall(steps, std::move(callback));
    run(node, std::move(steps));
}

void ActionUtil::moveUpAction(tk::Node* node, Callback callback, float delay) {
    if (!node) return;
    // Hidden through visibility, not opacity, so that Show can bring the node back at full
    // strength after the delay. It then stands for 0.5 s and rises for 0.5 s before it is removed.
    node->setVisible(false);
    Steps s;
    addDelay(s, delay);
    s.push_back(tk::Show::create());
    s.push_back(tk::DelayTime::create(0.5f));
    s.push_back(tk::Spawn::create(tk::MoveBy::create(0.5f, {0, kMoveUpRise}), tk::FadeOut::create(0.5f)));
    s.push_back(removeThenCall(node, std::move(callback)));
    run(node, std::move(s));
}

void ActionUtil::seatUpDownAction(tk::Node* node) {
    if (!node) return;
    // The moves are relative and sum to zero, 8 up, then 2 and 6 down, so the seat does not drift
    // however long it repeats.
    node->runAction(tk::RepeatForever::create(
        seq({tk::MoveBy::create(0.3f, {0, kSeatBob[0]}), tk::MoveBy::create(0.1f, {0, -kSeatBob[1]}),
             tk::MoveBy::create(0.3f, {0, -kSeatBob[2]})})));
}

void ActionUtil::smogAnimation(tk::Sprite* sprite) {
    if (!sprite) return;
    auto animation = tk::Animation::create();
    // The frames must already be in the frame cache under these names; five frames at 0.05 s play
    // for 0.25 s before the sprite removes itself.
    for (int i = 1; i <= kSmogFrames; ++i) animation->addSpriteFrameWithName(formatNumber("smog_%d.png", i));
    animation->setDelayPerUnit(0.05f);
    run(sprite, {tk::Animate::create(animation), tk::RemoveSelf::create()});
}

// Stretches and squashes by turns, with width and height changing in opposite directions, and ends
// at 1.0 after 0.46 s.
void ActionUtil::catAction(tk::Node* node) {
    run(node, {scale(0.15f, 0.8f, 1.2f), scale(0.15f, 1.15f, 0.85f), scale(0.08f, 0.95f, 1.05f),
               scale(0.08f, 1.0f, 1.0f)});
}
