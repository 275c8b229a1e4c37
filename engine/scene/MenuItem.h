#pragma once
#include "engine/scene/Node.h"
#include <functional>

namespace tk {

using ccMenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can press: an enabled flag, a selected (pressed) state while a finger is on it,
// and a callback fired with the item itself when a press ends on it.
class MenuItem : public Node {
public:
    static RefPtr<MenuItem> create(ccMenuCallback callback = nullptr);
    bool initWithCallback(ccMenuCallback callback);

    // Fires the callback when enabled; the item stays alive through it even if the callback removes it.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(ccMenuCallback callback) { callback_ = std::move(callback); }
    // Whether a world point falls on the item's content rectangle.
    bool containsWorldPoint(const Vec2& world) const;
    // The content rectangle in the parent's space.
    Rect rect() const { return getBoundingBox(); }

    void describe(NodeInfo& info) const override;

protected:
    bool enabled_ = true, selected_ = false;
    ccMenuCallback callback_;
};

} // namespace tk
