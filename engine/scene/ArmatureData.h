#pragma once
#include "engine/core/Scheduler.h"
#include <string>
#include <vector>

namespace tk {

// One movement of an armature: sprite frames shown one after another, each for frameDuration.
struct MovementData {
    std::string name;
    std::vector<std::string> frames; // sprite-frame names
    Micros frameDuration = 0;
    bool loop = false;
    Micros duration() const {
        Micros n = static_cast<Micros>(frames.size());
        return frameDuration > 0 && n > kMaxMicros / frameDuration ? kMaxMicros : frameDuration * n;
    }
};

// An armature as its description gives it: named movements in file order.
struct ArmatureData {
    std::string name;
    std::vector<MovementData> movements;
    const MovementData* find(const std::string& movement) const {
        for (const auto& m : movements) {
            if (m.name == movement) return &m;
        }
        return nullptr;
    }
};

} // namespace tk
