/*
 * Builds short scale, fade, move and frame effects and starts them on the node passed in. Each
 * effect returns at once on a null node, and then a done callback is not called either. Callbacks
 * are put last in the sequence through then(), so they run when the effect is over. Actions
 * already running on the node are not stopped here.
 */
#include "shift/ShiftActions.h"

#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/render/SpriteFrameCache.h"

using namespace tk;

namespace {

// The scales are absolute, so the node ends at 1.0 whatever its scale was before.
RefPtr<FiniteTimeAction> popScales() {
    return Sequence::create(ScaleTo::create(0.1125f, 0.4f), ScaleTo::create(0.075f, 1.15f),
                            ScaleTo::create(0.056f, 0.85f), ScaleTo::create(0.0375f, 1.0f));
}

// Gives a sequence a valid last step in either case: without a callback it is a delay of no
// length.
RefPtr<FiniteTimeAction> then(std::function<void()> done) {
    if (!done) return DelayTime::create(0);
    return CallFunc::create(std::move(done));
}

} // namespace

// Opacity is not set here, so the node must already be transparent for the fade to show, also
// during the delay.
void ShiftActions::goalPop(Node* node, float delay) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0.05f), popScales()));
}

void ShiftActions::bubble(Node* node, float delay, uint8_t opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    // A delay of exactly 0.07 drops the fade, so the node shows at full opacity at once; other
    // delays fade in over 0.07 s.
    float fade = delay == 0.07f ? 0 : 0.07f;
    node->runAction(
        Sequence::create(DelayTime::create(delay), Spawn::create(FadeIn::create(fade), popScales())));
}

// The steps of popScales at about half their length, without delay or fade.
void ShiftActions::bubbleQuick(Node* node) {
    if (!node) return;
    node->runAction(Sequence::create(ScaleTo::create(0.0562f, 0.4f), ScaleTo::create(0.0375f, 1.15f),
                                     ScaleTo::create(0.028f, 0.85f), ScaleTo::create(0.0187f, 1.0f)));
}

void ShiftActions::guestIn(Node* node) {
    if (!node) return;
    node->setScale(0.95f);
    node->setOpacity(0);
    node->runAction(
        Spawn::create(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 0.95f),
                                       ScaleTo::create(0.067f, 1.05f), ScaleTo::create(0.083f, 1.0f)),
                      FadeIn::create(0.15f)));
}

void ShiftActions::guestOut(Node* node, std::function<void()> done) {
    if (!node) return;
    // done runs after about 0.184 s: 0.167 for the fade and 0.017 of rest.
    node->runAction(Sequence::create(
        Spawn::create(Sequence::create(ScaleTo::create(0.0835f, 1.1f), ScaleTo::create(0.0835f, 1.0f)),
                      FadeOut::create(0.167f)),
        DelayTime::create(0.017f), then(std::move(done))));
}

void ShiftActions::boxIn(Node* node) {
    if (!node) return;
    // The current scale is taken as the resting size, so call this while the node stands at it.
    // With 0.5 the box starts at 0.4, swells to 0.575 and settles at 0.5.
    float s = node->getScale();
    node->setScale(0.8f * s);
    node->setOpacity(0);
    node->runAction(
        Spawn::create(FadeIn::create(0.1f),
                      Sequence::create(ScaleTo::create(0.1f, 1.15f * s), ScaleTo::create(0.084f, 0.9f * s),
                                       ScaleTo::create(0.067f, 1.05f * s), ScaleTo::create(0.084f, s))));
}

void ShiftActions::boxOut(Node* node, std::function<void()> done) {
    if (!node) return;
    float s = node->getScale();
    // The fade ends after 0.083 s but the squashing lasts 0.332 s, and done waits for the longer
    // of the two.
    node->runAction(
        Sequence::create(Spawn::create(Sequence::create(ScaleTo::create(0.083f, 1.16f * s, 0.67f * s),
                                                        ScaleTo::create(0.083f, 0.9f * s, 1.13f * s),
                                                        ScaleTo::create(0.083f, 1.18f * s, 0.74f * s),
                                                        ScaleTo::create(0.083f, s)),
                                       FadeOut::create(0.083f)),
                         then(std::move(done))));
}

void ShiftActions::heart(Node* node, bool full) {
    if (!node) return;
    if (full)
        node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.5f), ScaleTo::create(0.1f, 1.8f),
                                         ScaleTo::create(0.01f, 1.0f), FadeOut::create(0.1f)));
    else
        node->runAction(Sequence::create(DelayTime::create(0.31f), FadeIn::create(0.1f)));
}

void ShiftActions::tick(Node* node) {
    if (!node) return;
    float s = node->getScale();
    node->setOpacity(255);
    // Starts as a thin upright strip and widens to the scale the node had on entry.
    node->setScale(0.085f * s, s);
    node->runAction(Sequence::create(ScaleTo::create(0.083f, 1.5f * s, 1.2f * s),
                                     ScaleTo::create(0.067f, 0.84f * s, 1.1f * s), ScaleTo::create(0.067f, s),
                                     ScaleTo::create(0.017f, s)));
}

void ShiftActions::layerSlide(Node* node, Vec2 target, std::function<void()> done, float delay) {
    if (!node) return;
    node->runAction(Sequence::create(
        DelayTime::create(delay), EaseSineIn::create(MoveTo::create(0.1f, target)), then(std::move(done))));
}

void ShiftActions::frames(Node* sprite, const std::vector<std::string>& names, float delay, unsigned loops,
                          std::function<void()> done) {
    if (!sprite) return;
    auto animation = Animation::create();
    for (const auto& n : names)
        if (SpriteFrameCache::getInstance()->getSpriteFrameByName(n)) animation->addSpriteFrameWithName(n);
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    if (animation->getFrames().empty()) {
        // With no frame to play, done still runs, as an action of its own, so a caller waiting for
        // it is not left hanging.
        if (done) sprite->runAction(CallFunc::create(std::move(done)));
        return;
    }
    sprite->runAction(Sequence::create(Animate::create(animation), then(std::move(done))));
}
