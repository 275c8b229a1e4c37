/*
 * Steps a movement through its frames by adding up elapsed time, and reports progress to a
 * callback. play resets the state and shows the first frame at once; update then adds time, fires
 * events and turns elapsed_ into a frame index. A callback may itself call play or stop, so both
 * bump generation_, and update gives up its step when that number has changed across a START or
 * LOOP_COMPLETE event.
 */
#include "engine/scene/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/Armature.h"

namespace tk {

void ArmatureAnimation::play(const std::string& movement, int loop) {
    const MovementData* m = owner_->getArmatureData().find(movement);
    if (!m) {
        logError("Armature '" + owner_->getArmatureName() + "': no movement named '" + movement + "'");
        return;
    }
    ++generation_;
    movement_ = m;
    loop_ = loop < 0 ? m->loop : loop > 0;
    complete_ = false;
    paused_ = false;
    startPending_ = true;
    elapsed_ = 0;
    showFrame(0);
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    const auto& movements = owner_->getArmatureData().movements;
    if (index < 0 || static_cast<size_t>(index) >= movements.size()) {
        logError("Armature '" + owner_->getArmatureName() + "': no movement with index " +
                 std::to_string(index));
        return;
    }
    play(movements[static_cast<size_t>(index)].name, loop);
}

void ArmatureAnimation::stop() {
    ++generation_;
    startPending_ = false;
    // Marking the run complete makes later updates return early; the last frame stays shown and no
    // COMPLETE is reported.
    if (movement_) complete_ = true;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return movement_ ? movement_->name : none;
}

size_t ArmatureAnimation::getMovementCount() const {
    return owner_->getArmatureData().movements.size();
}

void ArmatureAnimation::emit(MovementEventType type) {
    if (!callback_) return;
    // Copies: the callback may play another movement or replace itself.
    MovementEventCallback cb = callback_;
    std::string id = movement_->name;
    cb(owner_, type, id);
}

void ArmatureAnimation::showFrame(int index) {
    frame_ = index;
    // The index must lie inside frames; the description loader keeps out movements without any.
    owner_->showFrame(movement_->frames[static_cast<size_t>(index)]);
}

void ArmatureAnimation::update(Micros dt) {
    if (!movement_ || paused_) return;
    const uint64_t gen = generation_;
    if (startPending_) {
        startPending_ = false;
        emit(MovementEventType::START);
        if (gen != generation_) return;
    }
    if (complete_ || dt <= 0) return;
    const Micros total = movement_->duration();
    elapsed_ += dt;
    // With total 300000 and a frameDuration of 100000, an elapsed_ of 700000 reports two loops,
    // keeps 100000 and shows frame 1.
    while (elapsed_ >= total) {
        if (!loop_) {
            elapsed_ = total;
            // State is settled before the event, so a play inside the callback is not overwritten.
            complete_ = true;
            showFrame(static_cast<int>(movement_->frames.size()) - 1);
            emit(MovementEventType::COMPLETE);
            return;
        }
        elapsed_ -= total;
        emit(MovementEventType::LOOP_COMPLETE);
        if (gen != generation_) return;
    }
    showFrame(static_cast<int>(elapsed_ / movement_->frameDuration));
}

} // namespace tk
