/*
 * Checks that a tabbed popup keeps its current tab, its visible page and its lit button in step. A
 * small subclass supplies three blank pages, and the fixture hangs it in a running scene. The
 * tests then hand a tab button straight to toggleCallback instead of simulating a touch, and read
 * back currentTab, the multiplex's enabled layer and the buttons' selected indices, which have to
 * agree after every switch.
 */
#include "framework/TabbedPopup.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Three plain pages on three tabs, opened on `first`.
class ThreePages : public TabbedPopup {
public:
    using PopupLayer::beginLeaving;
    using TabbedPopup::init;
    // The content layer has to exist before addPages, which builds the multiplex inside it. The
    // start tab is also set beforehand, because the strip and the multiplex are expected to come
    // up on it without any tap.
    bool init(int first) {
        if (!TabbedPopup::init()) return false;
        content = tk::Layer::create();
        addChild(content, 2);
        for (auto& p : pages) p = tk::Layer::create();
        setCurrentTab(first);
        addPages(content, {pages[0], pages[1], pages[2]},
                 {"tab_0.png",
                  "tab_1.png",
                  [](int tab, int on) { return std::to_string(tab) + std::to_string(on); },
                  0.5f,
                  0,
                  {320, 1000}},
                 1000);
        return true;
    }
    tk::RefPtr<tk::Layer> content;
    std::array<tk::RefPtr<tk::Layer>, 3> pages;
};

class TabbedPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Director::reset();
        GameData::reset();
        scene = tk::Scene::create();
        tk::Director::getInstance()->runWithScene(scene);
    }
    // The fixture lets go of its own scene reference before the director is reset, so no test
    // passes nodes on to the next one.
    void TearDown() override {
        scene.reset();
        tk::Director::reset();
        GameData::reset();
    }
    tk::RefPtr<ThreePages> open(int first) {
        auto popup = tk::makeRef<ThreePages>(first);
        EXPECT_NE(popup, nullptr);
        scene->addChild(popup, 10);
        return popup;
    }
    // Reads the buttons from left to right, with 1 for lit and 0 for unlit, so a single comparison
    // also catches a second lit tab.
    static std::array<unsigned, 3> states(const TabbedPopup& p) {
        return {p.tabButton(0)->getSelectedIndex(), p.tabButton(1)->getSelectedIndex(),
                p.tabButton(2)->getSelectedIndex()};
    }
    tk::RefPtr<tk::Scene> scene;
};

TEST_F(TabbedPopupTest, OpensOnItsTabWithThePagesInOneMultiplexUnderTheStrip) {
    // Tries the first and the last page. The popup of the first round stays in the scene, so every
    // check goes through the local pointer and not through a scene lookup.
    for (int first : {0, 2}) {
        auto popup = open(first);
        ASSERT_NE(popup->multiplex(), nullptr);
        EXPECT_EQ(popup->multiplex()->getParent(), popup->content.get());
        EXPECT_EQ(popup->multiplex()->getLocalZOrder(), TabbedPopup::kMultiplexZ);
        EXPECT_EQ(popup->multiplex()->getLayerCount(), 3u);
        EXPECT_EQ(popup->multiplex()->getEnabledLayer(), first);
        EXPECT_EQ(popup->currentTab(), first);
        for (int tab = 0; tab < 3; ++tab) {
            ASSERT_NE(popup->tabButton(tab), nullptr);
            EXPECT_EQ(popup->tabButton(tab)->getTag(), tab);
            EXPECT_EQ(popup->tabButton(tab)->getSelectedIndex(), tab == first ? 1u : 0u) << tab;
        }
        // The buttons' parent needs a higher z order than the multiplex, or the pages would be
        // drawn over the strip.
        EXPECT_GT(popup->tabButton(0)->getParent()->getLocalZOrder(), TabbedPopup::kMultiplexZ);
    }
}

TEST_F(TabbedPopupTest, ATabShowsItsPageAndLightsItselfAlone) {
    auto popup = open(0);
    popup->toggleCallback(popup->tabButton(2));
    EXPECT_EQ(popup->currentTab(), 2);
    EXPECT_EQ(popup->multiplex()->getEnabledLayer(), 2);
    EXPECT_EQ(states(*popup), (std::array<unsigned, 3>{0, 0, 1}));
    // The current tab tapped again stays lit (a toggle flips itself on a tap) and shows the same page.
    popup->tabButton(2)->setSelectedIndex(0);
    popup->toggleCallback(popup->tabButton(2));
    EXPECT_EQ(states(*popup), (std::array<unsigned, 3>{0, 0, 1}));
    EXPECT_EQ(popup->multiplex()->getEnabledLayer(), 2);
    popup->toggleCallback(nullptr); // not a tab: nothing
    EXPECT_EQ(popup->currentTab(), 2);
}

TEST_F(TabbedPopupTest, NoTabSwitchesOnceThePopupLeaves) {
    auto popup = open(1);
    // Leaving has to be accepted first, as the test is about what happens after it. The popup
    // opened on tab 1, so a switch to tab 0 that slipped through would show in both checks below.
    ASSERT_TRUE(popup->beginLeaving());
    popup->toggleCallback(popup->tabButton(0));
    EXPECT_EQ(popup->currentTab(), 1);
    EXPECT_EQ(popup->multiplex()->getEnabledLayer(), 1);
}

} // namespace
