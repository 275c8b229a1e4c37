#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include <functional>

// What every popup does alike, so that a popup is its content only: it takes every touch that lands
// while it is up (nothing under it reacts), may name itself in returnLayer while it is open (the store
// reopens it from there, the currency bar closes it), dims the screen behind its content, slides that
// content down from the top edge and back up, and closes.
class PopupLayer : public tk::Layer {
public:
    // Whether the currency bar slides along with the content (the map's popups) or stays (the shift's).
    enum class Bar { Moves, Stays };

    // Layer::init, then the swallowing listener.
    bool init() override;

    // The listener that takes the touches (null until swallowTouches); a popup may give it its own
    // onTouchBegan (which must still return true).
    tk::EventListenerTouchOneByOne* swallowListener() const { return swallow_.get(); }
    // Set by beginLeaving: the popup is on its way out and its buttons do nothing.
    bool isLeaving() const { return leaving_; }

protected:
    // For a popup that takes the touches only for part of its life: Layer::init alone, and
    // swallowTouches when the time comes.
    bool initWithoutSwallowing() { return Layer::init(); }
    // Registers the swallowing listener (once).
    void swallowTouches();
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

private:
    tk::RefPtr<tk::EventListenerTouchOneByOne> swallow_;
    bool claimed_ = false;
    bool leaving_ = false;
};
