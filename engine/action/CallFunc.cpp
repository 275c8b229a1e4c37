#include "engine/action/CallFunc.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<CallFunc> CallFunc::create(std::function<void()> func) {
    return makeRef<CallFunc>(std::move(func));
}

bool CallFunc::init(std::function<void()> func) {
    if (!func) {
        logError("CallFunc::create: empty function");
        return false;
    }
    func_ = std::move(func);
    return true;
}

RefPtr<Action> CallFunc::clone() const {
    return create(func_);
}

void CallFunc::update(float) {
    // The call may remove this action or its target; the caller keeps both alive until it returns.
    func_();
}

} // namespace tk
