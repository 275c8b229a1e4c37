#pragma once
#include "engine/base/Types.h"
#include <optional>
#include <vector>

class AutoplayView;

// A tutorial overlay as a player sees it: dark masks over everything but the thing to press, and an
// arrow next to it. The player presses what shows through the hole, nearest the arrow.
struct AutoplayGuide {
    bool shown = false;            // a tutorial overlay is up
    std::vector<tk::Rect> masks;   // areas that swallow touches
    std::optional<tk::Vec2> arrow; // the arrow's centre, when the step has one
    tk::Rect screen;               // the visible screen, design units

    // Reads the topmost overlay (class NewGuideLayer) of the view; screen is the visible area.
    static AutoplayGuide read(const AutoplayView& view, tk::Rect screen);
    // What a player could press under an overlay: the enabled buttons (never the shift's pause), the
    // guests' figures and order boxes, and the phone screen's cells, as areas in draw order.
    static std::vector<tk::Rect> pressables(const AutoplayView& view);
    // True when a touch at p reaches the screen below the overlay.
    bool open(tk::Vec2 p) const;
    // The centre of the uncovered part of the screen, sampled on a grid; nothing when all is covered.
    std::optional<tk::Vec2> hole() const;
    // The open point of area nearest its centre, sampled on a grid; nothing when all of it is covered.
    std::optional<tk::Vec2> openPointOf(const tk::Rect& area) const;
    // Where to press: preferred when it shows through, else the open point of the candidate area
    // nearest the arrow (or the hole's centre), else the hole's centre; nothing when everything is
    // covered.
    std::optional<tk::Vec2> choose(const std::vector<tk::Rect>& candidates,
                                   std::optional<tk::Vec2> preferred) const;
};
