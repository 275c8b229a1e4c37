#pragma once
#include "engine/action/Action.h"
#include <memory>
#include <unordered_map>
#include <vector>

namespace tk {

// Runs every node's actions each frame; safe against actions added or removed while stepping.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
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
    void update(Micros dt);

private:
    struct Element;
    std::unordered_map<const Node*, std::unique_ptr<Element>> targets_;
    std::vector<const Node*> order_;
    Element* current_ = nullptr;
    bool currentRemoved_ = false;
};

} // namespace tk
