#pragma once
#include <functional>

class GameScene;

// What a test puts in place of the shift's own lessons and of the screen its telephone opens; a
// shift is given them when it is created. An empty member keeps the game's own: the tutorial
// overlay for a step, the phone order screen.
struct ShiftHooks {
    // Shows a lesson step and answers whether it did.
    std::function<bool(GameScene&, int step)> tutorialStep;
    std::function<void()> openPhone;
};
