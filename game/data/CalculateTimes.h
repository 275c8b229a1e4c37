#pragma once
#include "engine/scene/Node.h"

// The power clock: an invisible node in the title, map and shift scenes that ticks GameData's power
// once per second while its scene runs.
class CalculateTimes : public tk::Node {
public:
    static tk::RefPtr<CalculateTimes> create() { return tk::makeRef<CalculateTimes>(); }
    // One tick now, then one every second.
    void calculate();
    void updateTimes(float dt);
};
