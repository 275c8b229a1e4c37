#pragma once
#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace tk {

// Moves the target to a position; it stands exactly there at the end.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 end_, start_;
};

} // namespace tk
