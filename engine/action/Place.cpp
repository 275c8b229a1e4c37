/*
 * Writes a stored position to the target in one update; the progress value is ignored, so
 * repeating it changes nothing more.
 */
#include "engine/action/Place.h"
#include "engine/scene/Node.h"

namespace tk {

RefPtr<Place> Place::create(const Vec2& position) {
    return makeRef<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

RefPtr<Action> Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

} // namespace tk
