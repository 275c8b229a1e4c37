/*
 * Interpolates from the percentage read at the start to to_. startWithTarget finds the
 * PercentageTarget interface on the node, and update writes through it.
 */
#include "engine/action/ProgressTo.h"
#include "engine/action/Easing.h"
#include "engine/action/PercentageTarget.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<ProgressTo> ProgressTo::create(float duration, float percentage) {
    return makeRef<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

RefPtr<Action> ProgressTo::clone() const {
    return withDuration(create(0, to_), duration_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<PercentageTarget*>(target);
    if (!bar_) {
        logError("ProgressTo: the target has no percentage; nothing changes");
        return;
    }
    from_ = bar_->getPercentage();
}

void ProgressTo::update(float t) {
    // bar_ points into the target node, so it is used only while target_ is set as well. A target
    // without the interface leaves bar_ null.
    if (bar_ && target_) bar_->setPercentage(lerpExact(from_, to_, t));
}

} // namespace tk
