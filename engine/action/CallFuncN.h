#pragma once
#include "engine/action/Action.h"
#include <functional>

namespace tk {

// Calls a function with the action's target once, when reached.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> func);
    bool init(std::function<void(Node*)> func);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void(Node*)> func_;
};

} // namespace tk
