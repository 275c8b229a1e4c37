/*
 * Follows the level preview from opening to its possible ends: the shift starts, a hint or the
 * food menu steps in, or the preview slides away. Progress such as stars, stageCount and power is
 * written to GameData before the preview opens, because the chosen stage, the tabs and the dish
 * cells depend on it. Taps and elapsed time then come from the fixture's helpers, and results are
 * read from the node tree, GameData and ConfigXml. Animations hand control on after a delay, so
 * the run calls between taps and checks are part of each scenario.
 */
#include "map/CheckedLayer.h"
#include "PreviewTestFixture.h"
#include "collections/FoodMenuLayer.h"
#include "engine/scene/MenuItem.h"
#include "framework/HintLayer.h"
#include "framework/NewGuideLayer.h"
#include "map/Studyed.h"
#include "map/TableViewChecked.h"
#include "shift/FinishFlowChart.h"

namespace {

class CheckedLayerTest : public PreviewTestFixture {
protected:
    // Returns the raw pointer that open gives, so a caller that needs the preview after its
    // removal has to hold its own reference. The half second lets the slide finish, so that taps
    // and world positions refer to the resting place.
    CheckedLayer* openPreview(int level, int mode = 0) {
        CheckedLayer* p = CheckedLayer::open(level, mode);
        run(0.5); // slid in
        return p;
    }
    // The dish list of the stage layer on show.
    TableViewChecked* list(CheckedLayer* p) {
        // Takes the first list found below the multiplex, or null when there is none, which cellOf
        // passes on as no cell.
        auto found =
            find(p->infoLayers(), [](tk::Node* n) { return dynamic_cast<TableViewChecked*>(n) != nullptr; });
        return found.empty() ? nullptr : dynamic_cast<TableViewChecked*>(found[0]);
    }
    // Finds a cell by the dish number in its id label, since the row of a dish depends on the
    // level. The loop runs past the number of level dishes, and an index without a cell gives null
    // and is skipped. A null result thus means that no cell currently held by the table shows this
    // dish.
    tk::TableViewCell* cellOf(CheckedLayer* p, int dishId) {
        TableViewChecked* l = list(p);
        if (!l) return nullptr;
        for (ssize_t i = 0; i < ssize_t(GameData::getInstance()->levelFoodVec.size()) + 6; ++i) {
            tk::TableViewCell* c = l->table()->cellAtIndex(i);
            auto* label = c ? c->getChildByTag<tk::Label>(TableViewChecked::kIdLabelTag) : nullptr;
            if (label && label->getString() == std::to_string(dishId)) return c;
        }
        return nullptr;
    }
    // Levels count from 1 and the vector from 0, so level 7 is stored at index 6. Call it before
    // opening the preview.
    void setStars(int level, PreviewRules::StageStars stars) {
        GameData::getInstance()->starVec[size_t(level - 1)] = stars;
    }
};

TEST_F(CheckedLayerTest, StageStarsChooseTheStageTabsAndBigStars) {
    struct Case {
        PreviewRules::StageStars stars;
        int chosen;
        std::array<bool, 3> enabled;
        size_t filled;
    };
    // With stars only in stage 1, stage 2 is chosen and stage 3 stays locked; with all stages
    // done, the last one is chosen. The last value counts stages that have stars, not the stars
    // themselves, so {3, 0, 0} fills one big star.
    const Case cases[] = {{{3, 0, 0}, 2, {true, true, false}, 1}, {{3, 3, 3}, 3, {true, true, true}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        setStars(7, c.stars);
        CheckedLayer* p = openPreview(7);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->chosenStage(), c.chosen);
        EXPECT_EQ(GameData::getInstance()->stage, c.chosen);
        // The multiplex counts its layers from 0 and the stages count from 1, so stage 2 shows
        // layer 1. The goal boxes are shifted in the same way.
        EXPECT_EQ(p->infoLayers()->getEnabledLayer(), c.chosen - 1);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(p->stageTab(s)->isEnabled(), c.enabled[size_t(s - 1)]) << s;
            EXPECT_EQ(p->stageTab(s)->getSelectedIndex(), s == c.chosen ? 1u : 0u) << s;
            EXPECT_EQ(p->goalBox(s - 1)->getOpacity(), s == c.chosen ? 255 : 150) << s;
        }
        size_t stars = 0;
        for (int i = 1; i <= 3; ++i)
            stars += withImage(p->content(), "public_star_" + std::to_string(i) + ".png").size();
        EXPECT_EQ(stars, c.filled);
        // The shine sits over the chosen tab.
        tk::Node* shine = p->content()->getChildByTag(CheckedLayer::kShineTag);
        ASSERT_NE(shine, nullptr);
        // Shine and tab are compared in world space, so the check holds whatever their parents
        // are.
        tk::Vec2 tab = p->stageTab(c.chosen)->convertToWorldSpaceAR({0, 0});
        EXPECT_NEAR(shine->convertToWorldSpaceAR({0, 0}).x, tab.x, 0.5);
        // The preview is taken down before the next case, so that one starts without an older
        // preview on the map.
        p->removeFromParent();
    }
}

TEST_F(CheckedLayerTest, TabsSwitchStageGoalsAndTheStartPermission) {
    GameData::getInstance()->stageCount = 2; // past the first lesson, whose pointer covers the tabs
    setStars(7, {3, 0, 0});
    CheckedLayer* p = openPreview(7);
    tap(p->stageTab(1));
    EXPECT_EQ(p->selectedStage(), 1);
    EXPECT_EQ(GameData::getInstance()->stage, 1);
    // Stage 1 already has its stars here, so the start permission also covers replaying a finished
    // stage.
    EXPECT_TRUE(p->isStartAllowed());
    EXPECT_EQ(p->goalBox(0)->getOpacity(), 255);
    EXPECT_EQ(p->goalBox(1)->getOpacity(), 150);
    EXPECT_EQ(p->infoLayers()->getEnabledLayer(), 0);
    // Stage 3 cannot be picked yet: the tap changes nothing.
    tap(p->stageTab(3));
    EXPECT_EQ(p->selectedStage(), 1);
    // A toggle flips itself when tapped, so the locked tab's own index is checked as well as the
    // selected stage.
    EXPECT_EQ(p->stageTab(3)->getSelectedIndex(), 0u);
}

TEST_F(CheckedLayerTest, LevelOneOnAFreshSave) {
    CheckedLayer* p = openPreview(1);
    ASSERT_NE(p, nullptr);
    // While the preview is open, returnLayer names it; closing hands the value back to the map, as
    // the close test shows.
    EXPECT_EQ(GameData::getInstance()->returnLayer, CheckedLayer::kTag);
    auto* guide = dynamic_cast<NewGuideLayer*>(p->getChildByTag(CheckedLayer::kGuideTag));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(NewGuideLayer::state, 5102);
    tk::TableViewCell* cell = cellOf(p, 1001);
    ASSERT_NE(cell, nullptr);
    // The first dish appears with its own picture and the new mark straight away, unlike the
    // mystery box that dish 1002 gets in the next test.
    EXPECT_EQ(withImage(cell, "finish_1001_1.png").size(), 1u);
    EXPECT_EQ(withImage(cell, "xg_new.png").size(), 1u);
    // The goal boxes: the coins to pass, the hearts of stage 2 and the guests of stage 3.
    const std::vector<std::vector<std::string>> want{{"44"}, {"107", "x29"}, {"110", "x7"}};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(texts(p->goalBox(k)), want[size_t(k)]) << k;
}

TEST_F(CheckedLayerTest, MysteryBoxUntilTheRevealIsConfirmed) {
    GameData* gd = GameData::getInstance();
    gd->stageCount = 2; // 1-1 has a star
    setStars(1, {1, 0, 0});
    FoodMenuTableView::initAoFoodMenu();
    CheckedLayer* p = openPreview(1);
    // One star in stage 1 is enough to move the choice to stage 2, and the list of that stage
    // holds the unseen dish 1002.
    ASSERT_EQ(p->chosenStage(), 2);
    // Held so that the rebuilt preview cannot take the old one's freed address.
    tk::RefPtr<CheckedLayer> old(p);
    tk::TableViewCell* cell = cellOf(p, 1002);
    ASSERT_NE(cell, nullptr);
    // Until the reveal, the box and its label replace the dish picture, so the absence of the
    // picture matters as much as the presence of the box.
    EXPECT_NE(cell->getChildByTag(TableViewChecked::kBoxTag), nullptr);
    EXPECT_NE(cell->getChildByTag(TableViewChecked::kMysteryLabelTag), nullptr);
    EXPECT_TRUE(withImage(cell, "finish_1002_1.png").empty());

    tap(cell);
    ASSERT_NE(mapLayer->getChildByTag(FoodMenuLayer::kTag), nullptr);
    run(0.6); // the food menu hands over to the reveal and leaves
    EXPECT_EQ(mapLayer->getChildByTag(FoodMenuLayer::kTag), nullptr);
    // The reveal is searched for from the scene downwards because the test does not rely on which
    // layer it hangs from. Exactly one is expected; a second would mean that the handover ran
    // twice.
    auto reveals = find(scene, [](tk::Node* n) { return dynamic_cast<Studyed*>(n) != nullptr; });
    ASSERT_EQ(reveals.size(), 1u);
    auto* reveal = dynamic_cast<Studyed*>(reveals[0]);
    EXPECT_EQ(reveal->record().id, 1002);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ACC_1002"), 0); // not yet seen until confirmed
    run(2);                                               // the flash and the drop
    tapAt({320, 900});                                    // anywhere brings the banner
    run(0.5);
    tap(reveal->confirmButton());
    // Confirming is what stores the dish as seen, moving the entry from 0 to 2, and it also
    // replaces the preview so that the cells are built from the new state.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "ACC_1002"), 2);
    auto* fresh = dynamic_cast<CheckedLayer*>(mapLayer->getChildByTag(CheckedLayer::kTag));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.get());
    EXPECT_EQ(old->getParent(), nullptr); // the preview that showed the box is gone
    run(0.5);
    tk::TableViewCell* shown = cellOf(fresh, 1002);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getChildByTag(TableViewChecked::kBoxTag), nullptr);
    EXPECT_EQ(withImage(shown, "finish_1002_1.png").size(), 1u);
    EXPECT_EQ(withImage(shown, "xg_new.png").size(), 1u);
}

TEST_F(CheckedLayerTest, StartWithThreePowerSpendsItAndStartsTheShift) {
    GameData* gd = GameData::getInstance();
    // Exactly the price of a start, so the payment has to bring the power to 0.
    gd->power = 3;
    gd->infinitePower = false;
    CheckedLayer* p = openPreview(1);
    tap(p->startMenu()->getChildByTag(1));
    // The starting flag and the disabled menu take effect within the tap itself. Without them a
    // second tap during the icon flight could start and pay again.
    EXPECT_TRUE(p->isStarting());
    EXPECT_FALSE(p->startMenu()->isEnabled());
    EXPECT_EQ(gd->power, 3); // paid when the icons have arrived
    EXPECT_EQ(p->getChildByTag(CheckedLayer::kGuideTag), nullptr);
    // The bar's icon flight delivers its third icon after half a second, so the payment is due by
    // now, while the scene change still needs a little longer.
    run(0.6);
    EXPECT_EQ(gd->power, 0);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 0);
    run(0.2);
    tk::Scene* running = tk::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    // The scene must really have been replaced, and tag 103 is then looked up on the new one.
    EXPECT_NE(running, scene.get());
    EXPECT_NE(running->getChildByTag(103), nullptr);
}

TEST_F(CheckedLayerTest, ShortPowerOpensOneHintAndSpendsNothing) {
    GameData* gd = GameData::getInstance();
    // One less than the three a start costs, with infinite power switched off so that the shortage
    // counts.
    gd->power = 2;
    gd->infinitePower = false;
    CheckedLayer* p = openPreview(1);
    tk::Node* start = p->startMenu()->getChildByTag(1);
    tap(start);
    run(0.3);
    // The second tap comes while the first hint is still up and must not stack another one.
    tap(start);
    run(0.3);
    size_t hints = 0;
    // Counts by walking the children, because a lookup by tag would return a single match and miss
    // a duplicate.
    for (auto& c : scene->getChildren())
        if (c->getTag() == HintLayer::kTag) ++hints;
    EXPECT_EQ(hints, 1u);
    auto* hint = dynamic_cast<HintLayer*>(scene->getChildByTag(HintLayer::kTag));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getType(), HINT_NO_POWER);
    EXPECT_EQ(gd->power, 2);
    EXPECT_FALSE(p->isStarting());
}

TEST_F(CheckedLayerTest, PendingIntroductionOpensTheFoodMenuFirst) {
    GameData* gd = GameData::getInstance();
    // There is more than enough power, so the only thing holding back the start is the dish that
    // has not been introduced yet. The amount must be untouched afterwards.
    gd->power = 10;
    gd->stageCount = 2;
    FoodMenuTableView::initAoFoodMenu();
    CheckedLayer* p = openPreview(1);
    tap(p->startMenu()->getChildByTag(1));
    auto* menu = dynamic_cast<FoodMenuLayer*>(mapLayer->getChildByTag(FoodMenuLayer::kTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(p->isStarting());
    EXPECT_EQ(gd->power, 10);
    for (auto& r : gd->foodMenuVec) {
        if (r.id == 1002) {
            EXPECT_EQ(r.state, 2);
        }
    }
}

TEST_F(CheckedLayerTest, TouchingADishTwiceOpensAndClosesItsChart) {
    setStars(1, {3, 3, 0});
    GameData::getInstance()->stageCount = 4;
    CheckedLayer* p = openPreview(1);
    TableViewChecked* l = list(p);
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->numberOfCellsInTableView(l->table()), 1);
    tk::TableViewCell* first = l->table()->cellAtIndex(0);
    // The dish number is read from the cell instead of being fixed, so the test does not depend on
    // the order of the level's dishes.
    auto id = std::stoi(first->getChildByTag<tk::Label>(TableViewChecked::kIdLabelTag)->getString());
    tap(first);
    ASSERT_NE(l->chart(), nullptr);
    EXPECT_EQ(l->chartDish(), id);
    EXPECT_EQ(dynamic_cast<FinishFlowChart*>(l->chart())->dishId, id);
    tap(first);
    EXPECT_EQ(l->chart(), nullptr);
    // Besides the list's own pointer, the whole preview is searched, which shows that the second
    // tap removed the chart node and did not just forget it.
    auto charts = find(p, [](tk::Node* n) { return dynamic_cast<FinishFlowChart*>(n) != nullptr; });
    EXPECT_TRUE(charts.empty());
}

TEST_F(CheckedLayerTest, CloseSlidesOutAndGivesTheMapBack) {
    GameData::getInstance()->stageCount = 2;
    CheckedLayer* p = openPreview(3);
    // The close button is reached through two lookups, first the menu and then the item inside it,
    // both tagged 0.
    tap(p->content()->getChildByTag(0)->getChildByTag(0));
    run(0.5);
    EXPECT_EQ(mapLayer->getChildByTag(CheckedLayer::kTag), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

TEST_F(CheckedLayerTest, DuringTheFirstLessonOnlyStartGetsThrough) {
    GameData* gd = GameData::getInstance();
    // Enough power for a start, so the last tap can succeed and show that the guide lets this one
    // button through.
    gd->power = 5;
    CheckedLayer* p = openPreview(1);
    ASSERT_NE(p->getChildByTag(CheckedLayer::kGuideTag), nullptr);
    tap(p->content()->getChildByTag(0)->getChildByTag(0)); // close
    tap(p->stageTab(1));
    // Long enough for a close to complete, so a tap that got past the guide would have removed the
    // preview before the check below.
    run(0.5);
    EXPECT_EQ(mapLayer->getChildByTag(CheckedLayer::kTag), p);
    EXPECT_FALSE(p->isStarting());
    tap(p->startMenu()->getChildByTag(1));
    EXPECT_TRUE(p->isStarting());
}

TEST_F(CheckedLayerTest, TheDishListSitsCentredWhateverItsLength) {
    GameData::getInstance()->stageCount = 10;
    for (int level : {1, 4, 30}) {
        SCOPED_TRACE(level);
        CheckedLayer* p = openPreview(level);
        TableViewChecked* l = list(p);
        ASSERT_NE(l, nullptr);
        const ssize_t n = l->numberOfCellsInTableView(l->table());
        ASSERT_GE(n, 1);
        const float w = l->cellSizeForTable(l->table()).width;
        // At most the first four cells are measured: a list of two ends at index 1, a list of six
        // at index 3. Longer lists scroll, and their remaining cells lie outside the view.
        const ssize_t last = std::min<ssize_t>(n, 4) - 1;
        tk::TableViewCell* first = l->table()->cellAtIndex(0);
        tk::TableViewCell* end = l->table()->cellAtIndex(last);
        ASSERT_TRUE(first && end);
        // The middle between the left edge of the first cell and the right edge of the last
        // measured one has to match the middle of the screen, with one unit of tolerance for
        // rounding.
        const float left = first->convertToWorldSpace({0, 0}).x;
        const float right = end->convertToWorldSpace({w, 0}).x;
        EXPECT_NEAR((left + right) / 2, tk::Director::getInstance()->getVisibleSize().width / 2, 1.0f);
        p->removeFromParent();
    }
}

TEST_F(CheckedLayerTest, ALevelOutsideTheTableOpensNothing) {
    // Levels start at 1, so 0 is refused; 196 is refused in mode 0 and 31 in mode 1. A refused
    // call returns null and leaves nothing on the map layer, so callers have to expect a null
    // preview.
    EXPECT_EQ(CheckedLayer::open(0, 0), nullptr);
    EXPECT_EQ(CheckedLayer::open(196, 0), nullptr);
    EXPECT_EQ(CheckedLayer::open(31, 1), nullptr);
    EXPECT_EQ(mapLayer->getChildByTag(CheckedLayer::kTag), nullptr);
}

} // namespace
