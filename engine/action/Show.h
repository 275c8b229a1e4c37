/*
 * An instant action that carries no settings, so init succeeds without storing anything and clones
 * are alike.
 */
#pragma once
#include "engine/action/Action.h"

namespace tk {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void update(float t) override;
};

} // namespace tk
