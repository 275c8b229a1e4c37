/*
 * Covers the milestone rewards, first as plain functions (the table, the amounts, the choice) and
 * then through the RewardLabel panel on a map. The panel makes its choice from GameData when it is
 * added, so a test sets levelMax and the balances before show(). Payment comes with collect(),
 * which also marks the pair under its AMM key in ConfigXml, and a marked pair is not offered
 * again. A feature marker is marked without a collect(), after its icon has flown.
 */
#include "framework/RewardLabel.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "framework/ScreenRegistry.h"
#include "framework/TopInformation.h"
#include "game/data/SaveDirFixture.h"

#include <set>

namespace {

TEST(MilestoneRewardsTest, TableIsInLevelOrderWithUniqueLevels) {
    ASSERT_EQ(kMilestones.size(), 50u);
    std::set<int> levels;
    for (size_t i = 0; i < kMilestones.size(); ++i) {
        if (i > 0) {
            // Strictly rising levels mean at most one milestone for a level, so a level alone is
            // enough to find one.
            EXPECT_LT(kMilestones[i - 1].level, kMilestones[i].level) << i;
        }
        levels.insert(kMilestones[i].level);
        int m = kMilestones[i].marker;
        EXPECT_TRUE((m >= 101 && m <= 106) || isFeatureMarker(m)) << m;
    }
    EXPECT_EQ(levels.size(), 50u);
    EXPECT_EQ(kMilestones.front().level, 2);
    EXPECT_EQ(kMilestones.back().marker, 103);
    EXPECT_EQ(kMilestones.back().level, 186);
}

TEST(MilestoneRewardsTest, RewardsByMarker) {
    struct Case {
        int marker, levelMax, draw;
        MilestoneReward expected;
    };
    // The expected fields are coins, cash, power, the raise of the power maximum, and the picture.
    // The division drops the remainder, so level 29 gives 2 * 30 + 300 = 360. Marker 103 pays the
    // drawn number itself, and the 200s pay nothing and have picture -1.
    const Case cases[] = {
        {101, 9, 2, {300, 0, 0, 0, 3}}, // reaching level 9: (9 / 10) * 30 + 300
        {101, 29, 2, {360, 0, 0, 0, 3}},
        {101, 149, 2, {720, 0, 0, 0, 3}},
        {101, 230, 2, {990, 0, 0, 0, 3}},
        {101, 240, 2, {1020, 0, 0, 0, 4}}, // 999 and over: the big coin picture
        {102, 28, 2, {0, 1, 0, 0, 5}},
        {102, 60, 2, {0, 2, 0, 0, 5}},
        {102, 61, 2, {0, 3, 0, 0, 6}},
        {102, 172, 2, {0, 6, 0, 0, 6}},
        {103, 3, 5, {0, 0, 5, 0, 1}},
        {103, 3, 2, {0, 0, 2, 0, 1}},
        {104, 18, 2, {0, 0, 0, 1, 0}},
        {105, 21, 2, {1000, 2, 2, 0, 8}},
        {106, 31, 2, {2500, 10, 5, 0, 9}},
        {201, 4, 2, {0, 0, 0, 0, -1}},
        {205, 16, 2, {0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        auto r = milestoneReward(c.marker, c.levelMax, c.draw);
        SCOPED_TRACE(::testing::Message() << c.marker << " at " << c.levelMax);
        EXPECT_EQ(r.coins, c.expected.coins);
        EXPECT_EQ(r.cash, c.expected.cash);
        EXPECT_EQ(r.power, c.expected.power);
        EXPECT_EQ(r.powerMaxRaise, c.expected.powerMaxRaise);
        EXPECT_EQ(r.picture, c.expected.picture);
    }
}

TEST(MilestoneRewardsTest, ChoiceSkipsCollectedPairsAndNeedsTheNextLevel) {
    // These two answer whether a pair was already collected.
    auto none = [](const Milestone&) { return false; };
    auto all = [](const Milestone&) { return true; };
    struct Case {
        int levelMax;
        int marker, level; // 0: nothing chosen
    };
    // The milestone chosen is the one just below levelMax: 9 takes level 8, and 187 takes level
    // 186. At 8 nothing is chosen, though level 2 is uncollected too, so a missed milestone is not
    // made up for later.
    const Case cases[] = {{9, 101, 8}, {3, 103, 2}, {10, 203, 9}, {187, 103, 186},
                          {1, 0, 0},   {2, 0, 0},   {8, 0, 0}};
    for (const Case& c : cases) {
        auto m = chooseMilestone(c.levelMax, none);
        EXPECT_EQ(m.has_value(), c.marker != 0) << c.levelMax;
        if (m) {
            EXPECT_EQ(m->marker, c.marker);
            EXPECT_EQ(m->level, c.level);
        }
        // With everything collected even a matching level gives nothing.
        EXPECT_FALSE(chooseMilestone(c.levelMax, all).has_value());
    }
    EXPECT_EQ(milestoneKey({101, 8}), "AMM_101_8");
}

class RewardLabelTest : public SaveDirFixture {
protected:
    void SetUp() override {
        SaveDirFixture::SetUp();
        openSave();
        tk::Director::reset();
        scene = tk::Scene::create();
        auto map = tk::Layer::create();
        scene->addChild(map, 0, TopInformation::kMapLayerTag);
        this->map = map;
        tk::Director::getInstance()->runWithScene(scene);
        ScreenRegistry::add(RewardLabel::kSignInTag, [](int) { return tk::Node::create(); });
    }
    void TearDown() override {
        // The sign-in check and the registered screen are not part of the scene, so they are
        // cleared by hand, or the next test would inherit them.
        RewardLabel::setSignInDue(nullptr);
        ScreenRegistry::add(RewardLabel::kSignInTag, nullptr);
        scene.reset();
        tk::Director::reset();
        SaveDirFixture::TearDown();
    }
    // Runs no frame, so the caller sees the choice before the panel has moved. The reference keeps
    // the panel readable after it leaves the map.
    tk::RefPtr<RewardLabel> show() {
        auto panel = RewardLabel::create();
        map->addChild(panel, 20);
        return panel;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) tk::Director::getInstance()->mainLoop(16667);
    }

    tk::RefPtr<tk::Scene> scene;
    // Not counted: the scene owns this layer, so the pointer is good only until the scene is
    // released.
    tk::Node* map = nullptr;
};

TEST_F(RewardLabelTest, LevelNinePaysThreeHundredCoinsAndMarksThePairWithThePayment) {
    auto* gd = GameData::getInstance();
    // Level 9 reached picks (101, 8), which pays 9 / 10 * 30 + 300 = 300 coins, so 50 becomes 350.
    gd->levelMax = 9;
    gd->money = 50;
    auto panel = show();
    ASSERT_TRUE(panel->chosen);
    EXPECT_EQ(panel->coins, 300);
    EXPECT_EQ(panel->picture, 3);
    frames(30);                                            // slide in and pop
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AMM_101_8"), 0); // shown, not yet paid
    EXPECT_EQ(gd->money, 50u);
    panel->collect();
    EXPECT_EQ(gd->money, 350u);
    // The saved balance and the pair's mark are both there after the one call. A mark without the
    // money, or the money without a mark, would lose the reward or pay it twice.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 350);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AMM_101_8"), 1);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->collect(); // a second tap on a leaving panel pays nothing
    EXPECT_EQ(gd->money, 350u);
    EXPECT_FALSE(show()->chosen); // and the next map visit offers nothing
}

TEST_F(RewardLabelTest, PanelLeftUnpaidIsShownAgainAndPaidOnce) {
    auto* gd = GameData::getInstance();
    gd->levelMax = 21; // (105, 20): 1000 coins, 2 cash, 2 power
    gd->money = 0, gd->cash = 0, gd->power = 4, gd->powerMax = 30;
    auto first = show();
    frames(30);
    // The back key to the title takes the map and the panel with it.
    map->removeChild(first.get());
    // Showing the panel writes no mark, so the pair is still open for the next one.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AMM_105_20"), 0);
    EXPECT_EQ(gd->money, 0u);

    auto again = show();
    ASSERT_TRUE(again->chosen);
    EXPECT_EQ(again->chosen->marker, 105);
    frames(30);
    again->collect();
    EXPECT_EQ(gd->money, 1000u);
    EXPECT_EQ(gd->cash, 2u);
    EXPECT_EQ(gd->power, 6);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AMM_105_20"), 1);
    auto third = show();
    EXPECT_FALSE(third->chosen);
    frames(2);
    EXPECT_EQ(gd->money, 1000u);
}

// The taps before and after prove that the map's count can rise, so the unchanged 1 in between is
// the panel's doing.
TEST_F(RewardLabelTest, PanelSwallowsTouchesMeantForTheMap) {
    GameData::getInstance()->levelMax = 9;
    int mapTouches = 0;
    auto under = tk::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&](tk::Touch*, tk::Event*) {
        ++mapTouches;
        return true;
    };
    auto* d = tk::Director::getInstance()->getEventDispatcher();
    d->addEventListenerWithSceneGraphPriority(under, map);
    auto tapAt = [&](tk::Vec2 p) {
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frames(1);
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
        frames(1);
    };
    tapAt({100, 100});
    EXPECT_EQ(mapTouches, 1); // the map is reachable without the panel
    auto panel = show();
    frames(30);
    tapAt({100, 100});
    tapAt({600, 1300});
    EXPECT_EQ(mapTouches, 1);
    panel->collect();
    tapAt({100, 100});
    EXPECT_EQ(mapTouches, 2); // and again once it has gone
}

TEST_F(RewardLabelTest, CollectedPairIsSkippedAndThePanelLeavesAtOnce) {
    // Marks the pair by hand under the key milestoneKey() builds: AMM, the marker, the level.
    ConfigXml::setProp("ABCD", "AMM_101_8", "1", false);
    auto* gd = GameData::getInstance();
    gd->levelMax = 9;
    gd->money = 50;
    auto panel = show();
    EXPECT_FALSE(panel->chosen);
    // The panel is still on the map when show() returns; with nothing to give it leaves within
    // these frames, without a collect().
    frames(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(gd->money, 50u);
}

TEST_F(RewardLabelTest, PowerRewardMayPassPowerMax) {
    auto* gd = GameData::getInstance();
    gd->levelMax = 3; // (103, 2): 2 to 5 power
    // Power starts at its maximum, so a payment held to that limit would show up as a missing
    // gain.
    gd->power = gd->powerMax = 30;
    // A fixed seed repeats the same draw on every run. The checks still ask only for the range of
    // 2 to 5.
    tk::Random::getInstance().seed(7);
    auto panel = show();
    ASSERT_TRUE(panel->chosen);
    EXPECT_GE(panel->power, 2);
    EXPECT_LE(panel->power, 5);
    int given = panel->power;
    panel->collect();
    EXPECT_EQ(gd->power, 30 + given);
    EXPECT_EQ(gd->powerMax, 30);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 30 + given);
}

TEST_F(RewardLabelTest, PowerMaxRaiseAndMixedRewards) {
    auto* gd = GameData::getInstance();
    gd->levelMax = 21; // (105, 20)
    gd->money = 0, gd->cash = 1, gd->power = 4, gd->powerMax = 30;
    // The temporary reference keeps the panel alive to the end of this statement, although
    // collect() takes it off the map.
    show()->collect();
    EXPECT_EQ(gd->money, 1000u);
    EXPECT_EQ(gd->cash, 3u);
    EXPECT_EQ(gd->power, 6);
    // Moving levelMax to 18 selects (104, 17), whose only reward raises the maximum from 30 to 31.
    gd->levelMax = 18; // (104, 17)
    show()->collect();
    EXPECT_EQ(gd->powerMax, 31);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "GGG"), 31);
}

TEST_F(RewardLabelTest, FeatureMarkerFliesItsIconThenLeaves) {
    GameData::getInstance()->levelMax = 4; // (201, 3)
    // TearDown does not clear this target, so the test does so itself at its end.
    RewardLabel::setFeatureTarget([](int marker) { return tk::Vec2(float(marker), 900); });
    auto panel = show();
    ASSERT_TRUE(panel->chosen);
    EXPECT_EQ(panel->chosen->marker, 201);
    // Still there after 29 frames and gone after 31: the flight takes about half a second.
    frames(29);
    EXPECT_EQ(panel->getParent(), map);
    frames(2);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AMM_201_3"), 1);
    EXPECT_EQ(panel->getParent(), nullptr);
    RewardLabel::setFeatureTarget(nullptr);
}

TEST_F(RewardLabelTest, LeavingOpensTheSignInOnlyWhenDueAndDotted) {
    struct Case {
        bool due, dot;
        int stageCount; // 1: the first lesson's pointer comes next and would cover the calendar
        bool opens;
    };
    for (Case c : {Case{true, true, 4, true}, Case{true, false, 4, false}, Case{false, true, 4, false},
                   Case{true, true, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.due << c.dot << c.stageCount);
        // Removes the calendar an earlier case may have opened, which would otherwise be found
        // again below.
        map->removeChildByTag(RewardLabel::kSignInTag);
        auto* gd = GameData::getInstance();
        gd->stageCount = c.stageCount;
        gd->levelMax = 2; // nothing to give: leaves on the next frame
        gd->signInDot = c.dot;
        gd->pendingTip = 0;
        RewardLabel::setSignInDue([due = c.due] { return due; });
        auto panel = show();
        frames(2);
        EXPECT_EQ(panel->getParent(), nullptr);
        auto* signIn = map->getChildByTag(RewardLabel::kSignInTag);
        EXPECT_EQ(signIn != nullptr, c.opens);
        if (signIn) {
            EXPECT_EQ(signIn->getLocalZOrder(), RewardLabel::kSignInZ);
        }
        EXPECT_EQ(gd->pendingTip, c.opens ? 2 : 0);
        // Opening the calendar uses up the dot. When the stage count holds it back, the dot stays
        // for a later visit.
        EXPECT_EQ(gd->signInDot, c.dot && !c.opens);
    }
}

} // namespace
