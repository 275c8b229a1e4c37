/*
 * Turns touches into button presses. onEnter registers a swallowing touch listener and onExit
 * removes it; in between, onTouchBegan claims a touch by storing the item under it in tracked_ and
 * the touch's id in trackedTouch_. Moves toggle that item's selected state until the touch ends,
 * which may activate the item, or drags far enough for an enclosing scroll view to adopt it. From
 * then on scrollingTo_ takes the place of tracked_ and later events are forwarded, so at most one
 * of the two is set.
 */
#include "engine/scene/Menu.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ScrollView.h"
#include <cmath>

namespace tk {

RefPtr<Menu> Menu::create() {
    return createWithArray({});
}

RefPtr<Menu> Menu::createWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<Menu> m(new Menu());
    if (!m->initWithArray(items)) return nullptr;
    return m;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    if (!Layer::init()) return false;
    Size visible = Director::getInstance()->getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(visible);
    // With the anchor ignored, the position places the menu's lower left corner, so a visible size
    // of 960 by 640 puts the point where items sit at (0, 0) at (480, 320).
    setPosition(visible.width / 2, visible.height / 2);
    int z = 0;
    for (auto& item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    noteChange();
    // Disabling drops a press in progress without firing it. A touch already handed to a scroll
    // view keeps its id, so the view still gets the rest of the drag.
    if (!enabled_ && tracked_) {
        tracked_->unselected();
        tracked_.reset();
        trackedTouch_ = -1;
    }
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (auto& c : children_)
        if (auto* item = dynamic_cast<MenuItem*>(c.get())) out.push_back(item);
    return out;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    auto list = items();
    // Starting at minus one padding cancels the one added after the last item. Two items 40 high
    // with padding 5 total 85, so they are placed at y 22.5 and -22.5.
    float height = -padding;
    for (auto* i : list) height += i->getContentSize().height * i->getScaleY() + padding;
    float y = height / 2;
    for (auto* i : list) {
        float h = i->getContentSize().height * i->getScaleY();
        i->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    auto list = items();
    float width = -padding;
    for (auto* i : list) width += i->getContentSize().width * i->getScaleX() + padding;
    // Runs left to right from the negative half: widths 100 and 60 with padding 10 total 170,
    // which gives x -35 and 55.
    float x = -width / 2;
    for (auto* i : list) {
        float w = i->getContentSize().width * i->getScaleX();
        i->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    if (listener_) return;
    listener_ = makeSwallowingTouchListener(this);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_.reset();
    }
    // onTouchBegan refuses touches while tracked_ or scrollingTo_ is set, so a value left over
    // from a press cut short would leave the menu dead after it enters again.
    if (tracked_) {
        tracked_->unselected();
        tracked_.reset();
    }
    trackedTouch_ = -1;
    scrollingTo_ = nullptr;
    Layer::onExit();
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Vec2& world) {
    // Walking the list backwards finds the topmost item only when the children are in draw order,
    // and a z-order change leaves them unsorted until this call.
    sortAllChildren();
    // topmost first: the last child in draw order wins
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (tracked_ || scrollingTo_ || !enabled_ || !shownOnScreen()) return false;
    // a button scrolled out of its view is hidden by the clip and must not be pressed
    for (const Node* n = this; (n = ScrollView::enclosing(n));)
        if (!static_cast<const ScrollView*>(n)->getViewRect().containsPoint(touch->getLocation()))
            return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    if (scrollingTo_) {
        if (touch->getId() == trackedTouch_) scrollingTo_->onTouchMoved(touch, event);
        return;
    }
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    if (ScrollView* view = ScrollView::enclosing(this)) {
        // Both points are converted to the view's space, so its own scale does not distort the
        // distance. A horizontal or vertical view counts travel along its own axis only.
        Vec2 moved = view->convertToNodeSpace(touch->getLocation()) -
                     view->convertToNodeSpace(touch->getStartLocation());
        bool drag = view->getDirection() == ScrollView::Direction::HORIZONTAL
                        ? std::abs(moved.x) >= ScrollView::DRAG_THRESHOLD
                    : view->getDirection() == ScrollView::Direction::VERTICAL
                        ? std::abs(moved.y) >= ScrollView::DRAG_THRESHOLD
                        : moved.length() >= ScrollView::DRAG_THRESHOLD;
        // The view may decline the touch, and then the press goes on as before. After adoption
        // trackedTouch_ keeps its value, because later events are matched against it.
        if (drag && view->adoptTouch(touch, event)) {
            tracked_->unselected();
            tracked_.reset();
            scrollingTo_ = view;
            return;
        }
    }
    bool over =
        tracked_->isEnabled() && tracked_->isVisible() && tracked_->containsWorldPoint(touch->getLocation());
    if (over && !tracked_->isSelected())
        tracked_->selected();
    else if (!over && tracked_->isSelected())
        tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    if (scrollingTo_ && touch->getId() == trackedTouch_) {
        ScrollView* view = scrollingTo_;
        scrollingTo_ = nullptr;
        trackedTouch_ = -1;
        view->onTouchEnded(touch, event);
        return;
    }
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    // The state is cleared before activate, whose callback may call back into this menu or remove
    // it; the local reference keeps the item alive until then.
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    trackedTouch_ = -1;
    bool over = item->isEnabled() && item->isVisible() && item->containsWorldPoint(touch->getLocation());
    item->unselected();
    if (over && enabled_) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
    if (scrollingTo_ && touch->getId() == trackedTouch_) {
        ScrollView* view = scrollingTo_;
        scrollingTo_ = nullptr;
        trackedTouch_ = -1;
        view->onTouchCancelled(touch, event);
        return;
    }
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    tracked_->unselected();
    tracked_.reset();
    trackedTouch_ = -1;
}

void Menu::describe(NodeInfo& info) const {
    info.enabled = enabled_;
}

} // namespace tk
