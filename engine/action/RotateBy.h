#pragma once
#include "engine/action/Action.h"

namespace tk {

// Turns the target by an angle (degrees, clockwise) from where it stands at the start.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

} // namespace tk
