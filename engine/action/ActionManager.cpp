/*
 * Steps the actions of every node once per update(), with one Element per node. elements_ owns the
 * elements and fixes the stepping order, while index_ finds a node's live element quickly. An
 * element whose last action goes is retired: it leaves index_ at once but keeps its slot in
 * elements_ until compact(). During update() nothing is erased from elements_, and the element in
 * current_ gets its slots nulled instead of erased, so callbacks from actions cannot shift the
 * indexes the loops use.
 */
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include <algorithm>

namespace tk {

struct ActionManager::Element {
    RefPtr<Node> target; // keeps the node alive while it has actions
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool retired = false;
    bool fresh = false; // created during the current update: not stepped until the next
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Releasing targets can run node destructors that call back into us: empty the members first.
    auto elements = std::move(elements_);
    elements_.clear();
    index_.clear();
    current_ = nullptr;
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: null action or target ignored");
        return;
    }
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = RefPtr<Node>(target);
        // The paused argument counts only for a node without a live element; otherwise the
        // existing pause state stays.
        e->paused = paused;
        e->fresh = updating_;
        elements_.push_back(std::move(owned));
        index_.emplace(target, e);
        // Compacts once more than half the slots are retired: 3 of 5 does it (6 > 5), 2 of 5 does
        // not. During update() it would shift the elements being walked, so update() compacts at
        // its end.
        if (!updating_ && retired_ * 2 > elements_.size()) compact();
    } else if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        logError("ActionManager::addAction: action is already running on this target");
        return;
    }
    // Taken before the move empties action; the reference in the list then keeps the object alive.
    Action* a = action.get();
    e->actions.push_back(std::move(action));
    a->startWithTarget(target);
}

void ActionManager::removeFrom(Element& e, size_t index) {
    // The target being stepped keeps its slots in place (nulled) so the step loop stays valid.
    RefPtr<Action> gone = std::move(e.actions[index]);
    if (&e == current_) {
        e.actions[index] = nullptr;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
        if (e.actions.empty()) retire(e);
    }
}

void ActionManager::retire(Element& e) {
    if (e.retired) return;
    // Take everything out before releasing: a released node may be destroyed and call back here.
    auto actions = std::move(e.actions);
    RefPtr<Node> target = std::move(e.target);
    e.actions.clear();
    e.retired = true;
    // The local target still holds the node here, so the key is valid. With the entry gone, a new
    // action for the same node gets a new element at the end of the order.
    index_.erase(target.get());
    ++retired_;
}

void ActionManager::compact() {
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->retired; });
    retired_ = 0;
}

void ActionManager::removeAllActions() {
    // Walks by index because releasing a node may call back and grow elements_, which would
    // invalidate iterators.
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = *elements_[i];
        if (e.retired) continue;
        if (&e == current_) {
            for (auto& a : e.actions) a = nullptr;
        } else {
            retire(e);
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    if (e == current_) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            RefPtr<Action> gone = std::move(e->actions[i]);
            e->actions[i] = nullptr;
        }
    } else {
        retire(*e);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Looks up by the original target, since stop() clears target_ but leaves this one.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action) {
            removeFrom(*e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // Untagged actions carry INVALID_TAG, so searching for it would match them all.
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeFrom(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size();) {
        bool match = e->actions[i] && e->actions[i]->getTag() == tag;
        if (!match) {
            ++i;
            continue;
        }
        // Decides how to move on after a removal. With tags 7, 7, 3 on a target not being stepped,
        // erasing slot 0 moves the second 7 into it, so i stays; on the current target the slot is
        // only nulled, so i advances.
        bool inPlace = e == current_;
        bool last = e->actions.size() == 1;
        removeFrom(*e, i);
        if (inPlace)
            ++i;
        else if (last)
            return; // the element retired with its last action
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Slots nulled during stepping are still in the vector and must not be counted.
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    // Paused targets are counted too; retired elements have already left index_.
    for (auto& [node, e] : index_) n += getNumberOfRunningActionsInTarget(node);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // A node without actions has no element, so the pause is not remembered for actions added
    // later.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(Micros dt) {
    if (updating_) return; // a nested update from inside an action would step everything twice
    updating_ = true;
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        // The element lives on the heap, so this reference survives a reallocation of elements_
        // when an action adds a new target.
        Element& e = *elements_[i];
        if (e.retired || e.paused || e.fresh) continue;
        RefPtr<Node> keepAlive = e.target;
        current_ = &e;
        const size_t n = e.actions.size(); // actions added while stepping wait for the next frame
        // Checking paused on each pass lets an action that pauses its own target hold back the
        // remaining ones in this same frame.
        for (size_t j = 0; j < n && !e.paused; ++j) {
            RefPtr<Action> a = e.actions[j];
            if (!a) continue;
            a->step(dt);
            // An action that step() removed fails the first test and gets no stop(). The slot is
            // nulled before stop(), so a callback from there no longer finds the action.
            if (e.actions[j] == a && a->isDone()) {
                e.actions[j] = nullptr;
                a->stop();
            }
        }
        current_ = nullptr;
        // Closing the gaps has to wait for the end of the loop, because j and n refer to the old
        // positions.
        std::erase(e.actions, nullptr);
        if (e.actions.empty()) retire(e);
    }
    for (auto& e : elements_) e->fresh = false;
    updating_ = false;
    if (retired_ > 0) compact();
}

} // namespace tk
