#include "host/autoplay/AutoplayGuide.h"
#include "host/autoplay/AutoplayView.h"
#include <gtest/gtest.h>

namespace {

const tk::Rect kScreen{0, 0, 640, 1385};

// The food lesson's masks: bands above and below, a block to the right; the hole is x < 120,
// y 620..701, where the first ingredient station stands.
AutoplayGuide foodLesson() {
    AutoplayGuide g;
    g.shown = true;
    g.screen = kScreen;
    g.masks = {{-1, 701, 642, 1136}, {-1, -516, 642, 1136}, {120, 125, 640, 1136}};
    g.arrow = tk::Vec2(88, 614);
    return g;
}

NodeRecord rec(std::string cls, std::string image, tk::Rect box) {
    NodeRecord r;
    r.className = std::move(cls);
    r.image = std::move(image);
    r.box = box;
    return r;
}

} // namespace

TEST(AutoplayerGuide, TouchesReachOnlyTheHole) {
    AutoplayGuide g = foodLesson();
    struct Case {
        tk::Vec2 p;
        bool open;
    } cases[] = {
        {{60, 660}, true},   // the station
        {{60, 720}, false},  // the upper band
        {{60, 600}, false},  // the lower band
        {{200, 660}, false}, // the block on the right
        {{-10, 660}, false}, // off the screen
        {{119, 660}, true},  // just left of the block
        {{120, 660}, false}, // the block's edge swallows too
    };
    for (const Case& c : cases) EXPECT_EQ(g.open(c.p), c.open) << c.p.x << "," << c.p.y;
    std::optional<tk::Vec2> hole = g.hole();
    ASSERT_TRUE(hole);
    EXPECT_NEAR(hole->x, 60, 6);
    EXPECT_NEAR(hole->y, 660, 6);
}

TEST(AutoplayerGuide, ChoosesWhatShowsThroughNearestTheArrow) {
    AutoplayGuide g = foodLesson();
    tk::Rect station{30, 620, 72, 72}, otherStation{130, 620, 72, 72}, guest{20, 640, 80, 300};
    // the planner's own wish wins when it shows through
    EXPECT_EQ(g.choose({otherStation}, tk::Vec2(50, 650)), tk::Vec2(50, 650));
    // a covered wish gives way to the candidate in the hole
    std::optional<tk::Vec2> p = g.choose({otherStation, station}, tk::Vec2(166, 656));
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, tk::Vec2(66, 656));
    // a candidate whose centre is covered is pressed where it shows through, nearest its centre
    p = g.choose({guest}, std::nullopt);
    ASSERT_TRUE(p);
    EXPECT_TRUE(g.open(*p));
    EXPECT_NEAR(p->y, 698, 4);
    // nothing to press in the hole: its centre
    p = g.choose({otherStation}, std::nullopt);
    ASSERT_TRUE(p);
    EXPECT_TRUE(g.open(*p));
}

TEST(AutoplayerGuide, AStepCoveringEverythingOffersNoPress) {
    AutoplayGuide g;
    g.shown = true;
    g.screen = kScreen;
    g.masks = {{-320, 125, 1280, 1136}, {-1, -600, 642, 1136}, {-1, 1000, 642, 1136}};
    EXPECT_FALSE(g.hole());
    EXPECT_FALSE(g.choose({{30, 620, 72, 72}}, tk::Vec2(60, 650)));
}

TEST(AutoplayerGuide, ReadsMasksAndArrowOfTheTopmostOverlay) {
    AutoplayView v;
    int root = v.add(rec("Scene", "", kScreen));
    int scene = v.add(rec("GameScene", "", kScreen), root);
    int old = v.add(rec("NewGuideLayer", "", kScreen), scene);
    v.add(rec("MenuItemSprite", "guide_mask.png", {0, 0, 640, 1385}), old);
    NodeRecord hiddenLayer = rec("NewGuideLayer", "", kScreen);
    hiddenLayer.visible = false;
    v.add(hiddenLayer, scene);
    int top = v.add(rec("NewGuideLayer", "", kScreen), scene);
    int content = v.add(rec("Layer", "", kScreen), top);
    v.add(rec("MenuItemSprite", "guide_mask.png", {-1, 701, 642, 1136}), content);
    NodeRecord hiddenMask = rec("MenuItemSprite", "guide_mask.png", {0, 0, 640, 700});
    hiddenMask.visible = false;
    v.add(hiddenMask, content);
    v.add(rec("MenuItemSprite", "", {}), content); // the full-screen block has no size of its own
    v.add(rec("Sprite", "guide_box_sj.png", {170, 700, 60, 60}), content);

    AutoplayGuide g = AutoplayGuide::read(v, kScreen);
    ASSERT_TRUE(g.shown);
    ASSERT_EQ(g.masks.size(), 2u) << "the topmost overlay's visible masks only";
    EXPECT_EQ(g.masks[0].origin.y, 701);
    EXPECT_EQ(g.masks[1].size.width, kScreen.size.width);
    ASSERT_TRUE(g.arrow);
    EXPECT_EQ(*g.arrow, tk::Vec2(200, 730));
    EXPECT_FALSE(AutoplayGuide::read(AutoplayView(), kScreen).shown);
}

TEST(AutoplayerGuide, ThePhoneLessonPointsAtTheEmptyCell) {
    // the phone screen under its lesson: a hole over the second cell, the arrow beside it; the pause
    // button of the shift shows through a gap at the top but is never what a lesson wants
    AutoplayView v;
    int game = v.add(rec("GameScene", "", {}));
    v.add(rec("MenuItemImage", "gs_ztan.png", {570, 1290, 52, 52}), game);
    int phone = v.add(rec("PhoneLayer", "", {}), game);
    v.add(rec("Sprite", "gez_bg.png", {18, 758, 96, 140}), phone);
    v.add(rec("Sprite", "gez_bg.png", {120, 758, 96, 140}), phone);
    v.add(rec("Sprite", "food_102.png", {138, 798, 60, 60}), phone); // a picture, not pressable itself
    int lesson = v.add(rec("NewGuideLayer", "", {}), game);
    v.add(rec("MenuItemImage", "guide_box_b.png", {0, 0, 640, 758}), lesson);
    v.add(rec("MenuItemImage", "guide_box_b.png", {0, 898, 640, 380}), lesson);
    v.add(rec("MenuItemImage", "guide_box_b.png", {0, 758, 120, 140}), lesson);
    v.add(rec("MenuItemImage", "guide_box_b.png", {216, 758, 424, 140}), lesson);
    v.add(rec("Sprite", "guide_box_sj.png", {200, 740, 40, 40}), lesson);
    std::vector<tk::Rect> pressables = AutoplayGuide::pressables(v);
    ASSERT_EQ(pressables.size(), 2u) << "the two cells; neither the pause button nor the lesson's own masks";
    AutoplayGuide g = AutoplayGuide::read(v, kScreen);
    std::optional<tk::Vec2> p = g.choose(pressables, tk::Vec2(66, 828)); // a wish under a mask
    ASSERT_TRUE(p);
    EXPECT_TRUE(tk::Rect(120, 758, 96, 140).containsPoint(*p));
}
