/*
 * Gives popups a common life cycle: hold back touches, slide a panel in, dim, slide out, remove.
 * setPanel must run before inAction or outAction, since both do nothing without a panel; the end
 * of each slide then leads to inCallback or outCallback. The optional swipe listener is separate
 * and forwards touches to the layer's own handlers.
 */
#include "framework/PopupLayer.h"

#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "framework/ActionUtil.h"
#include "framework/PopupMotion.h"
#include "framework/ScreenTags.h"
#include "framework/Utils.h"

PopupLayer::~PopupLayer() {
    // The swipe callbacks capture this, so the listener must not outlive the layer.
    removeTouchEvent();
}

void PopupLayer::onExit() {
    // A layer that enters again has no swipes until listenForSwipes is called again.
    removeTouchEvent();
    Layer::onExit();
}

void PopupLayer::listenForSwipes(int priority) {
    if (swipe_) return;
    swipe_ = tk::EventListenerTouchOneByOne::create();
    swipe_->onTouchBegan = [this](tk::Touch* t, tk::Event* e) { return onTouchBegan(t, e); };
    swipe_->onTouchMoved = [this](tk::Touch* t, tk::Event* e) { onTouchMoved(t, e); };
    swipe_->onTouchEnded = [this](tk::Touch* t, tk::Event* e) { onTouchEnded(t, e); };
    swipe_->onTouchCancelled = [this](tk::Touch* t, tk::Event* e) { onTouchEnded(t, e); };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(swipe_, priority);
}

void PopupLayer::removeTouchEvent() {
    if (!swipe_) return;
    tk::Director::getInstance()->getEventDispatcher()->removeEventListener(swipe_);
    swipe_.reset();
}

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    swallowTouches();
    return true;
}

void PopupLayer::swallowTouches() {
    if (swallow_) return;
    swallow_ = tk::EventListenerTouchOneByOne::create();
    swallow_->setSwallowTouches(true);
    // Claiming each touch that arrives, together with swallowing, stops it from reaching listeners
    // behind this one.
    swallow_->onTouchBegan = [](tk::Touch*, tk::Event*) { return true; };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow_, this);
}

void PopupLayer::claimReturnLayer(int tag) {
    // Remembered so that close resets returnLayer only for a popup that set it.
    claimed_ = true;
    GameData::getInstance()->returnLayer = tag;
}

tk::LayerColor* PopupLayer::addDimming() {
    auto dim = tk::LayerColor::create(kDimColor);
    addChild(dim, 0);
    return dim.get();
}

void PopupLayer::slideIn(tk::Node* content, Bar bar, std::function<void()> arrived) {
    if (bar == Bar::Moves) {
        PopupMotion::slideIn(content, std::move(arrived));
        return;
    }
    // Starts one visible height up, so the content begins off screen and ends at the origin.
    content->setPosition(0, tk::Director::getInstance()->getVisibleSize().height);
    ActionUtil::getInstance()->layerAction(content, {0, 0}, std::move(arrived));
}

void PopupLayer::slideOut(tk::Node* content, Bar bar, std::function<void()> gone) {
    if (bar == Bar::Moves) {
        PopupMotion::slideOut(content, std::move(gone));
        return;
    }
    ActionUtil::getInstance()->layerAction(content, {0, tk::Director::getInstance()->getVisibleSize().height},
                                           std::move(gone));
}

bool PopupLayer::beginLeaving() {
    // Only the first caller gets true, so a second tap during the slide cannot start another exit.
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void PopupLayer::setPanel(tk::Node* content, tk::Node* background, std::vector<tk::Menu*> menus,
                          std::vector<tk::MenuItem*> items) {
    panel_ = content;
    panelBackground_ = background;
    panelMenus_ = std::move(menus);
    panelItems_ = std::move(items);
}

void PopupLayer::inAction() {
    if (panel_) slideIn(panel_, [this] { inCallback(); });
}

void PopupLayer::inCallback() {
    if (!panel_) return;
    addDimming();
    ActionUtil::getInstance()->bubbleAction(panelBackground_);
}

void PopupLayer::outAction() {
    if (!panel_ || !beginLeaving()) return;
    // Buttons are disabled before the slide starts, so they take no taps while moving; null
    // entries are allowed in both lists.
    for (tk::Menu* m : panelMenus_)
        if (m) m->setEnabled(false);
    for (tk::MenuItem* i : panelItems_)
        if (i) i->setEnabled(false);
    slideOut(panel_, [this] { outCallback(); });
}

void PopupLayer::outCallback() {
    close();
}

void PopupLayer::close() {
    if (claimed_) GameData::getInstance()->returnLayer = ScreenTags::kMap;
    // Removal may drop the last outside reference; keep holds the object until the function ends.
    tk::RefPtr<tk::Node> keep(this);
    removeFromParent();
}
