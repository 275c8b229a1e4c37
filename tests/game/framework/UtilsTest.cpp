/*
 * Pins down the coordinate helpers and the small builders for menus, toggles and labels. The
 * visible area is 1385 units high on each tested frame while its width follows the frame's aspect
 * ratio, so the converter tests set a frame size first and derive the expected edges from it. The
 * builder tests add to a bare parent node and inspect the resulting tree, calling activate on an
 * item where a tap is needed. No scene has to run for any of this.
 */
#include "framework/Utils.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "framework/VisibleRect.h"

#include <gtest/gtest.h>

namespace {

class UtilsTest : public ::testing::Test {
protected:
    // The frame size lives in the shared director, so it is reset on both sides of a test to keep
    // one test's screen out of the next.
    void SetUp() override { tk::Director::reset(); }
    void TearDown() override { tk::Director::reset(); }
    static void frame(float w, float h) { tk::Director::getInstance()->setFrameSize({w, h}); }
};

TEST_F(UtilsTest, ConvertersFollowTheVisibleAreaOnEveryFrameSize) {
    struct Case {
        float w, h;
        int inset;
    };
    // Tall phones, the design's own aspect, exactly 2:1 (not above 2), 16:9 and 4:3.
    const Case cases[] = {{1080, 2340, 50}, {720, 1558.125f, 50}, {1000, 2000, 0},
                          {1080, 1920, 0},  {1536, 2048, 0},      {1000, 2001, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        frame(c.w, c.h);
        // With the height fixed, only the width varies: 1080x1920 gives about 779.06 units, and
        // 720x1558.125 gives the design's own 640.
        float right = 1385 * c.w / c.h, top = 1385;
        EXPECT_FLOAT_EQ(VisibleRect::right().x, right);
        EXPECT_FLOAT_EQ(VisibleRect::top().y, top);
        EXPECT_EQ(Utils::getAspectRatioCount(), c.inset);

        // Relative positions stretch with the screen. Half of the 640 by 1385 design maps to half
        // of the visible area, and the design's far corner maps to the visible far corner.
        auto rel = Utils::setRelativePos(320, 692.5f);
        EXPECT_FLOAT_EQ(rel.x, right / 2);
        EXPECT_FLOAT_EQ(rel.y, top / 2);
        auto relEdge = Utils::setRelativePos(640, 1385);
        EXPECT_FLOAT_EQ(relEdge.x, right);
        EXPECT_FLOAT_EQ(relEdge.y, top);

        // Absolute keeps proportions: 100 design units left of centre stay 100 units left of centre.
        auto abs = Utils::setAbsolutePos(220, 100);
        EXPECT_FLOAT_EQ(abs.x, right / 2 - 100);
        EXPECT_FLOAT_EQ(abs.y, 100);

        // The design x of 594 is 46 short of 640, and that margin is what has to survive: on a
        // width of 779.06 the result is 733.06. The left variant needs no shift because the
        // visible area starts at 0, so it returns its input.
        auto r = Utils::setAbsoluteRightPos(594, 50);
        EXPECT_FLOAT_EQ(right - r.x, 46);
        EXPECT_FLOAT_EQ(r.y, 50);
        auto l = Utils::setAbsoluteLeftPos(46, 1340);
        EXPECT_FLOAT_EQ(l.x, 46);
        EXPECT_FLOAT_EQ(l.y, 1340);
    }
}

TEST_F(UtilsTest, RightAnchoredItemKeepsItsMarginOnAWiderScreen) {
    frame(1080, 1920); // wider than the design: about 779 units visible
    auto p = Utils::setAbsoluteRightPos(594, 50);
    EXPECT_GT(VisibleRect::right().x, Utils::kDesignWidth);
    EXPECT_FLOAT_EQ(VisibleRect::right().x - p.x, 46);
    EXPECT_GT(p.x, 594); // moved with the edge, not left at the design x
}

TEST_F(UtilsTest, VisibleRectCornersAndCentre) {
    frame(1080, 1920);
    float w = 1385.f * 1080 / 1920;
    EXPECT_EQ(VisibleRect::getVisibleRect(), tk::Rect(0, 0, w, 1385));
    EXPECT_EQ(VisibleRect::center(), tk::Vec2(w / 2, 692.5f));
    EXPECT_EQ(VisibleRect::left(), tk::Vec2(0, 692.5f));
    EXPECT_EQ(VisibleRect::bottom(), tk::Vec2(w / 2, 0));
    EXPECT_EQ(VisibleRect::leftTop(), tk::Vec2(0, 1385));
    EXPECT_EQ(VisibleRect::rightTop(), tk::Vec2(w, 1385));
    EXPECT_EQ(VisibleRect::leftBottom(), tk::Vec2(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), tk::Vec2(w, 0));
}

// A sprite with a given content size, standing in for a loaded image.
tk::RefPtr<tk::Sprite> sized(float w, float h) {
    auto s = tk::Sprite::create();
    s->setContentSize({w, h});
    return s;
}

TEST_F(UtilsTest, TwoCenterPutsThePairAroundXWithTheGap) {
    struct Case {
        float wa, wb, anchorA, anchorB, scaleA, gap, x;
    };
    // The pair is centred as one block. In the first row 100 + 10 + 60 = 170 units span 235 to 405
    // around 320, so the centred anchors land at 285 and 375. In the second the block spans 120 to
    // 280, and the edge anchors sit exactly on those ends. In the third the scaled width is 100,
    // the block spans -85 to 85, and the positions are -35 and 35.
    const Case cases[] = {
        {100, 60, 0.5f, 0.5f, 1, 10, 320}, // centred anchors
        {100, 60, 0.f, 1.f, 1, 0, 200},    // left and right anchors, no gap
        {50, 50, 0.5f, 0.f, 2, 20, 0},     // a scaled node counts with its scaled width
    };
    for (const Case& c : cases) {
        auto a = sized(c.wa, 30), b = sized(c.wb, 30);
        a->setAnchorPoint({c.anchorA, 0.5f});
        b->setAnchorPoint({c.anchorB, 0.5f});
        a->setScale(c.scaleA);
        // An arbitrary height that must come through unchanged, since the helper may move the pair
        // only along x.
        a->setPositionY(77);
        Utils::twoCenter(a, b, c.x, c.gap);
        // Bounding boxes already include anchor and scale, so the gap and the centre are measured
        // on the visible edges and not on raw positions.
        auto ra = a->getBoundingBox(), rb = b->getBoundingBox();
        EXPECT_FLOAT_EQ(rb.getMinX() - ra.getMaxX(), c.gap);
        EXPECT_FLOAT_EQ((ra.getMinX() + rb.getMaxX()) / 2, c.x);
        EXPECT_FLOAT_EQ(a->getPositionY(), 77);
    }
}

TEST_F(UtilsTest, ContainsPointUsesTheBoxInTheParentsSpace) {
    auto n = sized(100, 50);
    n->setPosition(200, 300); // box 150..250 x 275..325
    n->setScale(2);           // box 100..300 x 250..350
    EXPECT_TRUE(Utils::containsPoint(n, {290, 340}));
    // The misses lie 5 units outside the scaled box, one past its right side and one below its
    // bottom. A null node counts as not hit, so callers need no check of their own.
    EXPECT_FALSE(Utils::containsPoint(n, {305, 300}));
    EXPECT_FALSE(Utils::containsPoint(n, {200, 245}));
    EXPECT_FALSE(Utils::containsPoint(nullptr, {0, 0}));
}

TEST_F(UtilsTest, SpriteMenuCarriesTagScaleOpacityAnchorAndCascades) {
    auto parent = tk::Node::create();
    int taps = 0;
    // The sprites are kept in named references so that the item's state images can be compared by
    // identity further down.
    auto normal = sized(80, 40), pressed = sized(80, 40);
    auto label = sized(10, 10);
    normal->addChild(label);
    auto menu = Utils::getInstance()->addSpriteMenu(normal, pressed, [&](tk::Ref*) { ++taps; }, 7, {120, 340},
                                                    parent, 5, 1.5f, 128, {0, 1});
    ASSERT_TRUE(menu);
    EXPECT_EQ(parent->getChildByTag(7), menu.get());
    EXPECT_EQ(menu->getLocalZOrder(), 5);
    EXPECT_EQ(menu->getPosition(), tk::Vec2(120, 340));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* item = dynamic_cast<tk::MenuItemSprite*>(menu->getChildren()[0].get());
    ASSERT_TRUE(item);
    // The same tag goes on the menu and on the item inside it, so a lookup works at either level.
    // Scale, anchor and opacity are applied to the item, while position and z order belong to the
    // menu.
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_FLOAT_EQ(item->getScale(), 1.5f);
    EXPECT_EQ(item->getAnchorPoint(), tk::Vec2(0, 1));
    EXPECT_EQ(item->getOpacity(), 128);
    EXPECT_EQ(label->getDisplayedOpacity(), 128); // reaches the label on the state image
    EXPECT_EQ(item->getNormalImage(), normal.get());
    EXPECT_EQ(item->getSelectedImage(), pressed.get());
    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(UtilsTest, ButtonWithoutPressedImageUsesTheNormalOneAndCentresItsLabel) {
    auto parent = tk::Node::create();
    // Missing images still build the button (empty sprites), so the structure is visible here.
    auto menu =
        Utils::getInstance()->addMenu("nope_btn.png", "", "nope_label.png", nullptr, 3, {0, 0}, parent, 1);
    auto* item = dynamic_cast<tk::MenuItemSprite*>(menu->getChildren()[0].get());
    ASSERT_TRUE(item);
    auto* n = dynamic_cast<tk::Sprite*>(item->getNormalImage());
    auto* p = dynamic_cast<tk::Sprite*>(item->getSelectedImage());
    ASSERT_TRUE(n && p);
    // Even when both states use one image, they need separate sprites, each with its own copy of
    // the label, because the item holds them as two distinct state nodes.
    EXPECT_NE(n, p);
    ASSERT_EQ(n->getChildrenCount(), 1u);
    ASSERT_EQ(p->getChildrenCount(), 1u);
    EXPECT_EQ(n->getChildren()[0]->getPosition(),
              tk::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

TEST_F(UtilsTest, ToggleStartsInTheSelectedState) {
    auto parent = tk::Node::create();
    // Both toggles end up under the same parent, so the tag varies with the state to keep the
    // lookup by tag unambiguous.
    for (int selected : {0, 1}) {
        auto i0 = tk::MenuItemSprite::create(sized(10, 10), nullptr);
        auto i1 = tk::MenuItemSprite::create(sized(10, 10), nullptr);
        int seen = -1;
        // The callback captures this variable by reference and it is filled in only after the menu
        // has been built. That works because the callback first runs at activate, below.
        tk::MenuItemToggle* toggle = nullptr;
        auto menu = Utils::getInstance()->addToggleWithItem(
            i0, i1, [&](tk::Ref*) { seen = int(toggle->getSelectedIndex()); }, 40 + selected, {5, 5}, parent,
            selected, 2);
        toggle = dynamic_cast<tk::MenuItemToggle*>(menu->getChildren()[0].get());
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->getTag(), 40 + selected);
        EXPECT_EQ(parent->getChildByTag(40 + selected), menu.get());
        EXPECT_EQ(int(toggle->getSelectedIndex()), selected);
        toggle->activate(); // a tap flips to the other state before the callback reads it
        EXPECT_EQ(seen, 1 - selected);
    }
}

TEST_F(UtilsTest, LabelsAndBitmapFontsArePlacedAndAdded) {
    auto parent = tk::Node::create();
    auto l = Utils::getInstance()->addLabel("12", "", 30, parent, {10, 20}, 4, tk::Color3B::RED);
    EXPECT_EQ(l->getString(), "12");
    EXPECT_EQ(l->getColor(), tk::Color3B::RED);
    EXPECT_EQ(l->getPosition(), tk::Vec2(10, 20));
    EXPECT_EQ(l->getParent(), parent.get());
    EXPECT_EQ(l->getLocalZOrder(), 4);
    auto b = Utils::getInstance()->addBMFont("bmFont/missing.fnt", "34", parent, 6,
                                             tk::TextHAlignment::CENTER, {30, 40});
    ASSERT_TRUE(b);
    // Centre alignment shows up as a centred anchor, so the given position is the middle of the
    // text and not its left edge.
    EXPECT_EQ(b->getAnchorPoint(), tk::Vec2(0.5f, 0.5f));
    EXPECT_EQ(b->getLocalZOrder(), 6);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

} // namespace
