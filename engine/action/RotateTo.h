#pragma once
#include "engine/action/Action.h"

namespace tk {

// Turns the target to an angle (degrees, clockwise) the short way round; it ends exactly at it.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

// The turn from `from` to `to` in degrees, taken the short way: in [-180, 180].
float shortestTurn(float from, float to);

} // namespace tk
