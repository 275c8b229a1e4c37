/*
 * Opens hint dialogs over the map scene of the preview fixture and presses their buttons. Each
 * test goes through the same steps: open a hint by its type, wait for the slide-in, tap a button
 * found by its tag, then look at the scene, the game data and any layer that opened in its place.
 * The difference between closing at once and closing after a slide is part of what is checked, so
 * the time run between a tap and a check matters.
 */
#include "framework/HintLayer.h"
#include "../map/PreviewTestFixture.h"
#include "engine/scene/MenuItem.h"
#include "framework/StoreLayer.h"
#include "framework/StoreRules.h"

namespace {

class HintLayerTest : public PreviewTestFixture {
protected:
    HintLayer* open(int type) {
        EXPECT_TRUE(HintLayer::showOnce(type));
        // The slide-in must be over before a button can be tapped at its final place.
        run(0.5);
        return dynamic_cast<HintLayer*>(scene->getChildByTag(HintLayer::kTag));
    }
    static std::vector<int> buttonTags(HintLayer* h) {
        std::vector<int> out;
        for (tk::Node* n : find(h, [](tk::Node* n) { return dynamic_cast<tk::MenuItem*>(n) != nullptr; }))
            out.push_back(n->getTag());
        // Sorted, so the tests compare which buttons exist and not the order in which they were
        // added.
        std::sort(out.begin(), out.end());
        return out;
    }
    static tk::Node* button(HintLayer* h, int tag) {
        auto found =
            find(h, [tag](tk::Node* n) { return dynamic_cast<tk::MenuItem*>(n) && n->getTag() == tag; });
        return found.empty() ? nullptr : found[0];
    }
    // A player's tap on the button, after the slide-in and the bounce.
    void press(HintLayer* h, int tag) {
        tk::Node* item = button(h, tag);
        // An ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE(item, nullptr);
        tap(item);
    }
    void TearDown() override {
        // The hook is static and may hold a lambda that refers to a test's local variables, so it
        // must not outlive the test.
        HintLayer::openRoulette = nullptr;
        PreviewTestFixture::TearDown();
    }
};

TEST_F(HintLayerTest, ButtonsOfEveryTypeAndBothPowerForms) {
    struct Case {
        int type, levelMax;
        std::vector<int> tags;
        std::string title;
    };
    // Type 3 appears twice because its buttons depend on the level reached: at levelMax 3 it
    // offers tags 0 and 3, from 4 on also the video button with tag 1. Tag 0 is the close button.
    const std::vector<Case> cases{{1, 4, {0, 1, 100}, "hint_bt_1_"}, {2, 1, {0, 2}, "hint_bt_2_"},
                                  {3, 3, {0, 3}, "hint_bt_3_"},      {3, 4, {0, 1, 3}, "hint_bt_3_"},
                                  {4, 9, {0, 4}, "hint_bt_4_"},      {5, 1, {0, 5}, "hint_bt_5_"}};
    for (const Case& c : cases) {
        // Type and level in one number: type 3 at level 4 shows as 34.
        SCOPED_TRACE(c.type * 10 + c.levelMax);
        GameData::getInstance()->levelMax = c.levelMax;
        HintLayer* h = open(c.type);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(buttonTags(h), c.tags);
        EXPECT_EQ(withImage(h, c.title + std::to_string(GameData::getInstance()->language) + ".png").size(),
                  1u);
        // A hint still in the scene would make the next showOnce refuse.
        h->removeFromParent();
    }
    EXPECT_EQ(HintLayer::createHint(0), nullptr);
    EXPECT_EQ(HintLayer::createHint(6), nullptr);
}

TEST_F(HintLayerTest, OnlyOneHintAtATime) {
    ASSERT_NE(open(3), nullptr);
    EXPECT_FALSE(HintLayer::showOnce(2));
    size_t hints = 0;
    // The comparison counts as 0 or 1, so this adds up the children that carry the hint's tag.
    for (auto& c : scene->getChildren()) hints += c->getTag() == HintLayer::kTag;
    EXPECT_EQ(hints, 1u);
}

TEST_F(HintLayerTest, CoinSpinChargesOnlyWhenTheRouletteOpens) {
    GameData* gd = GameData::getInstance();
    int opened = 0;
    struct Case {
        uint32_t money;
        bool roulette;
        uint32_t after;
        int opened;
        bool stays;
    };
    // The spin costs 500. With 499 it is refused although the roulette is there; with 600 but no
    // roulette nothing is charged; with exactly 500 the money drops to 0, the roulette opens once
    // and the hint goes.
    const Case cases[] = {{499, true, 499, 0, true}, {600, false, 600, 0, true}, {500, true, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        opened = 0;
        HintLayer::openRoulette = nullptr;
        if (c.roulette)
            HintLayer::openRoulette = [&](tk::Node*) {
                ++opened;
                return true;
            };
        gd->money = c.money;
        HintLayer* h = open(1);
        ASSERT_NE(h, nullptr);
        press(h, 100);
        run(0.3);
        EXPECT_EQ(gd->money, c.after);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(scene->getChildByTag(HintLayer::kTag) != nullptr, c.stays);
        // In the two refused cases the hint stays open and has to be cleared by hand before the
        // next one can open.
        if (tk::Node* left = scene->getChildByTag(HintLayer::kTag)) left->removeFromParent();
    }
}

TEST_F(HintLayerTest, StoreButtonsWithoutTheMapAndCloseSlideOut) {
    HintLayer* h = open(3);
    ASSERT_NE(h, nullptr);
    press(h, 0);
    // Checked with no time run since the tap: the close button starts a slide, and the layer
    // leaves only when that has ended.
    EXPECT_NE(scene->getChildByTag(HintLayer::kTag), nullptr); // still sliding
    run(0.3);
    EXPECT_EQ(scene->getChildByTag(HintLayer::kTag), nullptr);

    // In the shift there is no map for the store: the hint only closes.
    tk::RefPtr<tk::Node> map(scene->getChildByTag(102));
    map->removeFromParent();
    for (int type : {2, 3}) {
        h = open(type);
        ASSERT_NE(h, nullptr);
        press(h, type);
        EXPECT_NE(scene->getChildByTag(HintLayer::kTag), nullptr) << type;
        run(0.3);
        EXPECT_EQ(scene->getChildByTag(HintLayer::kTag), nullptr) << type;
    }
}

TEST_F(HintLayerTest, StoreButtonsOpenTheStoreOnTheMapAtOnce) {
    const std::pair<int, int> cases[] = {{2, kStoreCoinPage}, {3, kStorePowerPage}};
    for (const auto& [type, page] : cases) {
        HintLayer* h = open(type);
        ASSERT_NE(h, nullptr);
        press(h, type);
        // No time is run after the tap, so the hint must go in the same step that opens the store,
        // unlike the slide without a map.
        EXPECT_EQ(scene->getChildByTag(HintLayer::kTag), nullptr) << type;
        auto* store = dynamic_cast<StoreLayer*>(mapLayer->getChildByTag(StoreLayer::kTag));
        ASSERT_NE(store, nullptr) << type;
        EXPECT_EQ(store->getLocalZOrder(), StoreLayer::kZ);
        EXPECT_EQ(store->currentPage(), page);
        store->removeFromParent();
    }
}

TEST_F(HintLayerTest, VideoRequestClosesAtOnceAndTakesThePreviewAlong) {
    GameData::getInstance()->levelMax = 4;
    // The return layer holds the tag of the preview added below, which is how the hint can find
    // it. After the request it must be back at 70000.
    GameData::getInstance()->returnLayer = 70002;
    // The preview that found no power: the roulette after the video must not open behind it.
    mapLayer->addChild(tk::Layer::create(), 10, 70002);
    HintLayer* h = open(3);
    press(h, 1);
    EXPECT_EQ(scene->getChildByTag(HintLayer::kTag), nullptr);
    EXPECT_EQ(mapLayer->getChildByTag(70002), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

} // namespace
