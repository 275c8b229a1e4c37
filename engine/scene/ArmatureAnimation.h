#pragma once
#include "engine/scene/ArmatureData.h"
#include <functional>
#include <string>

namespace tk {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };
using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

// Plays an armature's movements on the game clock. loop: -1 as the description says, 0 once,
// 1 for ever. START is reported at the first step after play; COMPLETE (once) and LOOP_COMPLETE
// in the step that reaches the exact end of a run. A run that ends inside a frame hands the rest
// of the frame to the next loop.
class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}

    void play(const std::string& movement, int loop = -1);
    void play(const std::string& movement, int durationTo, int loop) { play(movement, loop); }
    void playWithIndex(int index, int loop = -1);
    void playWithIndex(int index, int durationTo, int loop) { playWithIndex(index, loop); }
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return movement_ && !complete_ && !paused_; }
    bool isComplete() const { return complete_; }
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const { return frame_; }
    size_t getMovementCount() const;
    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

    void update(Micros dt);

private:
    void emit(MovementEventType type);
    void showFrame(int index);

    Armature* owner_;
    const MovementData* movement_ = nullptr;
    bool loop_ = false, complete_ = false, paused_ = false, startPending_ = false;
    Micros elapsed_ = 0;
    int frame_ = 0;
    uint64_t generation_ = 0; // bumped by play/stop so a callback that replays is noticed
    MovementEventCallback callback_;
};

} // namespace tk
