#pragma once
#include "engine/action/Action.h"

namespace tk {

// Base of the eases: runs an inner action over the same duration with its time curved. The
// inner action gets its exact end at the end, whatever the curve gives in floats.
class ActionEase : public ActionInterval {
public:
    bool init(RefPtr<ActionInterval> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

} // namespace tk
