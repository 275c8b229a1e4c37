#pragma once
#include <string>

class AutoplayView;

// The screens a player tells apart, recognised by the classes on the running scene. A popup over a
// screen counts as its own screen when the player has to deal with it first.
enum class AutoplayScreen {
    None,     // no running scene
    Unknown,  // nothing the autoplayer knows
    Title,    // WelcomeScene: tap to go on
    Loading,  // LoadingScene: wait
    Map,      // LevelScene with nothing over it
    MapPopup, // LevelScene under a notice, reward, hint or other popup
    Events,   // HallowmasLayer, the event list, on top over the map
    Preview,  // CheckedLayer over the map
    Shift,    // GameScene in play
    Phone,    // PhoneLayer over the shift
    Overtime, // OverTimeLayer over the shift
    End,      // ClosingLayer over the shift
};

AutoplayScreen recognizeScreen(const AutoplayView& view);
// The index of the topmost visible popup over the map or the preview, or -1.
int topmostMapPopup(const AutoplayView& view);
const char* screenName(AutoplayScreen s);
