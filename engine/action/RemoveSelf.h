#pragma once
#include "engine/action/Action.h"

namespace tk {

// Removes the target from its parent, by default with cleanup (its actions and steps stop).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    bool init(bool cleanup);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

} // namespace tk
