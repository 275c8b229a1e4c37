#pragma once
#include "engine/scene/Layer.h"

namespace tk {

class ScrollView;
class EventListenerTouchOneByOne;
class Touch;
class Event;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// An offset held inside [min, max] on each axis; when the content is smaller than the view (min > max)
// the min side wins, which keeps the content's top edge at the view's top edge.
Vec2 clampContainerOffset(Vec2 offset, Vec2 minOffset, Vec2 maxOffset);

// A window onto a larger container node. The content offset is the container's position in the view:
// (0, 0) shows the container's bottom-left corner at the view's bottom-left; the lowest offset
// (minContainerOffset) shows its top-right. A finger that goes down inside the view drags the container
// along the scrolling direction once it has moved a few points. Children of the container are clipped
// to the view. setContentSize sets the container's size (what can be scrolled over); the node's own
// content size is the view size. Without bouncing (the default) the offset never leaves its limits;
// with it a drag may pull past them and the container slides back on release.
class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    static constexpr float ANIMATION_SECONDS = 0.15f;
    // How far a finger moves before the touch is a drag rather than a tap.
    static constexpr float DRAG_THRESHOLD = 8;

    static RefPtr<ScrollView> create(); // 200 x 200
    static RefPtr<ScrollView> create(const Size& viewSize, RefPtr<Node> container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, RefPtr<Node> container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return size_; }
    void setContainer(RefPtr<Node> container);
    Node* getContainer() const { return container_; }
    void setContentSize(const Size& size) override; // the container's size
    Size getContainerSize() const;

    // Animated: over ANIMATION_SECONDS of game time, telling the delegate at every step.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isAnimating() const { return animating_; }

    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // The view's rectangle in world space.
    Rect getViewRect() const;

    void visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) override;
    void onEnter() override;
    void onExit() override;

    // Takes over a touch someone else claimed (a menu button inside the view that the finger dragged
    // off): the drag runs from where the touch began. False when the view cannot take it.
    bool adoptTouch(Touch* touch, Event* event);
    // The nearest scroll view holding a node, or null.
    static ScrollView* enclosing(const Node* node);

    // The touch handlers (public so tests and hosts can drive a view directly).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // After every change of the offset; the table view lays out its cells here.
    virtual void didScroll();
    void moveContainer(Vec2 offset);
    void stopAnimation();
    bool shownOnScreen() const;

    RefPtr<Node> container_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = false, touchEnabled_ = true;
    bool dragging_ = false, touchMoved_ = false;
    int touchId_ = -1;
    Vec2 touchStart_; // in the view's space
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    int64_t animElapsed_ = 0, animDuration_ = 0;
};

} // namespace tk
