#pragma once
#include "engine/action/Action.h"
#include <memory>
#include <unordered_map>
#include <vector>

namespace tk {

// Runs every node's actions each frame; safe against actions added or removed while stepping,
// and against a target being removed by its own action. A target is retained while it has
// actions so that it cannot be freed mid-step. Actions added during update() first run in the
// next update: their clock starts when they are added.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void update(Micros dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeFrom(Element& e, size_t index);
    void retire(Element& e);
    void compact();

    // Targets in the order they first got an action, so stepping order is deterministic.
    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    Element* current_ = nullptr; // the target being stepped
    bool updating_ = false;
    size_t retired_ = 0;
};

} // namespace tk
