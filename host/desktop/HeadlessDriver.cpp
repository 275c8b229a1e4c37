/*
 * Moves simulated time forward one frame per call, by the exact 60 Hz step or a given length.
 */
#include "HeadlessDriver.h"

void HeadlessDriver::runFrame() {
    if (ended()) return;
    ++frame_;
    stepFrame(time() + (frameTime(frame_) - frameTime(frame_ - 1)), true);
}

bool HeadlessDriver::runFrameAfter(tk::Micros dt) {
    if (ended()) return true;
    ++frame_;
    stepFrame(time() + dt, false);
    return true;
}
