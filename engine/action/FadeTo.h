#pragma once
#include "engine/action/Action.h"
#include <cstdint>

namespace tk {

// Changes the target's opacity to a value over the duration.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t end_ = 255, start_ = 255;
};

} // namespace tk
