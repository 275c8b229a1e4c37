#pragma once
#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace tk {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);
    bool init(const Vec2& position);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

} // namespace tk
