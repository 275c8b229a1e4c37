/*
 * Ticks the power in GameData at once, then every second through a scheduled callback.
 */
#include "data/CalculateTimes.h"

#include "data/GameData.h"

void CalculateTimes::calculate() {
    updateTimes(0);
    schedule([this](float dt) { updateTimes(dt); }, 1.0f, "updateTimes");
}

void CalculateTimes::updateTimes(float) {
    GameData::getInstance()->tickPower();
}
