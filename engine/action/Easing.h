#pragma once
#include "engine/base/Types.h"
#include <cmath>
#include <numbers>

namespace tk {

// Easing curves over t in [0, 1]; each maps 0 to 0 and 1 to 1.
inline float easeSineIn(float t) {
    return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2);
}
inline float easeSineOut(float t) {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}
inline float easeSineInOut(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
}
inline float easeRateIn(float t, float rate) {
    return std::pow(t, rate);
}
inline float easeRateOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

// Point of the cubic Bézier curve p0, c1, c2, p3 at t.
inline Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

// a + (b - a) * t that lands exactly on b at t = 1.
inline float lerpExact(float a, float b, float t) {
    return t >= 1.0f ? b : a + (b - a) * t;
}
inline Vec2 lerpExact(Vec2 a, Vec2 b, float t) {
    return t >= 1.0f ? b : a + (b - a) * t;
}

} // namespace tk
