/*
 * Interpolates between two fixed percentages and writes the result through the PercentageTarget
 * interface, which startWithTarget looks up on the node. The target's own percentage is never
 * read, so it jumps to from_ at t = 0.
 */
#include "engine/action/ProgressFromTo.h"
#include "engine/action/Easing.h"
#include "engine/action/PercentageTarget.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    return makeRef<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

RefPtr<Action> ProgressFromTo::clone() const {
    return withDuration(create(0, from_, to_), duration_);
}
RefPtr<Action> ProgressFromTo::reverse() const {
    return withDuration(create(0, to_, from_), duration_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the node does not implement the interface; update then skips its work while the
    // action still runs its time.
    bar_ = dynamic_cast<PercentageTarget*>(target);
    if (!bar_) logError("ProgressFromTo: the target has no percentage; nothing changes");
}

void ProgressFromTo::update(float t) {
    if (bar_ && target_) bar_->setPercentage(lerpExact(from_, to_, t));
}

} // namespace tk
