#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include <functional>
#include <vector>

namespace tk {

class Node;

// One finger. Locations are design coordinates (origin bottom-left, y up).
class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setTouchInfo(int id, Vec2 location);
    void setStart(Vec2 start) { start_ = previous_ = location_ = start; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// The dispatcher hands ESCAPE and BACKSPACE to listeners as BACK (once, not twice), so screens
// only listen for BACK whatever key the host reports.
enum class KeyCode { BACK, ESCAPE, BACKSPACE, OTHER };

class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true, registered_ = false, removed_ = false, paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t seq_ = 0;
};

// Touches one at a time: onTouchBegan's answer claims the touch; claimed touches get moved,
// ended and cancelled. With swallowing, a claimed touch reaches no later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return RefPtr(new EventListenerTouchOneByOne()); }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

// A swallowing listener that hands the four phases to the handler's methods of the same names
// (widgets that own their touches: menus, scroll views).
template <class Handler> RefPtr<EventListenerTouchOneByOne> makeSwallowingTouchListener(Handler* h) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [h](Touch* t, Event* e) { return h->onTouchBegan(t, e); };
    l->onTouchMoved = [h](Touch* t, Event* e) { h->onTouchMoved(t, e); };
    l->onTouchEnded = [h](Touch* t, Event* e) { h->onTouchEnded(t, e); };
    l->onTouchCancelled = [h](Touch* t, Event* e) { h->onTouchCancelled(t, e); };
    return l;
}

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() { return RefPtr(new EventListenerKeyboard()); }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys. Order: fixed priority < 0 (lower first), then scene-graph listeners
// (topmost drawn node first), then fixed priority >= 0. Listeners bound to a node take part only
// while the node is running and not paused, and go away when the node is cleaned up.
// Adding or removing listeners during dispatch is safe: a removed listener gets nothing more, an
// added one takes part from the next event on. Listeners of the same node (or the same fixed
// priority) run in the order they were added.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, int id, Vec2 designLocation);
    void dispatchKey(KeyCode key, bool pressed);
    size_t listenerCount() const;

private:
    struct Impl;
    Impl* impl_;
    bool enabled_ = true;
};

} // namespace tk
