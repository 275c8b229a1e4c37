#pragma once
#include "engine/action/Action.h"
#include <concepts>
#include <vector>

namespace tk {

// Runs actions together; it lasts as long as the longest, and each child ends at its own time.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... Ts>
    requires(sizeof...(Ts) > 0 && (std::convertible_to<Ts, RefPtr<FiniteTimeAction>> &&
                                   ...)) static RefPtr<Spawn> create(Ts&&... actions) {
        return create(
            std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(std::forward<Ts>(actions))...});
    }
    bool init(std::vector<RefPtr<FiniteTimeAction>> actions);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override; // null when a child has no reverse
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(Micros elapsed) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

} // namespace tk
