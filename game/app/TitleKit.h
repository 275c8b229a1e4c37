#pragma once
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include <string>

// The image building blocks of the title and loading scenes: an image by frame or file name (the
// pack may hold either), a framed button with a label image, and the slide-in.
class TitleKit {
public:
    // A sprite from a frame of a loaded sheet, else from the image file of that name.
    static tk::RefPtr<tk::Sprite> image(const std::string& name);
    // "%d" in an image name is the language index.
    static std::string localized(const char* pattern);
    // A one-item menu with a two-state button (the pressed state is the same image) and an optional
    // label image centred on it; the menu and the button carry the tag.
    static tk::MenuItem* addButton(const std::string& normal, const std::string& label,
                                   tk::ccMenuCallback callback, int tag, tk::Vec2 position, tk::Node* parent,
                                   int z);
    // Wait, then slide to the target in 0.1 s easing in.
    static void slideTo(tk::Node* node, tk::Vec2 target, float delay = 0);
};
