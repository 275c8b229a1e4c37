#pragma once
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrame.h"
#include <vector>

namespace tk {

// A sequence of sprite frames, each shown for delayUnits × delayPerUnit seconds, played `loops`
// times; Animate runs it on a sprite.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };
    static RefPtr<Animation> create() { return makeRef<Animation>(); }
    // Null frames (names that did not resolve) are left out.
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(RefPtr<SpriteFrame> frame, float delayUnits = 1);
    // From the frame cache; a missing name is logged and skipped.
    void addSpriteFrameWithName(const std::string& frameName);
    // A whole image as one frame; a missing file is logged and skipped.
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<Frame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }

    // Start of each frame within one loop, and one loop's length, in integer µs.
    std::vector<Micros> frameStartsMicros() const;
    Micros loopMicros() const;
    RefPtr<Animation> clone() const;

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Index of the frame shown `elapsed` µs into an animation of `loops` loops whose frames start at
// `starts` (ascending, first 0) within a loop of `loopLength` µs; the last frame from the end on.
size_t animationFrameAt(const std::vector<Micros>& starts, Micros loopLength, unsigned loops, Micros elapsed);

} // namespace tk
