/*
 * Drives a scroll view with synthetic touches and fixed time steps, and checks its offset, its
 * delegate calls, its clipping and how it shares touches with buttons inside it. The offset is the
 * container's position relative to the view: 0 is the upper limit, and it grows negative as the
 * content moves left or down. Touches go through the director's dispatcher in world coordinates,
 * so the view's position (50, 50) has to be added to a point in the view. Animations advance only
 * when a test runs frames.
 */
#include "engine/scene/ScrollView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// Counts the scroll notifications. The view is given a plain pointer to it, so it has to outlive
// its use by the view; as a fixture member it is still there when TearDown drops the view.
struct CountingDelegate : ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};

// A 100 x 100 view at (50, 50) over a 300 x 500 container, in a running scene.
class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        // Starts from a fresh director, so listeners and scenes of an earlier test cannot take
        // part in this one.
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        view = ScrollView::create(Size(100, 100));
        view->setContentSize(Size(300, 500));
        view->setPosition(50, 50);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    void TearDown() override {
        view.reset();
        scene.reset();
        Director::reset();
    }
    EventDispatcher* ed() { return Director::getInstance()->getEventDispatcher(); }
    // One step is 1/60 s in microseconds, rounded up: 9 steps make 150003, just past 0.15 s, where
    // 16666 would fall short.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(16667);
    }
    RefPtr<Scene> scene;
    RefPtr<ScrollView> view;
    CountingDelegate delegate;
};

} // namespace

TEST(ScrollClampTest, Table) {
    struct Case {
        Vec2 offset, min, max, expected;
    } cases[] = {
        {{-50, -50}, {-200, -400}, {0, 0}, {-50, -50}},
        {{10, 20}, {-200, -400}, {0, 0}, {0, 0}},
        {{-900, -900}, {-200, -400}, {0, 0}, {-200, -400}},
        // content smaller than the view: the min side (content's top at the view's top) wins
        {{0, 0}, {0, 40}, {0, 0}, {0, 40}},
        {{0, -10}, {0, 40}, {0, 0}, {0, 40}},
    };
    // The results match limiting to max first and to min second, which decides the cases where min
    // lies above max: y -10 passes max 0, then min 40 lifts it to 40.
    for (auto& c : cases) {
        Vec2 got = clampContainerOffset(c.offset, c.min, c.max);
        EXPECT_EQ(got, c.expected) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(ScrollViewTest, LimitsComeFromTheContainerSize) {
    EXPECT_EQ(view->getViewSize(), Size(100, 100));
    EXPECT_EQ(view->getContainerSize(), Size(300, 500));
    // The lower limit is view size minus container size: 100 - 300 = -200 and 100 - 500 = -400.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-200, -400));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(-1000, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, 0));
    view->getContainer()->setScale(2); // a scaled container scrolls over its scaled size
    EXPECT_EQ(view->minContainerOffset(), Vec2(-500, -900));
}

TEST_F(ScrollViewTest, DragMovesAlongTheDirectionAfterTheThreshold) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    // Starts between the limits -400 and 0, so the first moves are not cut off by either.
    view->setContentOffset(Vec2(0, -200));
    ed()->dispatchTouch(TouchPhase::Began, 1, {100, 100});
    // The view counts as dragging from the first touch, while isTouchMoved below is checked once
    // the threshold is passed.
    EXPECT_TRUE(view->isDragging());
    // The 30 sideways do not count towards the threshold, because the direction is vertical.
    ed()->dispatchTouch(TouchPhase::Moved, 1, {130, 105}); // 5 up: still a tap
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    ed()->dispatchTouch(TouchPhase::Moved, 1, {140, 125}); // past the threshold: this move's 20 up counts
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -180));
    EXPECT_TRUE(view->isTouchMoved());
    ed()->dispatchTouch(TouchPhase::Moved, 1, {140, 900}); // held at the top limit
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    ed()->dispatchTouch(TouchPhase::Ended, 1, {140, 900});
    EXPECT_FALSE(view->isDragging());
    EXPECT_GT(delegate.calls, 0);
}

TEST_F(ScrollViewTest, TouchOutsideTheViewIsNotClaimed) {
    int behind = 0;
    auto l = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and still returns true, so this listener claims what
    // reaches it. It stands for whatever lies behind the view.
    l->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
    ed()->addEventListenerWithFixedPriority(l, 10);
    ed()->dispatchTouch(TouchPhase::Began, 1, {10, 10});
    ed()->dispatchTouch(TouchPhase::Ended, 1, {10, 10});
    EXPECT_EQ(behind, 1);
    ed()->dispatchTouch(TouchPhase::Began, 1, {60, 60}); // inside: claimed and swallowed
    ed()->dispatchTouch(TouchPhase::Ended, 1, {60, 60});
    EXPECT_EQ(behind, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration) {
    // Taken first, so that calls made while the fixture was set up are not counted.
    int before = delegate.calls;
    view->setContentOffset(Vec2(-100, -300), true);
    // Starting the animation does not move the container; the first frame does.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(view->isAnimating());
    frames(4);
    Vec2 mid = view->getContentOffset();
    EXPECT_LT(mid.x, 0);
    EXPECT_GT(mid.x, -100);
    frames(5); // 9 frames of 1/60 s reach 0.15 s
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -300));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_GE(delegate.calls - before, 9);
    // an animated target outside the limits stops at the limit
    view->setContentOffset(Vec2(50, 50), true);
    // One frame more than the 9 that the duration needs.
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, BounceablePullsPastTheLimitAndSlidesBack) {
    view->setBounceable(true);
    view->setDirection(ScrollView::Direction::VERTICAL);
    ed()->dispatchTouch(TouchPhase::Began, 1, {100, 100});
    // The offset is already at its upper limit 0, so the whole move is overshoot and 20 becomes
    // 10.
    ed()->dispatchTouch(TouchPhase::Moved, 1, {100, 120}); // 20 up past the top: half of it
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 10));
    ed()->dispatchTouch(TouchPhase::Ended, 1, {100, 120});
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
    view->getContainer()->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 300, 500));
    auto backend = std::make_unique<HeadlessRenderBackend>();
    // The renderer takes ownership of the backend, so the plain pointer is taken before the move
    // and is valid only while r lives.
    auto* b = backend.get();
    b->setKeepBatches(true);
    Renderer r(std::move(backend));
    r.render(*scene);
    ASSERT_EQ(b->batches().size(), 1u);
    EXPECT_TRUE(b->batches()[0].clipped);
    // The child fills the whole 300 x 500 container, yet the clip is the view's own rectangle in
    // world coordinates.
    EXPECT_EQ(b->batches()[0].clip, Rect(50, 50, 100, 100));
}

namespace {

// A 40 x 40 button at (20, 20) of the container (view space while the offset is 0), and another
// one at (20, 150), scrolled out of the 100 x 100 view.
class ButtonsInScrollViewTest : public ScrollViewTest {
protected:
    void SetUp() override {
        // The base part creates the view that the rest of this method fills.
        ScrollViewTest::SetUp();
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentOffset(Vec2(0, 0));
        std::vector<uint8_t> px(40 * 40 * 4, 255);
        auto make = [&](Vec2 at) {
            // Both buttons raise the same counter, so a test has to arrange its touches so that
            // the count tells which one was hit.
            auto item = MenuItemSprite::create(
                Sprite::createWithTexture(Texture2D::createWithPixels(px, 40, 40, true, "b")), nullptr,
                [this](Ref*) { ++fired; });
            auto menu = Menu::create(RefPtr<MenuItem>(item));
            menu->setPosition(at);
            view->getContainer()->addChild(menu);
        };
        make({20, 20});
        make({20, 150});
    }
    int fired = 0;
};

} // namespace

TEST_F(ButtonsInScrollViewTest, TapPressesTheButton) {
    ed()->dispatchTouch(TouchPhase::Began, 1, {70, 70}); // world = view (50, 50) + (20, 20)
    ed()->dispatchTouch(TouchPhase::Moved, 1, {72, 73}); // a wobble, not a drag
    ed()->dispatchTouch(TouchPhase::Ended, 1, {72, 73});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ButtonsInScrollViewTest, DragFromAButtonScrollsInstead) {
    ed()->dispatchTouch(TouchPhase::Began, 1, {70, 60});
    ed()->dispatchTouch(TouchPhase::Moved, 1, {70, 50});
    ed()->dispatchTouch(TouchPhase::Moved, 1, {70, 40});
    // The move that passes the threshold counts in full: 60 to 50 gives -10, and 50 to 40 gives
    // -20.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -20)); // handed over at the first move (10 > 8)
    EXPECT_TRUE(view->isDragging());
    ed()->dispatchTouch(TouchPhase::Moved, 1, {70, 60}); // back over the button: still a drag
    ed()->dispatchTouch(TouchPhase::Ended, 1, {70, 60});
    // Once the view has taken over the touch the press is gone, even though the finger is released
    // where it started.
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ButtonsInScrollViewTest, ButtonOutsideTheViewIsNotPressed) {
    ed()->dispatchTouch(TouchPhase::Began, 1, {70, 200}); // where the clipped button lies
    ed()->dispatchTouch(TouchPhase::Ended, 1, {70, 200});
    EXPECT_EQ(fired, 0);
    // The far button moves from y 150 to 20 and the near one from 20 to -110, so the press below
    // can come only from the far one.
    view->setContentOffset(Vec2(0, -130)); // scrolled into view: now at y 20..60 of the view
    ed()->dispatchTouch(TouchPhase::Began, 1, {70, 70});
    ed()->dispatchTouch(TouchPhase::Ended, 1, {70, 70});
    EXPECT_EQ(fired, 1);
}
