/*
 * Implements the scene tree: parent links, child order, transforms, cascaded opacity and colour,
 * and the running state. A parent owns its children through children_, while parent_ is a plain
 * back pointer. Changes to position, size, scale or rotation only mark the transform dirty, and it
 * is rebuilt when next read; child order is likewise sorted when needed. onEnter and onExit pass
 * down the tree and resume or pause the node's actions, scheduled callbacks and event listeners,
 * which are held by the Director's managers with this node as their target.
 */
#include "engine/scene/Node.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include <algorithm>
#include <numbers>

namespace tk {

namespace {
// One counter for the whole process: equal z-orders keep the order in which children arrived.
uint64_t gArrival = 0;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& events() {
    return *Director::getInstance()->getEventDispatcher();
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // Children can outlive this node through references held elsewhere, so their back pointers
    // must not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
    // Nothing may keep calling into a node that is gone.
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
}

void Node::setPosition(const Vec2& p) {
    if (p == position_) return;
    position_ = p;
    transformDirty_ = true;
    noteChange();
}

void Node::setAnchorPoint(const Vec2& a) {
    if (a == anchor_) return;
    anchor_ = a;
    transformDirty_ = true;
    noteChange();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
    noteChange();
}

void Node::setContentSize(const Size& s) {
    if (s == size_) return;
    size_ = s;
    transformDirty_ = true;
    noteChange();
}

void Node::setScale(float s) {
    if (s == scaleX_ && s == scaleY_) return;
    scaleX_ = scaleY_ = s;
    transformDirty_ = true;
    noteChange();
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float s) {
    if (s == scaleX_) return;
    scaleX_ = s;
    transformDirty_ = true;
    noteChange();
}

void Node::setScaleY(float s) {
    if (s == scaleY_) return;
    scaleY_ = s;
    transformDirty_ = true;
    noteChange();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    transformDirty_ = true;
    noteChange();
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Multiplies the two as fractions of 255 and rounds down: opacity 128 under a parent displayed
    // at 128 gives 16384 / 255 = 64.
    auto displayed = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255u);
    if (displayed != displayedOpacity_) {
        displayedOpacity_ = displayed;
        noteChange();
    }
    if (cascadeOpacity_) childrenDisplayedOpacityChanged();
}

void Node::childrenDisplayedOpacityChanged() {
    for (auto& c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool e) {
    if (e == cascadeOpacity_) return;
    cascadeOpacity_ = e;
    // Children either follow this node again or show their own opacity only.
    for (auto& c : children_) c->updateDisplayedOpacity(e ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's, so a white parent leaves the node's own colour
    // unchanged.
    displayedColor_.r = static_cast<uint8_t>(unsigned(color_.r) * parentColor.r / 255u);
    displayedColor_.g = static_cast<uint8_t>(unsigned(color_.g) * parentColor.g / 255u);
    displayedColor_.b = static_cast<uint8_t>(unsigned(color_.b) * parentColor.b / 255u);
    if (cascadeColor_) childrenDisplayedColorChanged();
}

void Node::childrenDisplayedColorChanged() {
    for (auto& c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool e) {
    if (e == cascadeColor_) return;
    cascadeColor_ = e;
    for (auto& c : children_) c->updateDisplayedColor(e ? displayedColor_ : Color3B::WHITE);
}

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    noteChange();
}

void Node::addChild(RefPtr<Node> child) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    // Read into a local first, because the order in which arguments are evaluated is not fixed and
    // moving child could empty it before the field is read.
    int z = child->localZ_;
    addChild(std::move(child), z);
}

void Node::addChild(RefPtr<Node> child, int localZOrder) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    int tag = child->tag_;
    addChild(std::move(child), localZOrder, tag);
}

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
    if (!child) {
        logError("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: the child already has a parent");
        return;
    }
    // The walk up from this node catches adding a node to itself as well as adding the root it
    // hangs from; either would close the tree into a loop.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child.get()) {
            logError("Node::addChild: a node cannot be added below itself");
            return;
        }
    }
    Node* c = child.get();
    c->tag_ = tag;
    insertChild(std::move(child), localZOrder);
    // Opacity and colour are brought up to date before onEnter, so the child's handlers already
    // see the displayed values.
    if (cascadeOpacity_) c->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) c->updateDisplayedColor(displayedColor_);
    if (running_) {
        // onEnter may remove the child again, so it is kept alive here, and its parent and running
        // state are checked before the second call.
        RefPtr<Node> keep(c);
        c->onEnter();
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(RefPtr<Node> child, int z) {
    child->localZ_ = z;
    child->arrival_ = ++gArrival;
    child->setParent(this);
    children_.push_back(std::move(child));
    reorderDirty_ = true;
    // the parent first: the child may carry a stamp from before, and its new ancestors must see it
    noteChange();
    children_.back()->noteChange();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keeps the child alive through its exit handlers and past the erase, since the list may hold
    // the last other reference.
    RefPtr<Node> keep(children_[index]);
    // Exit comes before cleanup and the parent link is cleared last, so the handlers can still
    // reach the scene through their ancestors.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have changed the list, so find the child again.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) {
        child->setParent(nullptr);
        children_.erase(it);
        noteChange();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is taken out first, so exit handlers find no children here and can add new ones
    // without disturbing the loop below.
    std::vector<RefPtr<Node>> kids = std::move(children_);
    children_.clear();
    noteChange();
    for (auto& c : kids) {
        if (c->running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->setParent(nullptr);
    }
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG finds nothing, even if a child carries it.
    if (tag == INVALID_TAG) return nullptr;
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // A reordered child goes after the others of its new z-order, as if it had just arrived.
        arrival_ = ++gArrival;
        parent_->reorderDirty_ = true;
        parent_->noteChange();
    }
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // std::sort is not stable, so the arrival number has to settle ties: z-orders 1, 0, 1 arriving
    // in that order end up as second, first, third.
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    reorderDirty_ = false;
}

void Node::stampChange() {
    // Climbs until it meets a node already stamped with the current clock value, whose ancestors
    // carry that stamp too, so repeated changes under one clock value cost little.
    for (Node* n = this; n && n->changedAt_ != changeClock_; n = n->parent_) n->changedAt_ = changeClock_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::onEnter() {
    running_ = true;
    resume();
    // Working on a copy lets a child's onEnter add or remove siblings. Removed ones are skipped by
    // the parent check, and added ones are entered by addChild, because running_ is already set.
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by one of their handlers is not entered.
    running_ = false;
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    // Where onExit only pauses, this removes the actions, callbacks and listeners of the whole
    // subtree, so entering again does not bring them back.
    stopAllActions();
    unscheduleAllCallbacks();
    events().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = 1, sn = 0;
    if (rotation_ != 0) cs = std::cos(rad), sn = std::sin(rad);
    // Clockwise rotation with y up.
    AffineTransform t;
    // A point maps to (a * x + c * y, b * x + d * y) plus the translation. At 90 degrees and scale
    // 1, (1, 0) goes to (0, -1) within rounding: right turns to down.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // The translation makes the anchor land on origin. Unscaled and unrotated at (200, 100) with
    // the anchor at (50, 25) in points, tx is 150 and ty 75. When the anchor is ignored, origin
    // becomes (250, 125) and the lower left corner lands on (200, 100), though scale and rotation
    // still pivot on the anchor.
    Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied after everything below it. Only the single steps are cached, so the
    // product is worked out again on each call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    // Covers the node's own content rectangle; children reaching outside it are not counted.
    return getNodeToParentTransform().applyRect({0, 0, size_.width, size_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // Measures from the anchor, not the lower left corner: local (60, 30) with the anchor at (50,
    // 25) gives (10, 5).
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) {
        logError("Node::runAction: null action");
        return nullptr;
    }
    Action* a = action.get();
    // An action given to a node that is not running, or is paused, starts paused; resume, which
    // onEnter calls, sets it going.
    actions().addAction(std::move(action), this, !running_ || paused_);
    return a;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(SchedulerFunc f, const std::string& key) {
    schedule(std::move(f), 0, REPEAT_FOREVER, 0, key);
}

void Node::schedule(SchedulerFunc f, float interval, const std::string& key) {
    schedule(std::move(f), interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(SchedulerFunc f, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(f), this, secondsToMicros(interval), repeat, secondsToMicros(delay),
                         !running_ || paused_, key);
}

void Node::scheduleOnce(SchedulerFunc f, float delay, const std::string& key) {
    schedule(std::move(f), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda holds a plain this pointer, so the entry must not outlive the node; the
    // destructor unschedules everything for this target.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    events().resumeEventListenersForTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) {
    // Returning before the children are visited hides the whole subtree, whatever their own
    // visible flags say.
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(getNodeToParentTransform());
    // The loops below rely on negative z-orders standing at the front: children at -1, 0 and 2
    // give the order -1, this node, 0, 2.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(renderer, world, parentDirty);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, parentDirty);
}

} // namespace tk
