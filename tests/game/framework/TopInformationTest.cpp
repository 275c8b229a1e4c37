/*
 * Covers the currency bar: what its labels show, where its pills sit, which store page a pill
 * opens, and how its animations are timed. The bar is reached through its singleton, so the
 * fixture resets the shared state around each test. A recording factory and page switcher take the
 * place of the real store, which lets a tap be judged by the page numbers that land in two
 * vectors. Animations are moved on by running the director's main loop in small steps, so arrival
 * times can be checked to within a few milliseconds.
 */
#include "framework/TopInformation.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/ScreenRegistry.h"
#include "framework/VisibleRect.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class TopInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        GameData::reset();
        // The factory returns a bare node without a tag or z order. Whatever the tests later find
        // under kStoreTag was therefore tagged and placed by the bar's own code.
        ScreenRegistry::add(TopInformation::kStoreTag, [this](int page) {
            opened.push_back(page);
            return tk::Node::create();
        });
        ScreenRegistry::setStorePageSwitcher([this](tk::Node*, int page) { switched.push_back(page); });
        scene = tk::Scene::create();
        tk::Director::getInstance()->runWithScene(scene);
    }
    // Both registered lambdas capture this fixture, so they are cleared here. Left in the
    // registry, they would write into the vectors of a destroyed object.
    void TearDown() override {
        ScreenRegistry::add(TopInformation::kStoreTag, nullptr);
        ScreenRegistry::setStorePageSwitcher(nullptr);
        scene.reset();
        tk::Director::reset();
        GameData::reset();
    }
    // The raw pointer stays valid after the local reference ends because the scene owns the layer.
    tk::Node* addLayer(int tag) {
        auto l = tk::Layer::create();
        scene->addChild(l, 0, tag);
        return scene->getChildByTag(tag);
    }
    static TopInformation* bar() { return TopInformation::getInstance(); }
    // Each pill is a menu on the bar's layer whose first child is the item that gets tapped. The
    // result is null when the menu is absent or its child is not a menu item.
    static tk::MenuItem* pill(int tag) {
        auto* menu = bar()->mLayer->getChildByTag(tag);
        return menu ? dynamic_cast<tk::MenuItem*>(menu->getChildren()[0].get()) : nullptr;
    }
    // Runs the loop in steps of at most 1000 so that actions and callbacks fire close to their
    // real time. For example, 2500 is run as 1000, 1000 and 500.
    static void advance(tk::Micros total) {
        for (; total > 0; total -= 1000)
            tk::Director::getInstance()->mainLoop(std::min<tk::Micros>(1000, total));
    }

    tk::RefPtr<tk::Scene> scene;
    std::vector<int> opened, switched;
};

TEST_F(TopInformationTest, LabelsShowTheCurrenciesAndHidePowerWhileInfinite) {
    struct Case {
        uint32_t cash, money;
        int power, powerMax;
        bool infinite;
        const char *cashText, *moneyText, *powerText;
    };
    // Finite and infinite rows alternate on the same bar, so the third row also proves that the
    // power label and the add button come back once infinite power ends.
    const Case cases[] = {
        {12, 3400, 7, 30, false, "12", "3400", "7/30"},
        {0, 0, 0, 30, true, "0", "0", "0/30"},
        {5, 250000, 45, 31, false, "5", "250000", "45/31"}, // power above its maximum
        {1, 2, 3, 30, true, "1", "2", "3/30"},
    };
    for (const Case& c : cases) {
        auto* gd = GameData::getInstance();
        gd->cash = c.cash, gd->money = c.money, gd->power = c.power, gd->powerMax = c.powerMax;
        gd->infinitePower = c.infinite;
        bar()->updataTopData();
        EXPECT_EQ(bar()->lbCash->getString(), c.cashText);
        EXPECT_EQ(bar()->lbMoney->getString(), c.moneyText);
        EXPECT_EQ(bar()->lbPower->getString(), c.powerText);
        EXPECT_EQ(bar()->lbPower->isVisible(), !c.infinite);
        EXPECT_EQ(bar()->pPowerAdd->isVisible(), !c.infinite);
        EXPECT_TRUE(bar()->pPower->isVisible());
        // The infinite icon is required only while it is needed. On the first, finite row it may
        // still be null, hence the guarded check below.
        if (c.infinite) {
            ASSERT_TRUE(bar()->pPowerInfinite);
        }
        if (bar()->pPowerInfinite) {
            EXPECT_EQ(bar()->pPowerInfinite->isVisible(), c.infinite);
        }
    }
}

TEST_F(TopInformationTest, PillsSitAtTheirPlacesBelowTheInset) {
    // The reset comes before the frame size and the inset are set, so that the bar read below is
    // laid out with these values and not with earlier ones.
    TopInformation::reset();
    tk::Director::getInstance()->setFrameSize({1080, 2340});
    GameData::getInstance()->topInset = 50;
    float right = VisibleRect::right().x;
    struct Case {
        int tag;
        float x;
    };
    // Here the visible width is 1385 * 1080 / 2340, about 639.23. Pill 1 keeps a fixed x, pill 2
    // scales with the width to about 331.6, and pill 3 keeps 92 units from the right edge, at
    // about 547.23. The shared y of 1290 lies 45 below the inset's lower edge, 1385 - 50 = 1335.
    const Case cases[] = {{1, TopInformation::kCashX}, {2, 332.f / 640 * right}, {3, right - 92}};
    for (const Case& c : cases) {
        auto* menu = bar()->mLayer->getChildByTag(c.tag);
        ASSERT_TRUE(menu) << c.tag;
        EXPECT_FLOAT_EQ(menu->getPositionX(), c.x) << c.tag;
        EXPECT_FLOAT_EQ(menu->getPositionY(), 1290) << c.tag;
    }
    EXPECT_FLOAT_EQ(bar()->pPower->getPositionX(), right - 92 - 58);
    EXPECT_FLOAT_EQ(bar()->pPowerAdd->getPositionX(), right - 92 + 59);
}

TEST_F(TopInformationTest, PillTapClosesThePopupAndOpensTheStoreOnItsPage) {
    auto* map = addLayer(TopInformation::kMapLayerTag);
    bar()->attachTo(map, 15);
    EXPECT_EQ(bar()->getParent(), map);
    // An empty node plays the open popup. The tap finds it through returnLayer, so its tag and
    // that field must match.
    map->addChild(tk::Node::create(), 10, 70003);
    GameData::getInstance()->returnLayer = 70003;

    bar()->menuCallback(pill(1));
    EXPECT_EQ(map->getChildByTag(70003), nullptr);
    ASSERT_EQ(opened, std::vector<int>{TopInformation::kCoinPage});
    auto* store = map->getChildByTag(TopInformation::kStoreTag);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getLocalZOrder(), TopInformation::kStoreZ);

    // An open store turns its page; no second store.
    bar()->menuCallback(pill(3));
    // Pill 2 leads to the coin page just as pill 1 did, so the switcher sees the power page and
    // then the coin page while the factory count stays at one.
    bar()->menuCallback(pill(2));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(switched, (std::vector<int>{TopInformation::kPowerPage, TopInformation::kCoinPage}));
}

TEST_F(TopInformationTest, InTheShiftTheStoreOpensOnTheShiftLayer) {
    // No map layer exists in this scene, so the store has to end up on the shift layer instead.
    auto* shift = addLayer(TopInformation::kShiftLayerTag);
    bar()->attachTo(shift, 49);
    bar()->menuCallback(pill(3));
    ASSERT_EQ(opened, std::vector<int>{TopInformation::kPowerPage});
    EXPECT_TRUE(shift->getChildByTag(TopInformation::kStoreTag));
}

TEST_F(TopInformationTest, RemoveBeforeLayerTakesOnlyTheReturnLayersPopup) {
    auto* map = addLayer(TopInformation::kMapLayerTag);
    for (int tag : {70000, 70006, 70010}) map->addChild(tk::Node::create(), 10, tag);
    struct Case {
        int returnLayer, removed;
    };
    // A removed value of -1 marks a return layer that no child carries as its tag; the child count
    // must then stay as it was.
    for (Case c : {Case{70000, 70000}, Case{70006, 70006}, Case{70010, 70010}, Case{70004, -1}}) {
        GameData::getInstance()->returnLayer = c.returnLayer;
        size_t before = map->getChildrenCount();
        TopInformation::RemoveBeforeLayer();
        if (c.removed < 0) {
            EXPECT_EQ(map->getChildrenCount(), before);
        } else {
            EXPECT_EQ(map->getChildByTag(c.removed), nullptr) << c.returnLayer;
        }
    }
}

TEST_F(TopInformationTest, HopNeedsTheMapAndEndsAtRest) {
    bar()->topInfoAct(); // no map: nothing moves
    EXPECT_EQ(bar()->mLayer->getNumberOfRunningActions(), 0u);
    bar()->attachTo(addLayer(TopInformation::kMapLayerTag), 15);
    bar()->topInfoAct();
    // At 50 ms the layer is caught at an eighth of the visible height. The next two steps bracket
    // the end of the hop: it still runs at 199 ms and is over, back at endPos, at 201 ms.
    advance(50'000);
    EXPECT_FLOAT_EQ(bar()->mLayer->getPositionY(), VisibleRect::top().y / 8);
    advance(149'000);
    EXPECT_GT(bar()->mLayer->getNumberOfRunningActions(), 0u);
    advance(2000);
    EXPECT_EQ(bar()->mLayer->getPosition(), bar()->endPos);
    EXPECT_EQ(bar()->mLayer->getNumberOfRunningActions(), 0u);
}

TEST_F(TopInformationTest, InGameEntranceSlidesFromAboveToFiftyBelowRest) {
    bar()->attachTo(scene, 49);
    bar()->topUiActInGame();
    // The first position is read before any time passes, which shows that the call itself moves
    // the bar up to the top edge and leaves only the slide to the action.
    EXPECT_GT(bar()->mLayer->getPositionY(), VisibleRect::top().y - 1);
    advance(101'000);
    EXPECT_EQ(bar()->mLayer->getPosition(), bar()->endPos - tk::Vec2(0, 50));
}

TEST_F(TopInformationTest, PowerIconsFlyOneAfterAnotherAndLeave) {
    bar()->attachTo(scene, 15);
    auto content = tk::Node::create();
    scene->addChild(content, 20);
    for (bool toBar : {true, false}) {
        SCOPED_TRACE(toBar);
        int steps = 0, lasts = 0, stepsAtLast = -1;
        // The count is taken anew in each direction, and the icons are found by index from here
        // on, as they are appended behind the existing children.
        size_t before = content->getChildrenCount();
        bar()->mPowerAction(
            content, {406, 523}, toBar, [&] { ++steps; },
            [&] {
                ++lasts;
                stepsAtLast = steps;
            });
        ASSERT_EQ(content->getChildrenCount(), before + 3);
        // Compared as a multiset because only the three z values matter, not which icon holds
        // which.
        std::multiset<int> zs;
        for (size_t k = before; k < before + 3; ++k) zs.insert(content->getChildren()[k]->getLocalZOrder());
        EXPECT_EQ(zs, (std::multiset<int>{18, 19, 20}));
        tk::Vec2 startAt = content->getChildren()[before]->getPosition();
        tk::Vec2 bar_ = bar()->pPower->getPosition(); // the bar sits at the scene's origin
        EXPECT_EQ(startAt, toBar ? tk::Vec2(406, 523) : bar_);
        tk::Micros now = 0;
        for (int i = 0; i < 3; ++i) {
            // Arrivals are due at 300, 400 and 500 ms, and each is probed 2 ms before and 2 ms
            // after. For the second icon that means one step at 398 ms and two at 402 ms. The
            // final callback may come only with the third icon, after its step callback, which
            // stepsAtLast records.
            tk::Micros arrival = 300'000 + 100'000 * i;
            advance(arrival - 2000 - now);
            EXPECT_EQ(steps, i) << i;
            advance(4000);
            now = arrival + 2000;
            EXPECT_EQ(steps, i + 1) << i;
            EXPECT_EQ(lasts, i == 2 ? 1 : 0) << i;
        }
        EXPECT_EQ(lasts, 1);
        EXPECT_EQ(stepsAtLast, 3);
        // The icons must remove themselves, otherwise each purchase or payment would leave three
        // more nodes on the content.
        EXPECT_EQ(content->getChildrenCount(), before);
    }
}

} // namespace
