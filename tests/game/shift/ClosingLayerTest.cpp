/*
 * Checks the end screen of a shift: how it judges the result, what it saves, how the numbers count
 * up and where the buttons lead. finish() writes the stage and results into GameData and then
 * creates the layer from them. updateLabel() is called until the buttons are enabled, and press()
 * passes a button's item to menuCallback(). Best stars and newly opened stages and levels are
 * already stored when create() returns, while the stars on screen pop during the count. Goals for
 * hearts, served and money also live in GameData, so a test sets them before finish().
 */
#include "ShiftFixture.h"
#include "framework/Utils.h"
#include "map/LevelScene.h"
#include "shift/ShiftRules.h"

#include <functional>

namespace {

// The end screen built over a running shift and counted by hand, one 0.05 s tick at a time.
class ClosingLayerTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        start(2, 1);
    }
    // (level, stage) played with these results; levelMax is the highest open level.
    ClosingLayer* finish(int level, int stage, int levelMax, int stars, int money, int hearts = 0,
                         int served = 0) {
        auto* gd = GameData::getInstance();
        gd->level = level;
        gd->stage = stage;
        gd->levelMax = levelMax;
        gd->shiftMoney = money;
        // GameData is filled first because the layer is judged against it on creation. The new
        // layer replaces the one held from an earlier finish(), so a test can play several results
        // in a row.
        layer = ClosingLayer::create(stars, hearts, served, 0);
        return layer;
    }
    // Ticks until the buttons are enabled; returns how many it took.
    int countUp() {
        int ticks = 0;
        // The limit of 1000 ticks turns a count that never ends into a failed check instead of a
        // hang.
        while (!layer->buttons[0]->isEnabled() && ticks < 1000) {
            layer->updateLabel(0.05f);
            ++ticks;
        }
        return ticks;
    }
    // Searches the node itself and everything below it, depth first, for a sprite with exactly
    // this image name. Opacity is not looked at, so a dimmed or invisible sprite also counts.
    static bool showsImage(tk::Node* node, const std::string& name) {
        if (auto* s = dynamic_cast<tk::Sprite*>(node); s && s->getImageName() == name) return true;
        for (auto& c : node->getChildren())
            if (showsImage(c, name)) return true;
        return false;
    }
    // Each entry in buttons holds an item with the same tag as itself. Calling menuCallback() with
    // that item needs no touch, so it also works on a layer that was never added to a scene, and
    // it does not check whether the button is enabled.
    void press(int tag) {
        for (auto* m : layer->buttons)
            if (m->getTag() == tag) layer->menuCallback(m->getChildByTag(tag));
    }
    static bool onMap() {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        return scene && scene->getChildByTag(LevelScene::kLayerTag);
    }

    tk::RefPtr<ClosingLayer> layer;
};

TEST_F(ClosingLayerTest, EarningsCountUpByTheirStepAndAreCreditedOnce) {
    struct Case {
        // The steps fit money / 30 in whole numbers with a minimum of 1: 300 gives 10 and takes 30
        // ticks, 45 gives 1 and takes 45, and 0 keeps step 1 but needs no tick.
        int money, step, ticks;
    } cases[] = {{45, 1, 45}, {300, 10, 30}, {0, 1, 0}};
    auto* gd = GameData::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        // Read anew for each case, since the earnings of the cases before stay in gd->money.
        uint32_t before = gd->money;
        finish(2, 1, 2, 1, c.money);
        EXPECT_EQ(layer->coinStepSize, c.step);
        std::vector<int> shown;
        while (layer->coinShown != layer->coinTarget) {
            layer->updateLabel(0.05f);
            shown.push_back(layer->coinShown);
            ASSERT_LT(shown.size(), 1000u);
        }
        EXPECT_EQ(int(shown.size()), c.ticks);
        // The coins rise evenly and land on the target without passing it: for 300 they show 10,
        // 20 and so on up to 300.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.step * int(i + 1));
        EXPECT_EQ(gd->money, before + uint32_t(c.money));
        // The coins are done, but the buttons may still be waiting for the rest of the count.
        // Those later ticks must not pay the money a second time.
        countUp();
        EXPECT_TRUE(layer->buttons[2]->isEnabled());
        EXPECT_EQ(gd->money, before + uint32_t(c.money)); // credited once
        EXPECT_EQ(layer->coinCount->getString(), std::to_string(c.money));
    }
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), int(gd->money)); // the earnings reached the save
}

TEST_F(ClosingLayerTest, AStageTwoMissOnHeartsShowsTheCrossAndStoresNothing) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = 10;
    gd->targetServed = 0;
    int stageCount = gd->stageCount;
    gd->power = 10;
    // Five hearts against a goal of ten fail the stage although one star was earned. Level 3 is
    // also the newest level, so nothing lets the player pass anyway.
    finish(3, 2, 3, 1, 80, 5);
    EXPECT_FALSE(layer->success);
    EXPECT_FALSE(layer->passed);
    EXPECT_TRUE(showsImage(layer, "closing_banner2.png"));
    EXPECT_TRUE(showsImage(layer, "closing_cross.png"));
    EXPECT_TRUE(showsImage(layer, "closing_tick.png")); // the coin goal itself was met
    countUp();
    // starVec counts levels and stages from 0 while the save keys count from 1, so [2][1] and
    // "LLL_3_2" are the same stage.
    EXPECT_EQ(gd->starVec[2][1], 0);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_3_2"), 0);
    EXPECT_EQ(gd->stageCount, stageCount);
    press(ClosingLayer::kNextTag);
    run(0.1);
    EXPECT_TRUE(onMap());
    // After a miss, the next button returns to the map with the same stage still selected and no
    // tip pending.
    EXPECT_EQ(gd->level, 3);
    EXPECT_EQ(gd->stage, 2);
    EXPECT_EQ(gd->pendingTip, 0);
}

TEST_F(ClosingLayerTest, StageOneGoalMarksOnlyTheCoins) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = 0;
    gd->targetServed = 0;
    finish(2, 1, 2, 1, 44);
    EXPECT_TRUE(layer->success);
    EXPECT_TRUE(showsImage(layer, "closing_banner1.png"));
    EXPECT_TRUE(showsImage(layer, "closing_tick.png"));
    EXPECT_FALSE(showsImage(layer, "closing_cross.png"));
}

TEST_F(ClosingLayerTest, ReplayingAnOldLevelWithNoStarsStillPasses) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    gd->power = 10;
    gd->mapLimit = 10;
    int stageCount = gd->stageCount;
    // Level 2 lies below the highest open level 5, so the shift passes even though no star makes
    // it a success.
    finish(2, 1, 5, 0, 10);
    EXPECT_FALSE(layer->success);
    EXPECT_TRUE(layer->passed);
    countUp();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_2_1"), 0); // 0 is not above the stored best
    EXPECT_EQ(gd->stageCount, stageCount);
    press(ClosingLayer::kNextTag);
    // These are set by the press itself: stage 1 moves on to stage 2 of the same level before any
    // frame runs. The map appears only after the run below.
    EXPECT_EQ(gd->level, 2);
    EXPECT_EQ(gd->stage, 2);
    EXPECT_EQ(gd->pendingTip, 1);
    run(0.1);
    EXPECT_TRUE(onMap());
}

// Every star the shift earned is up when the count ends, by the same rule that lit it in the shift.
TEST_F(ClosingLayerTest, EveryEarnedStarShowsWhenTheCountEnds) {
    struct Case {
        int target, money, stars;
        const char* why;
    } cases[] = {
        {476, 454, 3, "95 % of the goal is three stars, below 0.9534 * goal + 1"},
        {100, 95, 3, "exactly 95 %"},
        {100, 76, 2, "exactly the second share"},
        {100, 44, 1, "exactly the first share"},
        {100, 80, 3, "coins lost to the bin after the third star was lit"},
        {100, 0, 1, "a replay's star with nothing left to count"},
    };
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gd->targetMoney = c.target;
        finish(2, 1, 5, c.stars, c.money);
        ASSERT_EQ(layer->starPops.size(), size_t(c.stars));
        // No frames run in this test, so a star that has just started to pop may still be
        // invisible. A running action therefore counts as much as opacity above 0.
        auto popped = [](const tk::Sprite* star) {
            return star->getNumberOfRunningActions() + star->getOpacity() > 0;
        };
        for (auto* star : layer->starPops) EXPECT_FALSE(popped(star));
        countUp();
        for (auto* star : layer->starPops) EXPECT_TRUE(popped(star));
    }
}

TEST_F(ClosingLayerTest, StarsPopAsTheCountPassesTheirShare) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    gd->targetMoney = 1000;
    finish(2, 1, 5, 3, 990); // a step of 33
    // Drops the sounds recorded so far. The loop relies on each call returning only what was
    // played since the call before, so that it can add up the pops tick by tick.
    sounds();
    int popped = 0;
    for (int tick = 0; tick < 40 && !layer->buttons[0]->isEnabled(); ++tick) {
        layer->updateLabel(0.05f);
        int pops = 0;
        for (const auto& s : sounds()) pops += s == "mp3/sound_tgxx.mp3";
        popped += pops;
        int shown = layer->coinShown;
        // With shares of 44, 76 and 95 %, the stars are due at 440, 760 and 950 coins. Steps of 33
        // reach them at 462, 792 and 957, which are ticks 14, 24 and 29 of 30.
        EXPECT_EQ(popped, starsAt(shown, 1000)) << "at " << shown;
    }
    EXPECT_EQ(popped, 3);
}

TEST_F(ClosingLayerTest, TheFirstThreeStarResultPaysOneCashAndTwoPowerOnce) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    gd->targetMoney = 100;
    gd->cash = 0;
    gd->power = 5;
    gd->powerMax = 30;
    auto* bar = TopInformation::getInstance();
    ASSERT_NE(bar->lbCash, nullptr);
    // Brings the bar to the values before the reward, so the texts checked later can only come
    // from an update made by the end screen.
    bar->updataTopData();
    finish(1, 2, 1, 3, 100);
    countUp();
    EXPECT_EQ(layer->awardCash, 1);
    EXPECT_EQ(layer->awardPower, 2);
    // The currency bar shows the reward at once, not at the next change.
    EXPECT_EQ(bar->lbCash->getString(), "1");
    EXPECT_EQ(bar->lbPower->getString(), "7/30");
    EXPECT_EQ(gd->cash, 1u);
    EXPECT_EQ(gd->power, 7);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "MMM_1_2"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "MAA_1_2"), 2);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_1_2"), 3);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "EEE"), 1);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 7);
    for (auto* star : layer->starPops) EXPECT_GT(star->getNumberOfRunningActions() + star->getOpacity(), 0u);

    // The same stage with the same three stars again: both awards are now 0, and cash and power
    // stay as they were.
    finish(1, 2, 2, 3, 100);
    countUp();
    EXPECT_EQ(layer->awardCash, 0);
    EXPECT_EQ(layer->awardPower, 0);
    EXPECT_EQ(gd->cash, 1u);
    EXPECT_EQ(gd->power, 7);
}

TEST_F(ClosingLayerTest, TheRewardCardShowsWhatThreeStarsPayWithoutPayingIt) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    gd->targetMoney = 100;
    gd->cash = 0;
    gd->power = 5;
    auto dimmed = [this](const std::string& name) {
        // A lambda cannot call itself by name, so the recursive search is held in a std::function.
        // False can mean that the image is fully opaque or that it is not there at all.
        std::function<bool(tk::Node*)> find = [&](tk::Node* n) {
            if (auto* s = dynamic_cast<tk::Sprite*>(n);
                s && s->getImageName() == name && s->getOpacity() < 255)
                return true;
            for (auto& c : n->getChildren())
                if (find(c)) return true;
            return false;
        };
        return find(layer.get());
    };
    // one star: the reward waits, dimmed, and nothing is paid
    finish(1, 2, 1, 1, 40);
    countUp();
    EXPECT_TRUE(dimmed("closing_cash.png"));
    EXPECT_TRUE(dimmed("closing_power.png"));
    EXPECT_FALSE(showsImage(layer, "public_dg.png"));
    EXPECT_EQ(gd->cash, 0u);
    EXPECT_EQ(gd->power, 5);
    // three stars pay it (not dimmed); a later one-star replay shows the tick instead
    finish(1, 2, 2, 3, 100);
    countUp();
    EXPECT_FALSE(dimmed("closing_cash.png"));
    finish(1, 2, 2, 1, 40);
    countUp();
    EXPECT_TRUE(showsImage(layer, "public_dg.png"));
    EXPECT_FALSE(showsImage(layer, "closing_cash.png"));
    EXPECT_EQ(gd->cash, 1u);
}

TEST_F(ClosingLayerTest, FinishingStageThreeOfTheNewestLevelOpensTheNextLevel) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    finish(4, 3, 4, 1, 50);
    // No tick has run yet: the next level opens while the layer is being created, not at the end
    // of the count.
    EXPECT_EQ(gd->levelMax, 5);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA"), 5);
    EXPECT_EQ(achievement(3), 4);
    finish(4, 3, 5, 1, 50); // again: nothing more opens
    EXPECT_EQ(gd->levelMax, 5);
}

TEST_F(ClosingLayerTest, TheNextStageOpensOnlyFromTheNewestStage) {
    auto* gd = GameData::getInstance();
    gd->targetHearts = gd->targetServed = 0;
    gd->stageCount = 4; // stages 1-1 .. 1-3 have stars: 2-1 is the newest
    finish(2, 1, 2, 2, 60);
    EXPECT_EQ(gd->stageCount, 5);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "CCC"), 5);
    EXPECT_EQ(gd->starVec[1][0], 2);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_2_1"), 2);
    int total = gd->starTotal;
    finish(2, 1, 2, 3, 60);
    // 2-1 is the fourth stage and five are now open, so finishing it again opens nothing. The
    // total rises by one because only the gain from two stars to three is added.
    EXPECT_EQ(gd->stageCount, 5);
    EXPECT_EQ(gd->starTotal, total + 1);
}

TEST_F(ClosingLayerTest, ReplayChargesPowerOrFallsBackToTheMap) {
    auto* gd = GameData::getInstance();
    struct Case {
        int power;
        bool replays;
        int after;
    } cases[] = {{3, true, 0}, {2, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        // The case before ended in a restarted shift or on the map, so every case begins with a
        // shift of its own.
        start(2, 1);
        gd->power = c.power;
        finish(2, 1, 2, 1, 50);
        shift()->addChild(layer, 50);
        countUp();
        press(ClosingLayer::kReplayTag);
        // The change of scene needs some frames. A replay costs 3 power; with only 2 nothing is
        // charged, and the map opens instead of a shift.
        run(0.1);
        EXPECT_EQ(gd->power, c.after);
        EXPECT_EQ(shift() != nullptr, c.replays);
        EXPECT_EQ(onMap(), !c.replays);
    }
}

TEST_F(ClosingLayerTest, EveryFinishedShiftButTheFirstCountsTowardsTheSignIn) {
    // A fresh save holds yesterday under "UUU": today's sign-in is not done.
    struct Case {
        int level, stage, count;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {1, 2, 2}};
    for (const auto& c : cases) {
        finish(c.level, c.stage, 2, 1, 10);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "UAA"), c.count) << c.level << "-" << c.stage;
    }
    ConfigXml::setProp("ABCD", "UUU", "1261220", false); // signed in today
    finish(2, 1, 2, 1, 10);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "UAA"), 2);
}

} // namespace

namespace {

// The buttons pop about their own centres: mid-pop each is still centred on its place under the panels.
TEST_F(ClosingLayerTest, ButtonsPopWhereTheyStand) {
    finish(2, 1, 2, 1, 45);
    ClosingLayer* raw = layer;
    shift()->addChild(layer, 50);
    const float xs[] = {132, 320, 508}; // levels, replay, next
    bool midPop = false;
    // The layer is in the scene here and real frames run, for up to two seconds, until the first
    // button is caught below full size with its action still going.
    for (int frame = 0; frame < 120 && !midPop; ++frame) {
        run(1.0 / 60);
        auto* item = raw->buttons[0]->getChildren().front().get();
        midPop = item->getScale() < 0.99f && item->getNumberOfRunningActions() > 0;
    }
    ASSERT_TRUE(midPop) << "the buttons pop after the slide";
    for (size_t i = 0; i < raw->buttons.size(); ++i) {
        auto* item = raw->buttons[i]->getChildren().front().get();
        const auto& size = item->getContentSize();
        // The centre stays put only if the item scales about it. Scaled about a corner, a button
        // 100 wide would have its centre 5 off at a scale of 0.9, far outside the tolerance of
        // 0.5.
        tk::Vec2 c = item->convertToWorldSpace({size.width / 2, size.height / 2});
        EXPECT_NEAR(c.x, Utils::setAbsolutePos(xs[i], 332).x, 0.5f) << i;
        EXPECT_NEAR(c.y, 332, 0.5f) << i;
    }
}

} // namespace
