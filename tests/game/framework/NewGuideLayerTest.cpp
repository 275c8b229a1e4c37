/*
 * Puts the guide overlay over a kitchen screen and taps through it to see which touches get past.
 * A listener under the overlay counts what reaches it, so a hole in the masks shows as a higher
 * count and a covered place as an unchanged one. The steps are known by number: some leave a hole
 * over a target, some block everything, and one closes on any tap. Other tests look at the masks'
 * geometry and at the text box and arrow while they appear.
 */
#include "framework/NewGuideLayer.h"
#include "../shift/ServingTestFixture.h"
#include "engine/scene/Label.h"
#include "framework/Utils.h"

namespace {

// The overlay over a screen that counts the touches reaching it.
class NewGuideLayerTest : public ServingTestFixture {
protected:
    void SetUp() override {
        ServingTestFixture::SetUp();
        under = tk::EventListenerTouchOneByOne::create();
        under->onTouchBegan = [this](tk::Touch*, tk::Event*) {
            ++reached;
            // Returning true claims the touch, as a real button would; the count has gone up by
            // then.
            return true;
        };
        // The listener takes its priority from the kitchen's place in the scene graph, so an
        // overlay drawn above it is asked first and can swallow the touch.
        tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under,
                                                                                                  kitchen);
    }
    NewGuideLayer* show(int state) {
        // Only one overlay may be present, or the masks of the former step would block the holes
        // of the next.
        scene->removeChildByTag(NewGuideLayer::kTag);
        auto g = NewGuideLayer::create(state);
        if (!g) return nullptr;
        scene->addChild(g, NewGuideLayer::kZOrder, NewGuideLayer::kTag);
        run(0.3);
        // The local handle ends here. The scene owns the overlay from now on, so the raw pointer
        // is valid only until the overlay is removed.
        return g.get();
    }
    // Compares the count before and after one tap, so earlier taps don't matter.
    bool reaches(tk::Vec2 p) {
        int before = reached;
        tap(p);
        return reached > before;
    }
    tk::RefPtr<tk::EventListenerTouchOneByOne> under;
    int reached = 0;
};

TEST_F(NewGuideLayerTest, HolesLetTheTargetThroughAndMasksSwallowTheRest) {
    struct Case {
        int state;
        NewGuideLayer::Point target, elsewhere;
        bool bottomOpen = false; // the phone steps' masks stop short of the screen's foot
    };
    // 0.2404 of the design width of 640 is about 153.9.
    float seat1 = 0.2404f * 640; // seat 1's x on the design width
    const Case cases[] = {
        {5101, {185, 240, true}, {320, 700}},   {5102, {426, 520}, {320, 1300}},
        {5201, {seat1, 960, true}, {320, 600}}, // the guest's order box
        {5202, {69, 650}, {170, 650}},          // ingredient 101, not 102 beside it
        {5203, {170, 654}, {69, 650}},          // ingredient 102, not 101
        {5204, {341, 388}, {143, 384}},         // the cook button, not the pass
        {5207, {seat1, 800, true}, {320, 400}}, // the guest's figure
        {5208, {seat1, 787, true}, {320, 400}}, // the coin pile
        {5301, {572, 343}, {320, 1300}, true},  // the telephone
        {5303, {546, 290}, {320, 1300}, true},  // the call button
        {5401, {140, 251}, {320, 1300}},        // the bin
        {5502, {486, 660}, {577, 660}},         // the first drink, not the second
        {5503, {seat1, 960, true}, {320, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto* g = show(c.state);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(NewGuideLayer::state, c.state);
        // The table holds design coordinates, and these must be turned into screen points before
        // the tap.
        EXPECT_TRUE(reaches(NewGuideLayer::toScreen(c.target)));
        EXPECT_FALSE(reaches(NewGuideLayer::toScreen(c.elsewhere)));
        // The corners of the screen are covered.
        for (tk::Vec2 corner : {tk::Vec2(2, 2), tk::Vec2(2, 1383), tk::Vec2(637, 2), tk::Vec2(637, 1383)})
            if (corner.y > 100 || !c.bottomOpen) {
                // On the phone steps the two lower corners, at y = 2, are skipped since the masks
                // end above them. The upper corners, at y = 1383, are checked on every step.
                EXPECT_FALSE(reaches(corner)) << corner.x << "," << corner.y;
            }
    }
}

// The veil is even: no two shown masks lie over the same place (it would show darker there).
TEST_F(NewGuideLayerTest, NoTwoMasksOverlap) {
    for (int state : {5101, 5102, 5201, 5202, 5203, 5204, 5207, 5208, 5301, 5302, 5303, 5401, 5502, 5503}) {
        SCOPED_TRACE(state);
        auto* g = show(state);
        ASSERT_NE(g, nullptr);
        std::vector<tk::Rect> shown;
        for (const tk::Node* m : g->masks)
            if (m->isVisible())
                for (const auto& item : m->getChildren()) {
                    tk::Rect r = item->getBoundingBox();
                    // A child's box is relative to its mask. Adding the mask's position brings the
                    // boxes of different masks into one space, where they can be compared; this
                    // holds as long as the masks themselves aren't scaled or turned.
                    r.origin = r.origin + m->getPosition();
                    shown.push_back(r);
                }
        // With fewer than two shapes the loops below would compare nothing and pass.
        ASSERT_GE(shown.size(), 2u);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // The width of the common part; it is negative when the two lie apart. Spans 0 to
                // 100 and 99.5 to 200 share 0.5, which is allowed as a seam.
                float w = std::min(shown[i].getMaxX(), shown[j].getMaxX()) -
                          std::max(shown[i].getMinX(), shown[j].getMinX());
                float h = std::min(shown[i].getMaxY(), shown[j].getMaxY()) -
                          std::max(shown[i].getMinY(), shown[j].getMinY());
                EXPECT_FALSE(w > 1 && h > 1) << "masks " << i << " and " << j; // a hair where they meet
            }
    }
}

TEST_F(NewGuideLayerTest, WaitingStepsBlockEverythingAndTheBlockerShowsNothing) {
    // State 0 is the plain blocker; the others are steps during which the player has to wait.
    for (int state : {0, 5205, 5206, 5304, 5501}) {
        SCOPED_TRACE(state);
        auto* g = show(state);
        ASSERT_NE(g, nullptr);
        // Points that are holes or targets in other steps are among these, so a mask left open by
        // mistake would show.
        for (tk::Vec2 p : {tk::Vec2(320, 692), tk::Vec2(69, 650), tk::Vec2(341, 388), tk::Vec2(150, 960)})
            EXPECT_FALSE(reaches(p));
        EXPECT_EQ(g->getParent(), scene.get()) << "waiting steps stay until the shift moves on";
    }
    auto* blocker = show(0);
    EXPECT_EQ(blocker->textBox, nullptr);
    EXPECT_EQ(blocker->arrow, nullptr);
}

TEST_F(NewGuideLayerTest, FailedDishDoneClosesOnAnyTap) {
    auto* g = show(5402);
    // Keeps the overlay alive after the tap has removed it, so that its parent can still be asked.
    tk::RefPtr<NewGuideLayer> keep(g);
    // The closing tap is itself swallowed. Only the second tap at the same place, below, reaches
    // the screen underneath.
    EXPECT_FALSE(reaches({500, 1000}));
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_EQ(NewGuideLayer::state, 5402) << "the state outlives the overlay";
    EXPECT_TRUE(reaches({500, 1000}));
}

TEST_F(NewGuideLayerTest, TextArrowAndAppearing) {
    // Made directly and not through show(), which would run 0.3 s and miss the start of the fade.
    auto g = NewGuideLayer::create(5202);
    ASSERT_NE(g, nullptr);
    scene->addChild(g, NewGuideLayer::kZOrder, NewGuideLayer::kTag);
    ASSERT_NE(g->textBox, nullptr);
    ASSERT_NE(g->arrow, nullptr);
    EXPECT_EQ(g->textBox->getImageName(), "guide_box_s.png");
    tk::Vec2 at = Utils::setAbsolutePos(439, 971);
    EXPECT_EQ(g->textBox->getOpacity(), 0);
    run(0.17);
    // About halfway through, the box is still 20 under its final place; 0.2 s later it has arrived
    // and is fully opaque.
    EXPECT_NEAR(g->textBox->getPositionY(), at.y - 20, 2);
    run(0.2);
    EXPECT_EQ(g->textBox->getPosition(), at);
    EXPECT_EQ(g->textBox->getOpacity(), 255);
    EXPECT_GT(g->arrow->getNumberOfRunningActions(), 0u) << "the arrow pulses";
    const tk::Label* text = nullptr;
    for (const auto& c : g->contentLayer->getChildren())
        if (auto* l = dynamic_cast<const tk::Label*>(c.get())) text = l;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), ReadJson::getInstance()->getStringByKey("yd_ms_5202"));
    EXPECT_FALSE(text->getString().empty());
    // The text must wrap within 80 percent of the box's width, with 1 allowed for rounding.
    EXPECT_LE(text->getContentSize().width, g->textBox->getContentSize().width * 0.8f + 1);
    EXPECT_EQ(NewGuideLayer::create(5209), nullptr) << "no such step";
}

} // namespace
