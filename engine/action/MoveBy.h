#pragma once
#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace tk {

// Moves the target by a delta from where it stands when the action starts. Moves running at
// the same time add up; alone, it lands exactly on start + delta.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    void placeAt(const Vec2& offset); // start + offset, plus whatever moved the target meanwhile
    Vec2 delta_, start_, previous_;
};

} // namespace tk
