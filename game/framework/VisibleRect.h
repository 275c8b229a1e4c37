#pragma once
#include "engine/base/Types.h"

// Edges, corners and centre of the part of the design space the screen shows. Read from the
// director's view on every call, so a frame size set later (tests, the host's --frame-size) is seen.
class VisibleRect {
public:
    static tk::Rect getVisibleRect();
    static tk::Vec2 left();
    static tk::Vec2 right();
    static tk::Vec2 top();
    static tk::Vec2 bottom();
    static tk::Vec2 center();
    static tk::Vec2 leftTop();
    static tk::Vec2 rightTop();
    static tk::Vec2 leftBottom();
    static tk::Vec2 rightBottom();
};
