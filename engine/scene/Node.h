#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tk {

class Action;
class Renderer;
class Scene;

// What a node shows, for tree dumps; subclasses fill in their own fields.
struct NodeInfo {
    std::string image; // texture file or frame name; a menu item's normal image
    std::string text;
    std::string font;
    std::optional<bool> enabled;
    std::optional<bool> selected;
    std::optional<float> percentage;
};

using SchedulerFunc = std::function<void(float dt)>;

// A scene-graph node: transform, opacity, z-ordered children, actions and scheduled steps.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;

    static RefPtr<Node> create() { return makeRef<Node>(); }
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // transform
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // Scenes and layers place their children relative to their origin, not their anchor; scale and
    // rotation still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return size_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees); // clockwise, as 2D engines do
    float getRotation() const { return rotation_; }

    // appearance: opacity and colour cascade to children when enabled (on by default)
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool e);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool e);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }

    // identity
    void setTag(int t) {
        if (t == tag_) return;
        tag_ = t;
        noteChange();
    }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    // hierarchy; equal z keeps arrival order
    virtual void addChild(RefPtr<Node> child);
    virtual void addChild(RefPtr<Node> child, int localZOrder);
    virtual void addChild(RefPtr<Node> child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }
    // Children sorted by (z, arrival); the renderer and touch ordering use this.
    void sortAllChildren();
    // Change stamps for readers of a whole tree. A change to what a node shows (its transform,
    // visibility, displayed opacity, tag, or what its describe says) or to its list of children
    // stamps the node and its ancestors with the change clock. A reader calls beginTreeRead before it
    // reads and keeps the value: a node whose changedAt is not past it, in the parent it had then, has
    // neither changed nor had anything under it change since. describe reads only the node and the
    // nodes under it, so their setters are enough.
    static uint64_t beginTreeRead() { return changeClock_++; }
    uint64_t changedAt() const { return changedAt_; }
    Scene* getScene() const;

    // lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup(); // stops actions and scheduled steps, recursively
    bool isRunning() const { return running_; }

    // geometry
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Rect getBoundingBox() const; // in the parent's space
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;

    // actions
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // scheduled steps, keyed per node
    void schedule(SchedulerFunc f, const std::string& key);
    void schedule(SchedulerFunc f, float interval, const std::string& key);
    void schedule(SchedulerFunc f, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc f, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void scheduleUpdate(); // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void pause(); // actions, steps and bound listeners of this node only
    void resume();
    bool isPaused() const { return paused_; }

    // rendering: the renderer calls visit on the running scene
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& world) {}
    virtual void describe(NodeInfo& info) const {}

protected:
    // Subclasses call this when what describe reports changes.
    void noteChange() {
        // stamped since the last read: so are the ancestors
        if (changedAt_ != changeClock_) stampChange();
    }
    void setParent(Node* p) { parent_ = p; }
    void childrenDisplayedOpacityChanged();
    void childrenDisplayedColorChanged();
    void detachChild(Node* child, size_t index, bool cleanup);
    virtual void insertChild(RefPtr<Node> child, int z);

    // first, beside the vtable pointer: a reader checking it touches one cache line of the node
    uint64_t changedAt_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    bool visible_ = true;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool reorderDirty_ = false;
    bool running_ = false;
    bool paused_ = false; // pause() without a later resume(); new steps and actions start paused
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    static inline uint64_t changeClock_ = 1;

private:
    void stampChange();
};

} // namespace tk
