#pragma once
#include "data/NdModel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"

// The reveal of a drawn capsule over the machine: the capsule opens on its picture, name and badge.
// A first draw enters the collection ("AQQ_<id>" saved, the "new!" badge, achievement 17); a
// duplicate changes nothing. A tap anywhere returns to the machine.
class ShowGashapo : public PopupLayer {
public:
    static constexpr float kHaloStep = 1.5f; // degrees a frame
    static constexpr int kNewZ = 110;
    static constexpr const char* kNewArmatureFile = "skeleton/New donghua_1007";

    static tk::RefPtr<ShowGashapo> create(const NdModel& capsule) {
        return tk::makeRef<ShowGashapo>(capsule);
    }

    using PopupLayer::init;
    bool init(const NdModel& capsule);
    void initSkin(NdModel capsule);
    void update(float dt) override;
    // The full-screen button.
    void menuCallback(tk::Ref* sender);

    const NdModel& capsule() const { return capsule_; }
    bool isNew() const { return new_; }
    tk::Sprite* halo() const { return halo_; }

private:
    void collect();

    NdModel capsule_;
    tk::Sprite* halo_ = nullptr;
    bool new_ = false, closing_ = false;
};
