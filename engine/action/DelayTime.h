#pragma once
#include "engine/action/Action.h"

namespace tk {

// Does nothing for its duration; the spacer of sequences.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    RefPtr<Action> clone() const override { return withDuration(create(0), duration_); }
    RefPtr<Action> reverse() const override { return withDuration(create(0), duration_); }
};

} // namespace tk
