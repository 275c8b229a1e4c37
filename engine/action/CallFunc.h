/*
 * Declares an instant action that stores a function and runs it from update(), which the first
 * step() reaches.
 */
#pragma once
#include "engine/action/Action.h"
#include <functional>

namespace tk {

// Calls a function once, when reached.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> func);
    bool init(std::function<void()> func);
    RefPtr<Action> clone() const override;
    // A call has no inverse, so it is copied.
    RefPtr<Action> reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void()> func_;
};

} // namespace tk
