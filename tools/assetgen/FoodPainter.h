#pragma once
#include "tools/assetgen/Canvas.h"

#include <initializer_list>
#include <vector>

namespace assetgen {

// The ingredient, drink and snack pictures: each drawn as a little cartoon food in one style (outlined
// parts, each shaded on its lower right, a highlight on the upper left), centred in its image and
// filling the same square whatever the food, so the tray, the cards and the lists keep their look.
// Drawing happens in the unit square: (-1, -1) top left to (1, 1) bottom right of that square.
class FoodPainter {
public:
    // scale: the drawings' size as a share of the usual one.
    explicit FoodPainter(Canvas& c, float scale = 1.0f);
    // Draws the ingredient; false (and nothing drawn) when there is no drawing for that id.
    bool draw(int id);

private:
    using Sdf = Canvas::Sdf;
    struct Pt {
        float x, y;
    };

    // One function per food; several foods share a helper where their form is the same.
    void egg();
    void tomato();
    void onion();
    void cheese();
    void potato();
    void bacon();
    void mushroom();
    void carrot();
    void ham();
    void rice();
    void chicken();
    void bellPepper();
    void corn();
    void pea();
    void beef();
    void noodle();
    void shrimp();
    void spinach();
    void sausage();
    void tofu();
    void fish();
    void garlic();
    void butter();
    void milk();
    void honey();
    void cabbage();
    void pork();
    void eggplant();
    void pumpkinSeed();
    void bean();
    void lemon();
    void crab();
    void squid();
    void lettuce();
    void pumpkin();
    void batWing();
    void spiderJelly();
    void witchHerb();
    void ghostPepper();
    void eyeballGrape();
    void catCandy();
    void moonCheese();
    void skullBread();
    void lamb();
    void duck();
    void salmon();
    void avocado();
    void oyster();
    void seaweed();
    void chestnut();
    void truffle();
    void lobster();
    void mango();
    void coconut();
    void strawberry();
    void banana();
    void chocolate();
    void vanilla();
    void cream();
    void mint();

    // The drinks (ids from 2001) and snacks (from 2501), in FoodPainterDrinks.cpp.
    void lemonade();
    void orangeJuice();
    void icedTea();
    void cola();
    void milkTea();
    void coffee();
    void cocoa();
    void melonSoda();
    void appleJuice();
    void greenTea();
    void mangoJuice();
    void berryShake();
    void coconutWater();
    void peachTea();
    void latte();
    void bubbleTea();
    void rainbowPunch();
    void cookie();
    void donut();
    void pudding();
    void macaron();
    void cupcake();
    void waffle();
    void fruitCup();
    void cheesecake();
    void eggTart();
    void brownie();
    void mochi();

    // Shared forms.
    void bowl(Rgba color, Rgba band);
    void bone(Pt from, Pt to, float r);
    void leaf(Pt base, Pt tip, float width, float bend, Rgba color, bool vein = true);
    void box3d(float x0, float y0, float x1, float y1, float depth, Rgba front);
    void claw(Pt at, float r, float angle, Rgba color);
    void eye(Pt at, float r, Rgba iris);
    // A glass from top to bottom (its half-widths there), filled with drink up from level.
    void glass(float top, float bottom, float wTop, float wBottom, float level, Rgba drink);
    void straw(Pt from, Pt to, Rgba color);
    void iceCube(float x, float y, float angle);
    void citrusSlice(Pt at, float r, Rgba rind, Rgba flesh);
    void mug(Rgba body, Rgba drink);
    void steam(float x, float y);

    // Shapes as distance functions in pixels, from unit-square numbers.
    Sdf circle(float x, float y, float r) const;
    Sdf ellipse(float x, float y, float rx, float ry, float angle = 0) const;
    Sdf box(float x, float y, float hw, float hh, float radius, float angle = 0) const;
    Sdf polygon(std::initializer_list<float> xy) const;
    Sdf stroke(const std::vector<Pt>& pts, const std::vector<float>& radii) const;
    // A stroke along a circle's arc (angles in radians from +x, y down), radius running r0 -> r1.
    Sdf arcStroke(Pt centre, float radius, float a0, float a1, float r0, float r1, int steps = 16) const;
    Sdf wavy(const Sdf& s, float amount, float waves, Pt centre) const;
    Sdf join(const Sdf& a, const Sdf& b, float smooth = 0) const;
    Sdf cut(const Sdf& a, const Sdf& b) const;
    Sdf meet(const Sdf& a, const Sdf& b) const;

    // Painting: an outlined, two-toned part; a flat detail; a line; the highlight.
    void part(const Sdf& s, Rgba base);
    void flat(const Sdf& s, Rgba color);
    void line(Pt a, Pt b, float width, Rgba color);
    void shine(float x, float y, float rx, float ry, float angle = -0.5f, float alpha = 0.8f);

    float X(float u) const { return cx_ + u * r_; }
    float Y(float v) const { return cy_ + v * r_; }

    Canvas& c_;
    float cx_, cy_, r_, lw_;
};

} // namespace assetgen
