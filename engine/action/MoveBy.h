#pragma once
#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace tk {

// Moves the target by a delta from where it stands when the action starts.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_;
};

} // namespace tk
