/*
 * Hands the action's current target to a stored function when the action is reached.
 */
#include "engine/action/CallFuncN.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> func) {
    return makeRef<CallFuncN>(std::move(func));
}

bool CallFuncN::init(std::function<void(Node*)> func) {
    // Refused here because update() calls func_ unchecked, and calling an empty std::function
    // throws.
    if (!func) {
        logError("CallFuncN::create: empty function");
        return false;
    }
    func_ = std::move(func);
    return true;
}

RefPtr<Action> CallFuncN::clone() const {
    return create(func_);
}

void CallFuncN::update(float) {
    func_(target_);
}

} // namespace tk
