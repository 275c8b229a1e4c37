/*
 * Plays an Animation on a sprite by turning elapsed time into a frame index and setting the
 * sprite's frame when that index changes. init() takes the frame starts and loop length once, so
 * later timing changes to the Animation do not reach a running action. On a target that is not a
 * Sprite, time passes without effect.
 */
#include "engine/action/Animate.h"
#include "engine/scene/Sprite.h"

namespace tk {

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    RefPtr<Animate> a(new Animate());
    if (!a->init(std::move(animation))) return nullptr;
    return a;
}

bool Animate::init(RefPtr<Animation> animation) {
    if (!animation) return false;
    animation_ = std::move(animation);
    starts_ = animation_->frameStartsMicros();
    loop_ = animation_->loopMicros();
    setDurationMicros(loop_ * Micros(animation_->getLoops()));
    return true;
}

RefPtr<Action> Animate::clone() const {
    return create(animation_->clone());
}

RefPtr<Action> Animate::reverse() const {
    auto a = animation_->clone();
    auto back = Animation::create();
    auto& frames = a->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        back->addSpriteFrame(it->spriteFrame, it->delayUnits);
    back->setDelayPerUnit(a->getDelayPerUnit());
    back->setLoops(a->getLoops());
    back->setRestoreOriginalFrame(a->getRestoreOriginalFrame());
    return create(back);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first advance always sets one.
    current_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? RefPtr<SpriteFrame>(sprite->getSpriteFrame()) : nullptr;
}

void Animate::stop() {
    // Reads target_ before ActionInterval::stop() clears it.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && original_) sprite->setSpriteFrame(original_);
    original_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    // Rounds to the nearest microsecond: 0.7f is slightly below 0.7, so over 1,000,000 µs plain
    // truncation would give 699,999 and miss a frame starting at 700,000.
    advanceTo(Micros(double(t) * double(duration_) + 0.5));
}

void Animate::advanceTo(Micros elapsed) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || starts_.empty()) return;
    int index = int(animationFrameAt(starts_, loop_, animation_->getLoops(), elapsed));
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(animation_->getFrames()[size_t(index)].spriteFrame);
}

} // namespace tk
