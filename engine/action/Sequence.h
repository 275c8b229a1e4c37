#pragma once
#include "engine/action/Action.h"
#include <concepts>
#include <vector>

namespace tk {

// Runs actions one after another. Time is split in exact µs: when one child ends inside a frame,
// the rest of that frame goes to the next child, so chains of short actions do not drift.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... Ts>
    requires(sizeof...(Ts) > 0 && (std::convertible_to<Ts, RefPtr<FiniteTimeAction>> &&
                                   ...)) static RefPtr<Sequence> create(Ts&&... actions) {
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
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<Micros> starts_; // start of each child in the sequence's time
    size_t current_ = 0;         // first child not finished yet
    bool currentStarted_ = false;
};

} // namespace tk
