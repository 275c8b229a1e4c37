/*
 * An instant action without settings, so init has nothing to store and just reports success.
 */
#pragma once
#include "engine/action/Action.h"

namespace tk {

// Hides the target.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void update(float t) override;
};

} // namespace tk
