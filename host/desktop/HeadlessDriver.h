#pragma once
#include "Driver.h"

// Simulated time: frame n happens at n * 1'000'000 / 60 µs exactly, so frame steps are 16666 or
// 16667 µs and never drift; the fake wall clock moves with them. A frame of a given length (a
// recorded one) counts as a frame too, and the fixed steps go on after it from where it ended.
class HeadlessDriver : public Driver {
public:
    using Driver::Driver;
    void runFrame() override;
    bool runFrameAfter(tk::Micros dt) override;
    tk::Micros nextFrameTime() const override { return time() + (frameTime(frame_ + 1) - frameTime(frame_)); }
    uint64_t frame() const { return frame_; }
    static tk::Micros frameTime(uint64_t n) { return static_cast<tk::Micros>(n * 1'000'000 / 60); }

private:
    uint64_t frame_ = 0;
};
