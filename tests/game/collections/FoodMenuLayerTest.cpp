/*
 * Checks the dish menu against real map and game data: what a new game shows, how a row looks at
 * and after a dish's unlock counter, what a tap does in each state, and how the menu slides in and
 * out. Most tests set stageCount, call initAoFoodMenu to work the dish states out again, and only
 * then open the menu, because the cells show those states. Time moves only through run and frame,
 * so each wait is chosen against a slide or a delay in the menu.
 */
#include "collections/FoodMenuLayer.h"
#include "../map/PreviewTestFixture.h"
#include "data/ContentTables.h"
#include "engine/scene/Armature.h"
#include "map/CheckedLayer.h"
#include "map/Studyed.h"
#include "shift/FinishFlowChartMenu.h"

namespace {

class FoodMenuLayerTest : public PreviewTestFixture {
protected:
    FoodMenuLayer* open(int dish = 0) {
        FoodMenuLayer* m = FoodMenuLayer::open(dish);
        run(0.5); // slid in and bounced
        return m;
    }
    // The cell holding the dish (its row) and whether it shows the gift box.
    tk::Node* row(FoodMenuLayer* m, int id) {
        // Ids start at 1001. With three dishes to a row, 1005 gives (1005 - 1001) / 3 = 1, the
        // second row.
        int index = (id - 1001) / FoodMenuTableView::kPerRow;
        tk::TableView* t = m->list()->table();
        // Scrolls the row to the top of the view before asking for its cell. With a row offset of
        // 1000, a view 700 high and cells 200 high, the content offset is -1000 + 500 = -500,
        // which puts the row at 500 to 700. Callers check the result for null.
        t->setContentOffset(t->offsetFromIndex(index) * -1 +
                            tk::Vec2(0, t->getViewSize().height - m->list()->cellSizeForTable(t).height));
        return t->cellAtIndex(index);
    }
    static bool giftBox(tk::Node* n) {
        return !find(n, [](tk::Node* x) {
                    auto* a = dynamic_cast<tk::Armature*>(x);
                    return a && a->getArmatureName() == "hezidonghua_1015";
                }).empty();
    }
    // The first normal dish unlocking after counter 2.
    static const ContentTables::Dish* laterDish() {
        // Takes the first match in table order and skips event dishes. The result is null when
        // nothing matches, so callers must assert it before use.
        for (auto& d : ContentTables::get().dishes)
            if (d.unlock > 2 && !d.isEvent()) return &d;
        return nullptr;
    }
};

TEST_F(FoodMenuLayerTest, ANewGameKnowsOneDishOfAHundredFortyFour) {
    FoodMenuLayer* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->progress()->getString(), "1/144");
    EXPECT_EQ(GameData::getInstance()->returnLayer, FoodMenuLayer::kTag);
    tk::Node* first = m->list()->table()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(withImage(first, "cp_cell.png").size(), 1u);
    // One open cell and two locked ones make up the first row of three.
    EXPECT_EQ(withImage(first, "cp_cell_lock.png").size(), 2u);
    EXPECT_EQ(withImage(first, "cp_new.png").size(), 1u); // dish 1001 unlocks at counter 1
    const auto t = texts(first);
    EXPECT_NE(std::find(t.begin(), t.end(), "001"), t.end());
    EXPECT_NE(
        std::find(t.begin(), t.end(), "$" + std::to_string(GameData::getInstance()->foodMenuVec[0].price)),
        t.end());
    EXPECT_FALSE(giftBox(first));
}

// Nodes in the order they are drawn: children below zero, the node, then the others.
void drawOrder(tk::Node* n, std::vector<tk::Node*>& out) {
    // The loops below split the children at z-order zero, which only works on a sorted list, so
    // the sort has to come first.
    n->sortAllChildren();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i].get(), out);
}

TEST_F(FoodMenuLayerTest, TheListIsDrawnOverTheBackgroundAndSlidesInWithIt) {
    // Opens directly, since the fixture's open would wait until the slide is over and there would
    // be no offset left to measure.
    FoodMenuLayer* m = FoodMenuLayer::open(0);
    ASSERT_NE(m, nullptr);
    frame();
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    auto backgrounds = withImage(m, "scsj_bg.png");
    ASSERT_EQ(backgrounds.size(), 1u);
    // While sliding, list and background are the same distance above their places.
    const float listOff = m->list()->convertToWorldSpace({0, 0}).y;
    EXPECT_GT(listOff, h / 2);
    EXPECT_NEAR(backgrounds[0]->getParent()->convertToWorldSpace({0, 0}).y, listOff, 0.01);
    run(0.5);
    EXPECT_NEAR(m->list()->convertToWorldSpace({0, 0}).y, 0, 0.01);
    std::vector<tk::Node*> order;
    drawOrder(scene, order);
    // The position in drawing order: a larger number is drawn later and so lies on top.
    auto at = [&](tk::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    tk::Node* firstCell = m->list()->table()->cellAtIndex(0);
    ASSERT_NE(firstCell, nullptr);
    EXPECT_GT(at(firstCell), at(backgrounds[0]));
}

TEST_F(FoodMenuLayerTest, GiftBoxAtTheUnlockCounterThenKnownAfterIt) {
    GameData* gd = GameData::getInstance();
    const ContentTables::Dish* dish = laterDish();
    ASSERT_NE(dish, nullptr);
    // Dish number 1 has id 1001 and sits at index 0 of foodMenuVec, hence the 1000 here and the
    // 1001 in the index below.
    const int id = 1000 + dish->number;
    gd->stageCount = dish->unlock;
    FoodMenuTableView::initAoFoodMenu();
    EXPECT_TRUE(FoodMenuTableView::foodMenuRedPoint());
    FoodMenuLayer* m = open();
    tk::Node* cell = row(m, id);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(giftBox(cell));
    // The first menu has to go before the counter moves, so that the second open builds its cells
    // from the new state.
    m->removeFromParent();

    gd->stageCount = dish->unlock + 1; // the next shift moved the counter on
    FoodMenuTableView::initAoFoodMenu();
    // State 2 is the one a known dish has, and it is already stored after initAoFoodMenu, before
    // the menu is opened again.
    EXPECT_EQ(ConfigXml::getProp("ABCD", ("ACC_" + std::to_string(id)).c_str()), 2);
    m = open();
    cell = row(m, id);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(giftBox(cell));
    EXPECT_FALSE(withImage(cell, GameData::getInstance()->foodMenuVec[size_t(id - 1001)].image).empty());
}

TEST_F(FoodMenuLayerTest, TappingDishesByState) {
    GameData* gd = GameData::getInstance();
    // At counter 2 the first row has all three cases: 1001 is known, 1002 is new and 1003 is still
    // locked.
    gd->stageCount = 2;
    FoodMenuTableView::initAoFoodMenu();
    FoodMenuLayer* m = open();
    // A player's tap on the dish's place in the first row.
    auto tapDish = [&](int id) {
        tk::Node* cell = m->list()->table()->cellAtIndex(0);
        // A failed assertion here leaves only the lambda, and the test goes on with its next line.
        ASSERT_NE(cell, nullptr);
        auto buttons =
            find(cell, [id](tk::Node* n) { return dynamic_cast<tk::MenuItem*>(n) && n->getTag() == id; });
        if (buttons.empty()) {
            // A locked dish has no button: tap its lock picture.
            auto locks = withImage(cell, "cp_cell_lock.png");
            ASSERT_EQ(locks.size(), 2u);
            tap(locks[1]);
            return;
        }
        tap(buttons[0]);
    };
    tapDish(1003); // locked: nothing
    EXPECT_TRUE(find(scene, [](tk::Node* n) { return dynamic_cast<Studyed*>(n) != nullptr; }).empty());
    tapDish(1001); // known: the recipe card
    EXPECT_EQ(
        find(scene, [](tk::Node* n) { return dynamic_cast<FinishFlowChartMenu*>(n) != nullptr; }).size(), 1u);
    auto cards = [&] {
        return find(scene, [](tk::Node* n) { return dynamic_cast<FinishFlowChartMenu*>(n) != nullptr; })
            .size();
    };
    tapAt({320, 200}); // the card closes on a tap anywhere
    // The card must be gone before the next dish is tapped, or it would take that tap to close
    // itself.
    run(0.5);
    EXPECT_EQ(cards(), 0u);
    tapDish(1002); // new: the reveal, and the record is shown from now on
    EXPECT_EQ(find(scene, [](tk::Node* n) { return dynamic_cast<Studyed*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(gd->foodMenuVec[1].state, 2);
    EXPECT_EQ(mapLayer->getChildByTag(FoodMenuLayer::kTag), m); // no preview open: the menu stays
}

TEST_F(FoodMenuLayerTest, FromThePreviewTheRevealComesAfterHalfASecondAndTheMenuGoes) {
    GameData* gd = GameData::getInstance();
    gd->stageCount = 2;
    FoodMenuTableView::initAoFoodMenu();
    // The preview has to be open before the menu. In the test above, without one, the menu stays
    // after the reveal; here it is expected to go.
    ASSERT_NE(CheckedLayer::open(1, 0), nullptr);
    run(0.3);
    // Opens directly because the fixture's half-second wait would use up the delay being measured.
    // After 0.4 nothing is revealed yet, and after 0.4 + 0.2 = 0.6 it is.
    FoodMenuLayer::open(1002);
    run(0.4);
    EXPECT_TRUE(find(scene, [](tk::Node* n) { return dynamic_cast<Studyed*>(n) != nullptr; }).empty());
    EXPECT_NE(mapLayer->getChildByTag(FoodMenuLayer::kTag), nullptr);
    run(0.2);
    EXPECT_EQ(find(scene, [](tk::Node* n) { return dynamic_cast<Studyed*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(mapLayer->getChildByTag(FoodMenuLayer::kTag), nullptr);
    EXPECT_NE(mapLayer->getChildByTag(CheckedLayer::kTag), nullptr);
}

TEST_F(FoodMenuLayerTest, CloseSlidesOutAndGivesTheMapBack) {
    FoodMenuLayer* m = open();
    auto close = find(
        m, [](tk::Node* n) { return dynamic_cast<tk::MenuItem*>(n) && imageOf(n) == "public_ui_close.png"; });
    ASSERT_EQ(close.size(), 1u);
    tap(close[0]);
    run(0.3);
    EXPECT_EQ(mapLayer->getChildByTag(FoodMenuLayer::kTag), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

} // namespace
