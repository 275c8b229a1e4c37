#pragma once
#include "engine/action/PercentageTarget.h"
#include "engine/scene/Sprite.h"
#include <vector>

namespace tk {

// The shown part of a progress bar in the sprite's unit square (0..1 both ways, y up). At rate
// (1, 0) the bar grows along x from the midpoint's side; at (0, 1) along y; a rate component of 0
// keeps that axis full. The midpoint says where growth starts: (0, y) fills left to right.
Rect progressBarRect(float percentage, Vec2 midpoint, Vec2 barChangeRate);
// The shown part of a radial timer in the unit square, as a fan around the midpoint: the midpoint
// first, then the boundary points swept clockwise from 12 o'clock (counter-clockwise when reversed).
// Empty at 0 %.
std::vector<Vec2> progressRadialPolygon(float percentage, Vec2 midpoint, bool reverse = false);

// Shows part of a sprite: a bar growing from its midpoint, or a clock-hand sweep. ProgressTo and
// ProgressFromTo drive the percentage. On a trimmed frame the unit square is the trimmed area.
class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);
    bool initWithSprite(RefPtr<Sprite> sprite);

    // The sprite is the timer's own, not a child: readers of the tree learn of a new one from this
    // call, not of changes made to it afterwards (give the timer a new sprite instead).
    void setSprite(RefPtr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return rate_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(NodeInfo& info) const override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f}, rate_{1, 1};
    bool reverse_ = false;
};

} // namespace tk
