/*
 * Plays a frame animation by swapping sprite frames on a single child sprite. Creation looks the
 * armature up by name, copies its data and shows the first frame of the first movement. From then
 * on update hands the elapsed time to the animation object, which as a friend may call showFrame.
 */
#include "engine/scene/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ArmatureDataManager.h"

namespace tk {

RefPtr<Armature> Armature::create(const std::string& name) {
    RefPtr<Armature> a(new Armature());
    if (!a->init() || !a->initWithName(name)) return nullptr;
    return a;
}

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(this)) {}
Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
    armatureName_ = name;
    setAnchorPoint({0.5f, 0.5f});
    display_ = Sprite::create();
    if (!display_) return false;
    display_->setAnchorPoint({0.5f, 0.5f});
    addChild(display_);
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        logAssetError("armature " + name, "not registered");
        return true; // shows nothing, like a sprite with a missing image
    }
    // The registered data needs at least one movement holding at least one frame, as front()
    // requires a non-empty container.
    data_ = *data;
    // Sized by the first frame; the frames of one armature share their canvas size.
    const std::string& first = data_.movements.front().frames.front();
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(first)) {
        setContentSize(f->getOriginalSize());
    }
    // Comes after setContentSize because showFrame centres the sprite from size_.
    showFrame(first);
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    RefPtr<Node> self(this); // a completion callback may remove this armature
    animation_->update(secondsToMicros(dt));
}

void Armature::showFrame(const std::string& frameName) {
    if (frameName == shown_) return;
    // Stored before the lookup, so a missing frame repeated on successive calls is logged once and
    // stays hidden until another name arrives.
    shown_ = frameName;
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        logAssetError(frameName, "sprite frame of armature '" + armatureName_ + "' not found");
        display_->setVisible(false);
        return;
    }
    display_->setSpriteFrame(RefPtr<SpriteFrame>(f));
    display_->setVisible(true);
    // With the 0.5 anchor, a 200 by 100 canvas centres the sprite at (100, 50).
    display_->setPosition(size_.width / 2, size_.height / 2);
}

} // namespace tk
