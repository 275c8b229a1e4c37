/*
 * Exercises menus by sending touches through the real event dispatcher into a running scene. A
 * touch goes to the menu first, which claims it when it begins on an available item, and otherwise
 * falls through to a background listener whose counter shows the miss. Later moves and the release
 * go to whoever claimed the start, so the tests read selection, image visibility and callback
 * counts after each step. The last tests leave touches aside and check the layout of items and the
 * names they describe.
 */
#include "engine/scene/Menu.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

// Makes an opaque white sprite; the name goes to its texture and comes back from describe as the
// image name.
RefPtr<Sprite> box(int w, int h, const std::string& name = "box") {
    std::vector<uint8_t> px(size_t(w * h * 4), 255);
    return Sprite::createWithTexture(Texture2D::createWithPixels(px, w, h, true, name));
}

// A menu at (200, 200) with one 100 x 50 item centred on it (x 150..250, y 175..225), over a
// background listener that claims whatever reaches it.
class MenuTest : public testing::Test {
public:
    // The Director is reset before anything is made, so each test builds its scene on a fresh one.
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        normal = box(100, 50, "normal");
        pressed = box(100, 50, "pressed");
        disabled = box(100, 50, "disabled");
        item = MenuItemSprite::create(normal, pressed, disabled, [this](Ref* sender) {
            ++fired;
            lastSender = sender;
        });
        menu = Menu::create(item);
        menu->setPosition(200, 200);
        scene->addChild(menu);
        auto bg = EventListenerTouchOneByOne::create();
        bg->onTouchBegan = [this](Touch*, Event*) {
            ++background;
            return true;
        };
        // The tests need the menu to be asked before this listener: with the order reversed, the
        // background would claim each touch and no item would fire.
        ed()->addEventListenerWithFixedPriority(bg, 10);
    }
    // The menu, item and scene references go before the reset; the three sprites stay held until
    // the fixture itself is destroyed.
    void TearDown() override {
        menu.reset();
        item.reset();
        scene.reset();
        Director::reset();
    }
    // Fetched at each call, so no dispatcher pointer is kept across a Director::reset.
    EventDispatcher* ed() { return Director::getInstance()->getEventDispatcher(); }
    void down(Vec2 p) { ed()->dispatchTouch(TouchPhase::Began, 1, p); }
    void move(Vec2 p) { ed()->dispatchTouch(TouchPhase::Moved, 1, p); }
    void up(Vec2 p) { ed()->dispatchTouch(TouchPhase::Ended, 1, p); }
    // The comma runs down before up, and both use touch id 1, so they form one touch.
    void tap(Vec2 p) { down(p), up(p); }

    RefPtr<Scene> scene;
    RefPtr<Sprite> normal, pressed, disabled;
    RefPtr<MenuItemSprite> item;
    RefPtr<Menu> menu;
    // The background counter rises once per touch start that the menu leaves unclaimed.
    int fired = 0, background = 0;
    Ref* lastSender = nullptr;
    const Vec2 inside{200, 200}, outside{300, 300};
};

} // namespace

TEST_F(MenuTest, TapOnItemFiresWithTheItemAndSwallows) {
    tap(inside);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, item.get());
    EXPECT_EQ(background, 0);
    EXPECT_FALSE(item->isSelected());
    tap({151, 176}); // just inside the corner
    EXPECT_EQ(fired, 2);
}

TEST_F(MenuTest, SelectedStateFollowsTheFingerAndReleaseOverTheItemFires) {
    down(inside);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Leaving the item drops the selection but not the claim: the menu goes on following this
    // touch, so coming back to (210, 190) selects the item again.
    move(outside);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    move({210, 190});
    EXPECT_TRUE(item->isSelected());
    up({210, 190});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ReleaseElsewhereDoesNothing) {
    down(inside);
    move(outside);
    up(outside);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->isSelected());
    // a touch that began off the item is not the menu's, even if it ends on it
    down(outside);
    up(inside);
    EXPECT_EQ(fired, 0);
    // Only the second touch counts here; the first began on the item and was swallowed.
    EXPECT_EQ(background, 1);
}

TEST_F(MenuTest, UnavailableItemsAreNotClaimed) {
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> make;
        std::function<void(MenuTest&)> undo;
    } cases[] = {
        {"disabled item", [](MenuTest& t) { t.item->setEnabled(false); },
         [](MenuTest& t) { t.item->setEnabled(true); }},
        {"disabled menu", [](MenuTest& t) { t.menu->setEnabled(false); },
         [](MenuTest& t) { t.menu->setEnabled(true); }},
        {"hidden item", [](MenuTest& t) { t.item->setVisible(false); },
         [](MenuTest& t) { t.item->setVisible(true); }},
        {"hidden ancestor", [](MenuTest& t) { t.scene->setVisible(false); },
         [](MenuTest& t) { t.scene->setVisible(true); }},
    };
    for (auto& c : cases) {
        // The background count starts again for each case, while fired is left alone and has to
        // stay 0 through all of them.
        background = 0;
        c.make(*this);
        tap(inside);
        EXPECT_EQ(fired, 0) << c.name;
        EXPECT_EQ(background, 1) << c.name;
        c.undo(*this);
    }
    // With every case undone the item fires again, which shows that the zeros above came from the
    // states and not from a dead menu.
    tap(inside);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, DisabledImageShowsWhileDisabled) {
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    NodeInfo info;
    item->describe(info);
    EXPECT_EQ(info.image, "normal");
    EXPECT_EQ(info.enabled, true);
}

TEST_F(MenuTest, TopmostOverlappingItemWins) {
    int second = 0;
    auto over = MenuItemSprite::create(box(100, 50), box(100, 50), [&](Ref*) { ++second; });
    // Relative to the menu, so this item covers x 170..270. The point (200, 200) lies on both
    // items and goes to the one added later; x = 160 is left of 170 and reaches only the first.
    over->setPosition(20, 0);
    menu->addChild(over);
    tap(inside);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fired, 0);
    tap({160, 200}); // only the first item is here
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The callback drops the scene's and the fixture's references while the menu is still handling
    // the release, so the dispatch has to keep alive what it still uses. The lambda captures only
    // the fixture, which outlives the item.
    item->setCallback([this](Ref*) {
        ++fired;
        menu->removeFromParent();
        menu.reset();
        item.reset();
    });
    tap(inside);
    EXPECT_EQ(fired, 1);
    tap(inside);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(background, 1);
}

TEST_F(MenuTest, OpacityCascadesIntoItemImages) {
    menu->setOpacity(100);
    EXPECT_EQ(normal->getDisplayedOpacity(), 100);
    // The pressed image is hidden at this point and still takes the new opacity, so it is right
    // when it next shows.
    EXPECT_EQ(pressed->getDisplayedOpacity(), 100);
}

TEST_F(MenuTest, ToggleAdvancesThenCalls) {
    std::vector<unsigned> seen;
    auto off = MenuItemSprite::create(box(80, 40, "off"), nullptr);
    auto on = MenuItemSprite::create(box(80, 40, "on"), nullptr);
    RefPtr<MenuItemToggle> toggle;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* s) { seen.push_back(static_cast<MenuItemToggle*>(s)->getSelectedIndex()); },
        RefPtr<MenuItem>(off), RefPtr<MenuItem>(on));
    auto m = Menu::create(RefPtr<MenuItem>(toggle));
    m->setPosition(500, 500);
    scene->addChild(m);
    NodeInfo info;
    toggle->describe(info);
    EXPECT_EQ(info.selected, false);
    EXPECT_EQ(info.image, "off");
    tap({500, 500});
    tap({500, 500});
    tap({500, 500});
    // The index goes 0 to 1, wraps to 0, then 1 again. A callback run before the advance would
    // have seen 0, 1, 0.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    toggle->describe(info);
    EXPECT_EQ(info.selected, true);
    EXPECT_EQ(info.image, "on");
    toggle->setSelectedIndex(7); // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    tap({500, 500});
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MenuTest, AlignmentCentresItemsWithPadding) {
    auto a = MenuItemSprite::create(box(100, 50), nullptr);
    auto b = MenuItemSprite::create(box(60, 30), nullptr);
    b->setScale(2); // counted at its scaled size: 120 x 60
    auto m = Menu::create(RefPtr<MenuItem>(a), RefPtr<MenuItem>(b));
    // Widths 100 + 10 + 120 make 230, starting at -115: a is centred at -115 + 50 = -65 and b at
    // -115 + 110 + 60 = 55.
    m->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(-65, 0)); // total 230: -115 .. 115
    EXPECT_EQ(b->getPosition(), Vec2(55, 0));
    // Stacks from the top down and sets x back to 0: a is centred at 60 - 25 = 35 and b at 60 - 50
    // - 10 - 30 = -30.
    m->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 35)); // total 120: 60 .. -60
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTest, MenuItemImageNamesItsNormalImage) {
    auto img = MenuItemImage::create("btn.png", "");
    ASSERT_TRUE(img);
    NodeInfo info;
    img->describe(info);
    EXPECT_EQ(info.image, "btn.png");
    EXPECT_EQ(img->getSelectedImage(), nullptr);
}
