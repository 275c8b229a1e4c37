/*
 * Moves a container node behind a clipped window, driven by touches, direct calls or a scheduled
 * animation. Each of these ends in moveContainer, which sets the container's position and then
 * calls didScroll. A new touch or a new offset first stops a running animation, so two sources
 * never compete. One touch is followed at a time, with touchId_ at -1 while there is none.
 */
#include "engine/scene/ScrollView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include <algorithm>

namespace tk {

namespace {
const char* const kAnimationKey = "ScrollView.animation";
}

// With a view of 200 and content of 500 the limits are -300 and 0, so 50 becomes 0. With content
// of 100 they are 100 and 0, and 0 becomes 100 because the minimum is applied last. std::clamp
// would not do, as it requires the low bound not to exceed the high one.
Vec2 clampContainerOffset(Vec2 offset, Vec2 minOffset, Vec2 maxOffset) {
    return Vec2(std::max(std::min(offset.x, maxOffset.x), minOffset.x),
                std::max(std::min(offset.y, maxOffset.y), minOffset.y));
}

RefPtr<ScrollView> ScrollView::create() {
    return create(Size(200, 200));
}

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, RefPtr<Node> container) {
    RefPtr<ScrollView> v(new ScrollView());
    if (!v->initWithViewSize(viewSize, std::move(container))) return nullptr;
    return v;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200));
}

bool ScrollView::initWithViewSize(const Size& viewSize, RefPtr<Node> container) {
    if (!Layer::init()) return false;
    // The view size has to be set before the container, because setContainer places it using
    // limits computed from that size.
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(std::move(container));
    return true;
}

// Calls the Node version by name, since this class's setContentSize resizes the container once
// there is one.
void ScrollView::setViewSize(const Size& size) {
    Node::setContentSize(size);
}

void ScrollView::setContainer(RefPtr<Node> container) {
    // Null and the current container are ignored, so a container can be replaced but not taken
    // away.
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = std::move(container);
    // With the anchor at the bottom-left corner and respected, the container's position is that
    // corner, which the offset limits rely on.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    // Also ends an animation begun for the previous container. Without bouncing, a container 100
    // high in a view 200 high lands at y = 100.
    setContentOffset(Vec2(0, 0));
}

void ScrollView::setContentSize(const Size& size) {
    if (!container_) {
        Node::setContentSize(size); // during Layer::init, before there is a container
        return;
    }
    container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

// Uses the scaled size: a container 300 wide at scale 2 in a view 200 wide gives -400.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& c = container_->getContentSize();
    return Vec2(size_.width - c.width * container_->getScaleX(),
                size_.height - c.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::moveContainer(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATION_SECONDS);
        return;
    }
    // Otherwise the next animation step would overwrite the offset set here.
    stopAnimation();
    if (!bounceable_) offset = clampContainerOffset(offset, minContainerOffset(), maxContainerOffset());
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopAnimation();
    if (!bounceable_) offset = clampContainerOffset(offset, minContainerOffset(), maxContainerOffset());
    animDuration_ = secondsToMicros(seconds);
    // A duration of zero or less jumps straight to the target, which also keeps the step from
    // dividing by zero.
    if (animDuration_ <= 0) {
        moveContainer(offset);
        return;
    }
    animating_ = true;
    // Starts from the present offset, so a call during an animation carries on from where the
    // content is.
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animElapsed_ = 0;
    schedule(
        [this](float dt) {
            animElapsed_ += secondsToMicros(dt);
            if (animElapsed_ >= animDuration_) {
                // Stopped before the last move, so the delegate sees isAnimating() false and an
                // animation it starts from the callback is not cancelled.
                stopAnimation();
                moveContainer(animTo_);
                return;
            }
            float t = static_cast<float>(animElapsed_) / static_cast<float>(animDuration_);
            // Halfway through the time, t = 0.5 becomes 0.75 of the distance.
            t = 1 - (1 - t) * (1 - t); // ease out: the content settles into place
            moveContainer(animFrom_ + (animTo_ - animFrom_) * t);
        },
        kAnimationKey);
}

void ScrollView::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(kAnimationKey);
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) {
    // Returning before pushClip keeps the pushes and pops paired.
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    renderer.pushClip(world.applyRect(Rect(0, 0, size_.width, size_.height)));
    Layer::visit(renderer, parentWorld, parentDirty);
    renderer.popClip();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    if (listener_) return;
    listener_ = makeSwallowingTouchListener(this);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ScrollView::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_.reset();
    }
    // onTouchBegan refuses touches while touchId_ is set, so a touch still held on exit must be
    // forgotten or the view would take none after coming back.
    dragging_ = touchMoved_ = false;
    touchId_ = -1;
    Layer::onExit();
}

// Walks up the parents as well, so a view under a hidden ancestor takes no touches.
bool ScrollView::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || touchId_ != -1 || !shownOnScreen()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // A finger put down on sliding content stops it where it is.
    stopAnimation();
    touchId_ = touch->getId();
    touchStart_ = convertToNodeSpace(touch->getLocation());
    dragging_ = true;
    touchMoved_ = false;
    return true;
}

bool ScrollView::adoptTouch(Touch* touch, Event* event) {
    if (!touchEnabled_ || touchId_ != -1 || direction_ == Direction::NONE || !shownOnScreen()) return false;
    if (!getViewRect().containsPoint(touch->getStartLocation())) return false;
    stopAnimation();
    touchId_ = touch->getId();
    touchStart_ = convertToNodeSpace(touch->getStartLocation());
    dragging_ = true;
    touchMoved_ = false;
    // Handles the current position at once, with the threshold measured from where the touch
    // began, so distance already covered counts.
    onTouchMoved(touch, event);
    return true;
}

// The search starts at the parent, so a scroll view passed in yields the one around it, not
// itself.
ScrollView* ScrollView::enclosing(const Node* node) {
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* v = dynamic_cast<ScrollView*>(p)) return v;
    return nullptr;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != touchId_ || !dragging_) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    // Both points are converted to the view's space, so the step is in the same units as the
    // container's position.
    Vec2 delta = now - convertToNodeSpace(touch->getPreviousLocation());
    // The threshold is checked until it is first passed; after that, small moves count too.
    // Content moves by the latest step only: a finger going 0, 5, 10 shifts it by 5.
    if (!touchMoved_) {
        Vec2 fromStart = now - touchStart_;
        float along = direction_ == Direction::HORIZONTAL ? std::abs(fromStart.x)
                      : direction_ == Direction::VERTICAL ? std::abs(fromStart.y)
                                                          : fromStart.length();
        if (along < DRAG_THRESHOLD) return;
        touchMoved_ = true;
    }
    if (direction_ == Direction::NONE) return;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    // When bouncing, a target past a limit halves the whole step, including the part inside: from
    // -4 with a limit of 0, a step of 10 leads to 1.
    Vec2 target = getContentOffset() + delta;
    if (bounceable_) {
        // past a limit the content follows the finger at half speed
        if (!(clampContainerOffset(target, minContainerOffset(), maxContainerOffset()) == target))
            target = getContentOffset() + delta * 0.5f;
        moveContainer(target);
    } else {
        setContentOffset(target);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    // The touch is released before any slide back starts, so a new finger can catch the content on
    // its way.
    dragging_ = false;
    touchId_ = -1;
    // The target is clamped here because setContentOffsetInDuration does not clamp when bouncing
    // is on.
    Vec2 clamped = clampContainerOffset(getContentOffset(), minContainerOffset(), maxContainerOffset());
    if (bounceable_ && !(clamped == getContentOffset()))
        setContentOffsetInDuration(clamped, ANIMATION_SECONDS);
}

// A cancelled touch ends like a lifted one, so content pulled past a limit still slides back.
void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

} // namespace tk
