/*
 * Routes touches and keys to registered listeners. Each event works on a sorted snapshot of the
 * listeners, with priorities resolved against the running scene's draw order at that moment, and
 * checks each listener's state again just before calling it, so callbacks may change
 * registrations. A touch is offered to listeners when it begins; later phases go only to those
 * that claimed its id. The listener objects themselves carry their node, pause flag and claims, so
 * one listener can be registered only once at a time.
 */
#include "engine/core/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tk {

// The old location becomes the previous one, so getDelta() is the step since the last event. On a
// new touch that would be measured from (0, 0), which is why Began calls setStart right after.
void Touch::setTouchInfo(int id, Vec2 location) {
    id_ = id;
    previous_ = location_;
    location_ = location;
}

// perNode mirrors the node_ fields of the listeners: add and detach must keep the two in step. It
// lets calls for a node without listeners skip the scan of the whole list.
struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners; // in the order they were added
    std::unordered_map<const Node*, int> perNode; // how many listeners each node has
    std::map<int, RefPtr<Touch>> touches;
    uint64_t nextSeq = 0;

    // node_ must be set before this call, as it is counted here. Each registration gets a fresh
    // number, so a listener that is removed and added again runs after its equals.
    void add(RefPtr<EventListener> l) {
        l->registered_ = true;
        l->removed_ = false;
        l->paused_ = false;
        l->seq_ = ++nextSeq;
        if (l->node_) ++perNode[l->node_];
        listeners.push_back(std::move(l));
    }

    // Resets the listener's own state only; the caller takes it out of the list. Claims are
    // dropped so that a later registration doesn't receive the rest of an old touch, and node_ is
    // cleared last because the count needs it.
    void detach(EventListener* l) {
        l->registered_ = false;
        l->removed_ = true;
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) t->claimed_.clear();
        if (l->node_) {
            auto it = perNode.find(l->node_);
            if (it != perNode.end() && --it->second == 0) perNode.erase(it);
        }
        l->node_ = nullptr;
    }

    bool active(const EventListener* l) const {
        // Asked just before each delivery, so a listener removed, disabled or paused by an earlier
        // callback of the same event is skipped although the snapshot still holds it.
        if (l->removed_ || !l->enabled_ || l->paused_) return false;
        return !l->node_ || l->node_->isRunning();
    }

    // Listeners in delivery order: fixed < 0, scene graph (topmost drawn first), fixed >= 0.
    std::vector<RefPtr<EventListener>> ordered() const {
        std::unordered_map<const Node*, size_t> drawIndex;
        if (!perNode.empty())
            if (Scene* scene = Director::getInstance()->getRunningScene()) {
                size_t next = 0;
                walk(scene, drawIndex, next);
            }
        using Key = std::tuple<int, long long, uint64_t>; // group, rank within it, arrival
        std::vector<std::pair<Key, EventListener*>> keyed;
        keyed.reserve(listeners.size());
        for (auto& l : listeners) {
            if (l->node_) {
                auto it = drawIndex.find(l->node_);
                // Topmost drawn first; nodes outside the running scene after every drawn one.
                long long rank = it == drawIndex.end() ? 1 : -static_cast<long long>(it->second);
                // Later drawn means a smaller rank: draw indices 0 and 5 give ranks 0 and -5, so
                // index 5 is served first. A node that isn't drawn gets 1, behind them all.
                keyed.push_back({Key(1, rank, l->seq_), l.get()});
            } else {
                keyed.push_back({Key(l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->seq_), l.get()});
            }
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // These references keep a listener alive until the dispatch ends, even if a callback
        // removes it and drops the last other reference.
        std::vector<RefPtr<EventListener>> out;
        out.reserve(keyed.size());
        for (auto& k : keyed) out.emplace_back(k.second);
        return out;
    }

    // Numbers nodes in the order visit draws them: negative z children, the node, then the rest.
    void walk(Node* n, std::unordered_map<const Node*, size_t>& index, size_t& next) const {
        // The split below stops at the first child with z >= 0, so the children must be in z order
        // first.
        n->sortAllChildren();
        const auto& kids = n->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i].get(), index, next);
        // Every node takes a number, but only nodes with listeners are stored. A parent with
        // children at z -1 and z 0 gives 0 to the first child, 1 to itself and 2 to the second
        // child.
        if (perNode.count(n)) index[n] = next;
        ++next;
        for (; i < kids.size(); ++i) walk(kids[i].get(), index, next);
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // A listener may outlive the dispatcher through other references; detaching leaves it
    // unregistered and without a node pointer.
    for (auto& l : impl_->listeners) impl_->detach(l.get());
    delete impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node) {
    if (!listener || !node) {
        logError("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    impl_->add(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int fixedPriority) {
    if (!listener) {
        logError("EventDispatcher: null listener");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    impl_->add(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    auto& ls = impl_->listeners;
    auto it = std::find_if(ls.begin(), ls.end(),
                           [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == ls.end()) return;
    // The list may hold the last reference, so this one keeps the listener alive until the list is
    // whole again.
    RefPtr<EventListener> keep = *it;
    impl_->detach(listener);
    ls.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (impl_->perNode.count(node)) {
        auto& ls = impl_->listeners;
        // Detaching waits until after the erase because it clears node_, which the predicate
        // compares. The references held here also delay the destruction of listeners and their
        // captures until the list is consistent.
        std::vector<RefPtr<EventListener>> gone;
        std::erase_if(ls, [&](const RefPtr<EventListener>& l) {
            if (l->node_ != node) return false;
            gone.push_back(l);
            return true;
        });
        for (auto& l : gone) impl_->detach(l.get());
    }
    if (recursive)
        for (auto& c : node->getChildren()) removeEventListenersForTarget(c.get(), true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> gone = std::move(impl_->listeners);
    impl_->listeners.clear();
    for (auto& l : gone) impl_->detach(l.get());
    impl_->perNode.clear();
    // Fingers still down are forgotten: their later moves and ends find no entry and are ignored.
    impl_->touches.clear();
}

// The flag sits on each listener, not on the node, so a listener added after this call starts
// unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (impl_->perNode.count(node))
        for (auto& l : impl_->listeners)
            if (l->node_ == node) l->paused_ = true;
    if (recursive)
        for (auto& c : node->getChildren()) pauseEventListenersForTarget(c.get(), true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (impl_->perNode.count(node))
        for (auto& l : impl_->listeners)
            if (l->node_ == node) l->paused_ = false;
    if (recursive)
        for (auto& c : node->getChildren()) resumeEventListenersForTarget(c.get(), true);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 designLocation) {
    if (!enabled_) return;
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        auto stale = impl_->touches.find(id);
        if (stale != impl_->touches.end()) {
            // The host lost an end; the old claimers hear a cancel rather than two touches mixing.
            Vec2 last = stale->second->getLocation();
            // The nested call erases the map entry, so the stale iterator must not be used after
            // it; the location was copied for that reason.
            dispatchTouch(TouchPhase::Cancelled, id, last);
        }
        touch = RefPtr<Touch>(new Touch());
        touch->setTouchInfo(id, designLocation);
        touch->setStart(designLocation);
        impl_->touches[id] = touch;
    } else {
        auto it = impl_->touches.find(id);
        if (it == impl_->touches.end()) return; // never began (or dropped by a reset)
        touch = it->second;
        touch->setTouchInfo(id, designLocation);
        // An ended or cancelled touch leaves the map before delivery, so a callback may begin a
        // new touch with the same id. The local reference keeps the old one alive for the
        // callbacks.
        if (phase != TouchPhase::Moved) impl_->touches.erase(it);
    }

    Event event;
    for (auto& base : impl_->ordered()) {
        auto* l = dynamic_cast<EventListenerTouchOneByOne*>(base.get());
        if (!l) continue;
        if (phase == TouchPhase::Began) {
            if (!impl_->active(l) || !l->onTouchBegan) continue;
            bool claimed = l->onTouchBegan(touch.get(), &event);
            // A listener that removed itself inside its own callback gets no claim, as detach has
            // already cleared its list.
            if (claimed && !l->removed_) l->claimed_.push_back(id);
            // Without swallowing, the touch goes on to later listeners, and several can claim it.
            if (event.isStopped() || (claimed && l->swallow_)) break;
            continue;
        }
        auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (claim == l->claimed_.end()) continue;
        // The claim goes before the activity check: a listener paused in mid-touch misses the end,
        // but keeps no claim that would match a later touch with the same id.
        if (phase != TouchPhase::Moved) l->claimed_.erase(claim);
        if (!impl_->active(l)) continue;
        switch (phase) {
        case TouchPhase::Moved:
            if (l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
            break;
        case TouchPhase::Ended:
            if (l->onTouchEnded) l->onTouchEnded(touch.get(), &event);
            break;
        case TouchPhase::Cancelled:
            if (l->onTouchCancelled) l->onTouchCancelled(touch.get(), &event);
            break;
        case TouchPhase::Began:
            break;
        }
        if (event.isStopped() || l->swallow_) break;
    }
}

// Keys have no claims: active keyboard listeners receive the key in order until one stops the
// event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    if (key == KeyCode::ESCAPE || key == KeyCode::BACKSPACE) key = KeyCode::BACK;
    Event event;
    for (auto& base : impl_->ordered()) {
        auto* l = dynamic_cast<EventListenerKeyboard*>(base.get());
        if (!l || !impl_->active(l)) continue;
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

size_t EventDispatcher::listenerCount() const {
    // Counts disabled and paused listeners too.
    return impl_->listeners.size();
}

} // namespace tk
