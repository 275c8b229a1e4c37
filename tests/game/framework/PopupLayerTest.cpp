/*
 * Runs PopupLayer in a live scene and checks what it does to touches, to the return layer and to
 * its own place in the tree. The fixture builds a fresh Director and GameData, with a map layer
 * whose listener counts the touches that get through. A test puts a popup on that map, steps the
 * main loop by hand and then reads positions, running actions, listener counts or the touch count.
 * Slides and callbacks move on only as frames are stepped, so a check made before settle() sees
 * the state at the start or partway.
 */
#include "framework/PopupLayer.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/ActionUtil.h"
#include "framework/ScreenTags.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

#include <gtest/gtest.h>

namespace {

// The smallest popup there is: the base with its tools in reach.
class BarePopup : public PopupLayer {
public:
    using PopupLayer::addDimming;
    using PopupLayer::beginLeaving;
    using PopupLayer::claimReturnLayer;
    using PopupLayer::close;
    using PopupLayer::setPanel;
    using PopupLayer::slideIn;
    using PopupLayer::slideOut;
    static tk::RefPtr<BarePopup> create() { return tk::makeRef<BarePopup>(); }
    // The count is static and never set back, so a test has to save it first and check the
    // difference.
    ~BarePopup() override { ++destroyed; }
    static inline int destroyed = 0;
};

class PopupLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        GameData::reset();
        // Close is expected to put the map's tag back, so every test starts from it.
        GameData::getInstance()->returnLayer = ScreenTags::kMap;
        scene = tk::Scene::create();
        map = tk::Layer::create();
        scene->addChild(map, 0, TopInformation::kMapLayerTag);
        tk::Director::getInstance()->runWithScene(scene);
        under = tk::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener sits at the map's place in the scene
        // graph, so a popup above the map gets its say first.
        under->onTouchBegan = [this](tk::Touch*, tk::Event*) {
            ++mapTouches;
            return true;
        };
        tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, map);
        frames(1);
    }
    // The fixture drops its listener and nodes before the Director is reset, so it holds none of
    // them past the engine they were registered with.
    void TearDown() override {
        under.reset();
        map.reset();
        scene.reset();
        tk::Director::reset();
        GameData::reset();
    }
    // Steps one sixtieth of a second at a time, in microseconds. settle() counts on that rate: 0.1
    // s * 60 is 6 frames, and 10 more make 16.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) tk::Director::getInstance()->mainLoop(16667);
    }
    // Past every motion the base starts (a tenth of a second each way).
    static void settle() { frames(int(ActionUtil::getInstance()->layerTime * 60) + 10); }
    // Sends one whole tap under a single touch id. A frame runs after the press and after the
    // release, so anything put off to the next frame is done before the caller looks.
    void tapAt(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frames(1);
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
        frames(1);
    }
    // The returned reference keeps the popup alive after it closes, which is why tests may still
    // ask for its parent. The null check is an EXPECT because an ASSERT returns without a value
    // and will not compile in a function that returns one.
    tk::RefPtr<BarePopup> open(int z = 10) {
        auto popup = BarePopup::create();
        EXPECT_NE(popup, nullptr);
        map->addChild(popup, z);
        frames(1);
        return popup;
    }
    static float height() { return tk::Director::getInstance()->getVisibleSize().height; }

    tk::RefPtr<tk::Scene> scene;
    tk::RefPtr<tk::Layer> map;
    tk::RefPtr<tk::EventListenerTouchOneByOne> under;
    int mapTouches = 0;
};

TEST_F(PopupLayerTest, TakesEveryTouchWhileItIsUpAndNoneOnceClosed) {
    const tk::Size s = tk::Director::getInstance()->getVisibleSize();
    // Two opposite corners, one unit inside the edge, and the middle, so a popup that covered only
    // its panel would be caught.
    const tk::Vec2 places[] = {{1, 1}, {s.width / 2, s.height / 2}, {s.width - 1, s.height - 1}};
    tapAt(places[1]);
    ASSERT_EQ(mapTouches, 1); // the map hears touches with nothing over it
    auto popup = open();
    for (tk::Vec2 p : places) tapAt(p);
    EXPECT_EQ(mapTouches, 1) << "a touch reached the screen under the popup";
    popup->close();
    EXPECT_EQ(popup->getParent(), nullptr);
    frames(1);
    // The popup is still held by this test, so leaving the map, and not being destroyed, has to be
    // what ends its hold on touches.
    tapAt(places[0]);
    EXPECT_EQ(mapTouches, 2);
}

TEST_F(PopupLayerTest, ItsOwnTouchHandlerStillKeepsTheTouchesFromTheScreenBelow) {
    auto popup = open();
    int heard = 0;
    // Replaces only the handler. The listener stays the swallowing one, so the popup hears the tap
    // once and the map's count stays at 0.
    popup->swallowListener()->onTouchBegan = [&](tk::Touch*, tk::Event*) {
        ++heard;
        return true;
    };
    tapAt({100, 100});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(mapTouches, 0);
}

// The reward panel's way: nothing is taken (nor registered) until the popup says so.
TEST_F(PopupLayerTest, APopupThatSwallowsLaterLetsTouchesThroughUntilThen) {
    class Later : public PopupLayer {
    public:
        bool init() override { return initWithoutSwallowing(); }
        using PopupLayer::swallowTouches;
    };
    auto* dispatcher = tk::Director::getInstance()->getEventDispatcher();
    // Listener counts are compared with this one, since the fixture's own listener is already
    // registered.
    const size_t before = dispatcher->listenerCount();
    auto popup = tk::makeRef<Later>();
    map->addChild(popup, 10);
    EXPECT_EQ(popup->swallowListener(), nullptr);
    EXPECT_EQ(dispatcher->listenerCount(), before);
    tapAt({100, 100});
    EXPECT_EQ(mapTouches, 1);
    popup->swallowTouches();
    popup->swallowTouches(); // once only
    EXPECT_EQ(dispatcher->listenerCount(), before + 1);
    tapAt({100, 100});
    EXPECT_EQ(mapTouches, 1);
    // Taken off the map and then released by its last holder, the popup must take its one listener
    // along.
    popup->removeFromParent();
    popup.reset();
    EXPECT_EQ(dispatcher->listenerCount(), before);
}

// The value goes from kMap to 70005 with the claim, stays 70005 when the upper popup closes, and
// is kMap again only after the claiming one has closed.
TEST_F(PopupLayerTest, CloseGivesReturnLayerBackOnlyWhenThePopupClaimedIt) {
    auto* gd = GameData::getInstance();
    auto claiming = open();
    claiming->claimReturnLayer(70005);
    EXPECT_EQ(gd->returnLayer, 70005);
    // One that never claims it (the store, a hint) leaves the claim of the popup under it alone.
    auto over = open(20);
    over->close();
    EXPECT_EQ(gd->returnLayer, 70005);
    claiming->close();
    EXPECT_EQ(gd->returnLayer, ScreenTags::kMap);
    EXPECT_EQ(claiming->getParent(), nullptr);
}

// Here close() runs inside the callback of a slide that the popup itself started, at a time when
// the map alone keeps it alive. It must still be destroyed exactly once, leave the map empty and
// give the return layer back.
TEST_F(PopupLayerTest, ClosingFromItsOwnSlideOutLeavesNothingBehind) {
    const int before = BarePopup::destroyed;
    {
        auto popup = open();
        popup->claimReturnLayer(70009);
        auto content = tk::Layer::create();
        popup->addChild(content, 2);
        // The callback gets a plain pointer. A counted one would have the popup's own slide hold a
        // reference to it, and the destruction check is about the map's hold alone.
        BarePopup* raw = popup.get();
        popup.reset(); // the map holds it now, as it holds every popup
        raw->slideOut(content.get(), PopupLayer::Bar::Stays, [raw] { raw->close(); });
    }
    settle();
    EXPECT_EQ(BarePopup::destroyed, before + 1);
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(GameData::getInstance()->returnLayer, ScreenTags::kMap);
}

// Both bar modes must move the content alike. The bar's own motion is checked in the next test.
TEST_F(PopupLayerTest, SlidesDownFromOneScreenAboveAndBackUp) {
    for (PopupLayer::Bar bar : {PopupLayer::Bar::Moves, PopupLayer::Bar::Stays}) {
        SCOPED_TRACE(bar == PopupLayer::Bar::Moves ? "bar moves" : "bar stays");
        auto popup = open();
        auto content = tk::Layer::create();
        popup->addChild(content, 2);
        int arrived = 0, gone = 0;
        popup->slideIn(content, bar, [&] { ++arrived; });
        // No frame has run yet: slideIn itself must put the content one screen up, or it would
        // show in its final place first.
        EXPECT_FLOAT_EQ(content->getPosition().y, height());
        // Two of about six frames, so the content must be strictly between start and end, with the
        // callback still to come.
        frames(2);
        EXPECT_GT(content->getPosition().y, 0.f);
        EXPECT_LT(content->getPosition().y, height());
        EXPECT_EQ(arrived, 0);
        settle();
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(content->getPosition(), tk::Vec2(0, 0));
        popup->slideOut(content, bar, [&] { ++gone; });
        settle();
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(content->getPosition(), tk::Vec2(0, height()));
        // The way out must not call the arrival callback a second time.
        EXPECT_EQ(arrived, 1);
        popup->close();
    }
}

// The bar is one shared instance, so each slide is settled before the next starts. Otherwise an
// action left over from the last one would be counted with the new one.
TEST_F(PopupLayerTest, TheCurrencyBarBobsOnlyWithTheMapsSlide) {
    auto* bar = TopInformation::getInstance();
    scene->addChild(bar, 50);
    frames(1);
    for (PopupLayer::Bar mode : {PopupLayer::Bar::Stays, PopupLayer::Bar::Moves}) {
        auto popup = open();
        auto content = tk::Layer::create();
        popup->addChild(content, 2);
        popup->slideIn(content, mode, [] {});
        // Counted straight after the call, before a frame can finish the action: exactly one for
        // Moves and none for Stays.
        EXPECT_EQ(bar->mLayer->getNumberOfRunningActions(), mode == PopupLayer::Bar::Moves ? 1u : 0u);
        settle();
        popup->slideOut(content, mode, [] {});
        EXPECT_EQ(bar->mLayer->getNumberOfRunningActions(), mode == PopupLayer::Bar::Moves ? 1u : 0u);
        settle();
        popup->close();
    }
}

TEST_F(PopupLayerTest, DimsTheWholeScreenBehindItsContent) {
    auto popup = open();
    auto content = tk::Layer::create();
    popup->addChild(content, 2);
    tk::LayerColor* dim = popup->addDimming();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getParent(), popup.get());
    EXPECT_EQ(dim->getLocalZOrder(), 0);
    // kDimColor carries an alpha, but a node keeps colour and opacity apart, so the two are
    // compared separately.
    EXPECT_EQ(dim->getColor(), (tk::Color3B{kDimColor.r, kDimColor.g, kDimColor.b}));
    EXPECT_EQ(dim->getOpacity(), kDimColor.a);
    EXPECT_EQ(dim->getContentSize(), tk::Director::getInstance()->getVisibleSize());
    EXPECT_LT(dim->getLocalZOrder(), content->getLocalZOrder());
}

// beginLeaving() is the guard for the way out: it answers true to the first call alone, and
// whoever gets false must not start another slide.
TEST_F(PopupLayerTest, LeavesOnlyOnce) {
    auto popup = open();
    EXPECT_FALSE(popup->isLeaving());
    EXPECT_TRUE(popup->beginLeaving());
    EXPECT_TRUE(popup->isLeaving());
    EXPECT_FALSE(popup->beginLeaving()); // a second close tap while it slides out
    EXPECT_TRUE(popup->isLeaving());
}

// A map panel names its parts and gets the whole way in and out: slide, dimming and pop, buttons off,
// slide away, close.
TEST_F(PopupLayerTest, APanelGoesTheWholeWayInAndOutFromItsParts) {
    auto* gd = GameData::getInstance();
    auto popup = open();
    popup->claimReturnLayer(70005);
    auto content = tk::Layer::create();
    popup->addChild(content, 2);
    auto background = tk::Node::create();
    content->addChild(background, 0);
    auto menu = tk::Menu::create(tk::MenuItem::create([](tk::Ref*) {}));
    content->addChild(menu, 1);
    auto tab = tk::MenuItem::create([](tk::Ref*) {});
    content->addChild(tk::Menu::create(tab), 1);
    // The menu goes in as a whole, while the tab is listed by itself, without the menu around it.
    // Both kinds must be off once the panel leaves.
    popup->setPanel(content, background, {menu.get()}, {tab.get()});

    popup->inAction();
    EXPECT_FLOAT_EQ(content->getPosition().y, height());
    EXPECT_EQ(popup->getChildrenCount(), 1u); // no dimming before it has arrived
    settle();
    EXPECT_EQ(content->getPosition(), tk::Vec2(0, 0));
    // The content and the dimming that came on arrival. The loop below makes sure the new child is
    // a colour layer at order 0, behind the content at 2.
    ASSERT_EQ(popup->getChildrenCount(), 2u);
    int dims = 0;
    for (const auto& child : popup->getChildren())
        dims += dynamic_cast<tk::LayerColor*>(child.get()) && child->getLocalZOrder() == 0;
    EXPECT_EQ(dims, 1);
    EXPECT_GT(background->getNumberOfRunningActions(), 0u); // the pop

    // Lets the pop run on before the way out begins.
    settle();
    // Leaving is marked and the buttons are off within this call, before a frame runs, so no tap
    // can slip in between.
    popup->outAction();
    EXPECT_TRUE(popup->isLeaving());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(tab->isEnabled());
    popup->outAction(); // a second tap on the way out starts nothing
    // From here the map holds the last reference, and the end of the slide has to close the popup.
    popup.reset();
    settle();
    EXPECT_EQ(map->getChildrenCount(), 0u);
    EXPECT_EQ(gd->returnLayer, ScreenTags::kMap);
}

// Without setPanel() the steps have nothing to work on. outAction() must not even mark the popup
// as leaving, since no slide would follow to close it.
TEST_F(PopupLayerTest, APopupWithoutAPanelIgnoresThePanelSteps) {
    auto popup = open();
    popup->inAction();
    popup->inCallback();
    popup->outAction();
    settle();
    EXPECT_FALSE(popup->isLeaving());
    EXPECT_EQ(popup->getChildrenCount(), 0u);
    EXPECT_EQ(popup->getParent(), map.get());
}

// A swiping popup (the sign-in calendar, the event list) hears every touch first and claims none; its
// listener has a fixed priority, so it must go with the popup however the popup goes.
TEST_F(PopupLayerTest, TheSwipeListenerHearsFirstAndGoesWithThePopup) {
    class Swiper : public PopupLayer {
    public:
        bool init() override {
            // The base's init adds the swallowing listener. With the one swipe listener that makes
            // the two counted below.
            if (!PopupLayer::init()) return false;
            listenForSwipes(-2);
            listenForSwipes(-2); // once only
            return true;
        }
        bool onTouchBegan(tk::Touch*, tk::Event*) override {
            ++began;
            // Claims the touch so that its moves and its end are sent here as well.
            return true;
        }
        void onTouchMoved(tk::Touch*, tk::Event*) override { ++moved; }
        void onTouchEnded(tk::Touch*, tk::Event*) override { ++ended; }
        int began = 0, moved = 0, ended = 0;
    };
    auto* dispatcher = tk::Director::getInstance()->getEventDispatcher();
    const size_t before = dispatcher->listenerCount();
    // Way 0 stops the listener and then removes the popup, way 1 only removes it, and way 2 drops
    // the last outside reference and empties the map, so the popup is destroyed.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        const int heardBefore = mapTouches;
        auto popup = tk::makeRef<Swiper>();
        map->addChild(popup, 10);
        EXPECT_TRUE(popup->hasSwipeListener());
        EXPECT_EQ(dispatcher->listenerCount(), before + 2); // the swallowing one and the swipe's
        dispatcher->dispatchTouch(tk::TouchPhase::Began, 0, {100, 100});
        dispatcher->dispatchTouch(tk::TouchPhase::Moved, 0, {60, 100});
        dispatcher->dispatchTouch(tk::TouchPhase::Cancelled, 0, {60, 100});
        EXPECT_EQ(popup->began, 1);
        EXPECT_EQ(popup->moved, 1);
        EXPECT_EQ(popup->ended, 1); // a cancel ends the swipe
        EXPECT_EQ(mapTouches, heardBefore);
        // Taken before way 2 clears the counted reference.
        Swiper* raw = popup.get();
        if (way == 0) raw->removeTouchEvent(); // asked to stop
        if (way <= 1) raw->removeFromParent(); // or just taken off the map, as the store does
        if (way == 2) {
            popup.reset(); // or gone with the scene's reset below
            map->removeAllChildren();
        }
        // Checked before a frame runs: the listener must be gone at once, not at the next update.
        EXPECT_EQ(dispatcher->listenerCount(), before);
        frames(1);
        tapAt({100, 100});
        EXPECT_EQ(mapTouches, heardBefore + 1);
        // Empty in way 2. In the other two the popup still lives, and its count of 1 shows that
        // the last tap did not reach it.
        if (popup) {
            EXPECT_FALSE(popup->hasSwipeListener());
            EXPECT_EQ(popup->began, 1);
        }
    }
}

} // namespace
