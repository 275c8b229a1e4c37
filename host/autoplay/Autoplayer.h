#pragma once
#include "AutoplayRecipeBook.h"
#include "AutoplayReport.h"
#include "AutoplayScreen.h"
#include "AutoplayShiftPlanner.h"
#include "AutoplaySkill.h"
#include "AutoplayView.h"
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include "host/desktop/CommandLine.h"
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

struct AutoplayGuide;
class Driver;

// The built-in player. It looks at the running scene every few frames like a player looks at the
// screen, recognises where it is (title, loading, map, preview, shift, overtime, end screen) and answers
// with taps at the points it found, or waits. After each finished shift it prints `autoplay {json}`.
class Autoplayer {
public:
    struct Outcome {
        bool asked = true;  // it stopped because the options said so (or the game ran out of levels)
        std::string reason; // why it stopped when not asked
        int shifts = 0;     // finished shifts
    };

    Autoplayer(Driver& driver, const AutoplayOptions& options, std::ostream& out);
    Outcome run();
    // Called after every frame the autoplayer runs (a benchmark draws each one).
    void setAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }

private:
    enum class Act { Wait, Tapped, Stop };
    Act step(const AutoplayView& view, AutoplayScreen screen);
    Act onTitle(const AutoplayView& view);
    Act onMap(const AutoplayView& view);
    Act onMapPopup(const AutoplayView& view);
    Act onPreview(const AutoplayView& view);
    Act onShift(const AutoplayView& view);
    Act onPhone(const AutoplayView& view);
    Act onEvents(const AutoplayView& view);
    // The lock at levelMax: opened when the stars suffice; Stop when they do not.
    std::optional<Act> onLock(const AutoplayView& view);
    Act onOvertime(const AutoplayView& view);
    Act onEnd(const AutoplayView& view);
    // A tutorial step is up: press what shows through its hole (wanted when it does).
    Act followGuide(const AutoplayView& view, const AutoplayGuide& guide, std::optional<tk::Vec2> wanted,
                    const std::string& what);
    tk::Rect visibleScreen() const;

    void tap(tk::Vec2 p, const std::string& what);
    void swipe(tk::Vec2 from, tk::Vec2 to, const std::string& what);
    // One line of the trace file, when there is one: game time, the move, the point.
    void traceMove(const std::string& what, tk::Vec2 p);
    void waitFrames(int n);
    void frame();
    // Puts the phone away until power is back for one start.
    void restForPower(int power);
    int stateInt(const char* key, int fallback) const;
    bool stopAsked();
    void stopUnasked(std::string reason);
    // The level the player goes for on the map now.
    std::optional<int> wantedLevel(const AutoplayView& view) const;
    // The event level the player goes for in the event list, and where its button is.
    std::optional<int> wantedEventLevel(const AutoplayView& view) const;
    // The highest open level of the series being played.
    int levelMax() const;
    tk::Micros onScreenFor() const;

    Driver& driver_;
    AutoplayOptions options_;
    std::ostream& out_;
    AutoplaySkill skill_;
    AutoplayRecipeBook recipes_;
    AutoplayShiftPlanner planner_;
    std::mt19937 rng_;

    AutoplayScreen screen_ = AutoplayScreen::None;
    tk::Micros screenSince_ = 0;
    bool reported_ = false; // the end screen on display has been reported
    int startTaps_ = 0;     // start taps on the preview on display
    tk::Micros lastStartTap_ = 0;
    tk::Micros lastPopupTap_ = 0;
    tk::Micros guideTapAt_ = 0; // when a fully covering tutorial step was last tapped
    int swipes_ = 0;            // page swipes on the event list on display
    Outcome outcome_;
    std::function<void()> afterFrame_;
    AutoplayView view_; // the last look at the screen
    std::unique_ptr<std::ofstream> trace_;
};
