#pragma once
#include "engine/action/Action.h"
#include "engine/action/Animation.h"

namespace tk {

class Sprite;

// Shows an animation's frames on a sprite over loops × loop length. With restoreOriginalFrame
// the sprite gets back the frame it had when the action started once it stops.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    bool init(RefPtr<Animation> animation);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // the frames backwards
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(Micros elapsed) override;
    Animation* getAnimation() const { return animation_; }
    int getCurrentFrameIndex() const { return current_; }

private:
    RefPtr<Animation> animation_;
    std::vector<Micros> starts_;
    Micros loop_ = 0;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

} // namespace tk
