#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Label.h"

// Labels keep to the room a screen gives them in every language: long text breaks into lines,
// and what still does not fit (a long word, a large amount) shrinks.

// The scale at which something `width` wide fits `room`: 1 when it fits (or is empty), else smaller.
float fitScale(float width, float room);

// Fits the label into room.width x room.height (0: no limit that way). With `wrap`, text wider than
// the room first breaks into centred lines at that width; then the label shrinks to what is left.
void fitLabel(tk::Label* label, tk::Size room, bool wrap = false);
