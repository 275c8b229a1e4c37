/*
 * Turns the director's visible origin and size into named points, with y growing upwards and
 * nothing stored between calls.
 */
#include "framework/VisibleRect.h"

#include "engine/core/Director.h"

// The origin counts: with origin (0, 50) and size 640 x 1200 the top is at y = 1250, not 1200. So
// top().y and right().x are coordinates, equal to the visible height and width only while the
// origin is zero.
tk::Rect VisibleRect::getVisibleRect() {
    auto* d = tk::Director::getInstance();
    return {d->getVisibleOrigin(), d->getVisibleSize()};
}

tk::Vec2 VisibleRect::left() {
    auto r = getVisibleRect();
    return {r.getMinX(), r.getMidY()};
}

tk::Vec2 VisibleRect::right() {
    auto r = getVisibleRect();
    return {r.getMaxX(), r.getMidY()};
}

tk::Vec2 VisibleRect::top() {
    auto r = getVisibleRect();
    return {r.getMidX(), r.getMaxY()};
}

tk::Vec2 VisibleRect::bottom() {
    auto r = getVisibleRect();
    return {r.getMidX(), r.getMinY()};
}

tk::Vec2 VisibleRect::center() {
    auto r = getVisibleRect();
    return {r.getMidX(), r.getMidY()};
}

tk::Vec2 VisibleRect::leftTop() {
    auto r = getVisibleRect();
    return {r.getMinX(), r.getMaxY()};
}

tk::Vec2 VisibleRect::rightTop() {
    auto r = getVisibleRect();
    return {r.getMaxX(), r.getMaxY()};
}

tk::Vec2 VisibleRect::leftBottom() {
    auto r = getVisibleRect();
    return {r.getMinX(), r.getMinY()};
}

tk::Vec2 VisibleRect::rightBottom() {
    auto r = getVisibleRect();
    return {r.getMaxX(), r.getMinY()};
}
