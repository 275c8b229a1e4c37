#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include <vector>

namespace tk {

class EventListenerTouchOneByOne;
class ScrollView;
class Touch;
class Event;

// Holds menu items and presses them. A touch that begins on an enabled, visible item is claimed and
// swallowed; the item shows selected while the finger is over it, and its callback fires when the
// finger lifts over that same item. Lifting elsewhere does nothing. A disabled or hidden menu claims
// nothing. Like a layer it is placed by its origin, which is where items at (0, 0) sit.
// Inside a scroll view (a table cell, a scrolling map) a menu claims only touches inside the view's
// rectangle, and a finger that drags past the view's drag threshold is handed to the view: the press
// is dropped and the content scrolls, so lists and maps full of buttons still scroll.
class Menu : public Layer {
public:
    static constexpr float DEFAULT_PADDING = 5;

    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithArray(const std::vector<RefPtr<MenuItem>>& items);
    template <class... Items> static RefPtr<Menu> create(RefPtr<MenuItem> first, Items... more) {
        return createWithArray(std::vector<RefPtr<MenuItem>>{first, RefPtr<MenuItem>(more)...});
    }
    bool init() override;
    bool initWithArray(const std::vector<RefPtr<MenuItem>>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Lines the items up centred on the menu's origin, in child order.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;
    void describe(NodeInfo& info) const override;

    // The touch handlers (public so tests and hosts can drive a menu directly).
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

protected:
    MenuItem* itemForTouch(const Vec2& world);
    bool shownOnScreen() const;
    std::vector<MenuItem*> items() const;

    bool enabled_ = true;
    RefPtr<MenuItem> tracked_; // the item a claimed touch began on
    int trackedTouch_ = -1;
    ScrollView* scrollingTo_ = nullptr; // the view a dragged touch was handed to
    RefPtr<EventListenerTouchOneByOne> listener_;
};

} // namespace tk
