#pragma once
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include <string>

// The few building blocks the title and loading scenes need: sprite sheets by number, images by
// frame or file name, a framed button, the slide-in, and music and effects that obey the player's
// switches. Kept together so the screens switch to the shared factory in one place.
class TitleKit {
public:
    // Sheet numbers 0..46 → base name ("pvr/welcome"); empty for an unknown number.
    static std::string sheetBaseName(int id);
    // Loads a sheet's frames once (base + ".plist", texture base + ".pvr.ccz").
    static void loadSheet(int id);
    static bool isSheetLoaded(int id);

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

    // 50 when the frame is taller than twice its width, else 0.
    static int aspectRatioCount();

    // Music and effects under the "RRR" / "SSS" switches (1 = off).
    static void loadSwitches();
    static bool musicOn();
    static bool soundOn();
    static void playMusic(const std::string& file);
    static void pauseMusic();
    static void resumeMusic();
    static void pauseSound();
    static void resumeSound();
    static unsigned playSound(const std::string& file);
    static const std::string& currentMusic();
};
