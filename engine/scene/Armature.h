#pragma once
#include "engine/scene/ArmatureAnimation.h"
#include "engine/scene/Sprite.h"
#include <memory>
#include <string>

namespace tk {

// A frame animation built from a registered armature; it shows the current frame of its
// animation through a Sprite child at its centre, and steps with the game clock while running.
// An unknown name is logged and gives an armature that shows nothing.
class Armature : public Node {
public:
    static RefPtr<Armature> create(const std::string& name);
    Armature();
    ~Armature() override;
    bool initWithName(const std::string& name);

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // A copy taken at creation: later registrations cannot pull it from under a running animation.
    const ArmatureData& getArmatureData() const { return data_; }
    const std::string& getArmatureName() const { return armatureName_; }
    Sprite* getDisplay() const { return display_; }

    void onEnter() override;
    void update(float dt) override;

private:
    friend class ArmatureAnimation;
    void showFrame(const std::string& frameName);

    std::string armatureName_;
    ArmatureData data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    RefPtr<Sprite> display_;
    std::string shown_;
};

} // namespace tk
