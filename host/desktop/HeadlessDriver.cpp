#include "HeadlessDriver.h"

void HeadlessDriver::runFrame() {
    if (ended()) return;
    ++frame_;
    stepFrame(frameTime(frame_));
}
