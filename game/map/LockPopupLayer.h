#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/PopupLayer.h"

// The lock's popup: the requirement of the block (or the closing text at the final lock) and one OK
// button that opens the block when the requirement is met and closes the popup in every case. Every
// touch is swallowed while it is up.
class LockPopupLayer : public PopupLayer {
public:
    static tk::RefPtr<LockPopupLayer> create() { return tk::makeRef<LockPopupLayer>(); }

    void initSkin(int level);
    void menuCallback(tk::Ref* sender);

    // The text the popup shows for lock level `level`.
    static std::string lockText(int level);

    tk::Layer* content() const { return content_; }
    tk::Label* textLabel() const { return text_; }
    tk::MenuItemSprite* okButton() const { return ok_; }

private:
    tk::Layer* content_ = nullptr;
    tk::Label* text_ = nullptr;
    tk::MenuItemSprite* ok_ = nullptr;
    int level_ = 0;
    bool closing_ = false;
};
