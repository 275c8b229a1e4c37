#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include <functional>
#include <vector>

// What every popup does alike, so that a popup is its content only: it takes every touch that lands
// while it is up (nothing under it reacts), may name itself in returnLayer while it is open (the store
// reopens it from there, the currency bar closes it), dims the screen behind its content, slides that
// content down from the top edge and back up, and closes. A map panel that names its parts (setPanel)
// gets its way in and out from here as well.
class PopupLayer : public tk::Layer {
public:
    // Whether the currency bar slides along with the content (the map's popups) or stays (the shift's).
    enum class Bar { Moves, Stays };

    ~PopupLayer() override;
    // Layer::init, then the swallowing listener.
    bool init() override;
    // Takes the swipe listener away, as it must go with the popup (see listenForSwipes).
    void onExit() override;

    // The listener that takes the touches (null until swallowTouches); a popup may give it its own
    // onTouchBegan (which must still return true).
    tk::EventListenerTouchOneByOne* swallowListener() const { return swallow_.get(); }
    // Set by beginLeaving: the popup is on its way out and its buttons do nothing.
    bool isLeaving() const { return leaving_; }

    // The map panel's way in and out: the content slides in with the currency bar, then the screen
    // behind dims and the background pops; on the way out the buttons go off, the content slides away
    // and the popup closes. Nothing happens before setPanel.
    virtual void inAction();
    virtual void inCallback();
    virtual void outAction();
    virtual void outCallback();

    // The swipe listener's phases (a cancel counts as an end): a popup that listens for swipes has its own.
    virtual bool onTouchBegan(tk::Touch* touch, tk::Event* event) { return false; }
    virtual void onTouchMoved(tk::Touch* touch, tk::Event* event) {}
    virtual void onTouchEnded(tk::Touch* touch, tk::Event* event) {}
    // Takes the swipe listener away (nothing when there is none).
    void removeTouchEvent();
    bool hasSwipeListener() const { return swipe_ != nullptr; }

protected:
    // For a popup that takes the touches only for part of its life: Layer::init alone, and
    // swallowTouches when the time comes.
    bool initWithoutSwallowing() { return Layer::init(); }
    // Registers the swallowing listener (once).
    void swallowTouches();
    // A listener ahead of the buttons (fixed priority) that hands the touch phases to the handlers
    // above. A fixed-priority listener outlives its node, so it goes when the popup leaves the scene
    // (the store removes the popup it covers without asking it) or is destroyed.
    void listenForSwipes(int priority);
    // returnLayer names `tag` until close() gives it back to the map.
    void claimReturnLayer(int tag);
    // The dimming behind the content, at z 0.
    tk::LayerColor* addDimming();
    // From one screen height above to the origin; `arrived` when it is there.
    void slideIn(tk::Node* content, Bar bar, std::function<void()> arrived);
    void slideIn(tk::Node* content, std::function<void()> arrived) {
        slideIn(content, Bar::Moves, std::move(arrived));
    }
    // From where it is to one screen height above; `gone` when it is there.
    void slideOut(tk::Node* content, Bar bar, std::function<void()> gone);
    void slideOut(tk::Node* content, std::function<void()> gone) {
        slideOut(content, Bar::Moves, std::move(gone));
    }
    // True the first time only: a second close tap while the popup leaves must not start a second exit.
    bool beginLeaving();
    // Gives returnLayer back to the map when this popup claimed it, then leaves its parent (kept alive
    // until close returns).
    void close();
    // The panel's sliding content, the background that pops when it has arrived, and the buttons that
    // go off as it leaves (each a child of the content, so they live as long as it does).
    void setPanel(tk::Node* content, tk::Node* background, std::vector<tk::Menu*> menus,
                  std::vector<tk::MenuItem*> items = {});

private:
    tk::RefPtr<tk::EventListenerTouchOneByOne> swallow_;
    tk::RefPtr<tk::EventListenerTouchOneByOne> swipe_;
    tk::Node* panel_ = nullptr;
    tk::Node* panelBackground_ = nullptr;
    std::vector<tk::Menu*> panelMenus_;
    std::vector<tk::MenuItem*> panelItems_;
    bool claimed_ = false;
    bool leaving_ = false;
};
