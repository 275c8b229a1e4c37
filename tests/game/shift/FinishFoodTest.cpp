/*
 * Covers the cooked dish, its cooking clock and the two recipe cards. contrastType() turns a
 * recipe into a dish id and sets the price as it goes, and createFinishFood() then gives the dish
 * its picture. The clock is a set of tagged nodes on the kitchen, added by cookingMask() and moved
 * on by advanceCookingClock() until the time is up. All of it reads the small dish tables that
 * SetUp() puts into GameData.
 */
#include "shift/FinishFood.h"
#include "ServingTestFixture.h"
#include "shift/FinishFlowChart.h"
#include "shift/FinishFlowChartMenu.h"

namespace {

class FinishFoodTest : public ServingTestFixture {
protected:
    void SetUp() override {
        ServingTestFixture::SetUp();
        auto* gd = GameData::getInstance();
        // The row gives the dish id: the first recipe is 1001, the second 1002. Only 1001 is
        // available in this stage.
        gd->finishVec = {{101, 102, 5001}, {101, 103, 5002}};
        gd->levelFoodVec = {{1001, 1, true, false, 2}, {1002, 2, false, false, 0}};
        gd->level = 12;
    }
};

TEST_F(FinishFoodTest, RecipeBecomesThePricedDishOrTheFailedOne) {
    const std::vector<StationLevel> line{{101, 0}, {102, 0}, {103, 0}};
    auto dish = FinishFood::create();
    EXPECT_EQ(dish->contrastType(makeRecipe({102, 101}, 5001), line), 1001);
    // Two ingredients at 10, 2 for a recipe of three entries and 2 for level 12 make 24.
    EXPECT_FLOAT_EQ(dish->price, 24);
    EXPECT_EQ(dish->contrastType(makeRecipe({101, 103}, 5002), line), kFailedDish);
    // Dish 1002 is listed but not available, so it becomes the failed dish, and the 24 left from
    // the call before is reset.
    EXPECT_FLOAT_EQ(dish->price, 0);
    dish->createFinishFood(1001, 5001);
    EXPECT_EQ(dish->getImageName(), "finish_1001_1.png");
    EXPECT_GT(dish->getContentSize().width, 0);
}

TEST_F(FinishFoodTest, CookingClockRunsForTheKitchenwareLevel) {
    struct Case {
        int level;
        double seconds;
    };
    for (Case c : {Case{5, 0.5}, Case{3, 2}, Case{1, 4}}) {
        SCOPED_TRACE(c.level);
        FinishFood::cookingMask(kitchen);
        ASSERT_TRUE(FinishFood::hasCookingClock(kitchen));
        int frames = 0;
        bool done = false;
        while (!done && frames < 1000) {
            done = FinishFood::advanceCookingClock(kitchen, 1.0f / 60, cookingTime(c.level));
            ++frames;
        }
        // Level 5 takes 30 frames, level 3 takes 120 and level 1 takes 240; one frame is allowed
        // for rounding in the summed time steps.
        EXPECT_NEAR(frames, c.seconds * 60, 1);
        EXPECT_FALSE(FinishFood::hasCookingClock(kitchen));
        for (int tag : {FinishFood::kClockBackTag, FinishFood::kClockBarTag, FinishFood::kClockHandTag})
            EXPECT_EQ(kitchen->getChildByTag(tag), nullptr) << tag;
        EXPECT_FALSE(FinishFood::advanceCookingClock(kitchen, 1, 1)) << "no clock, nothing to finish";
    }
}

TEST_F(FinishFoodTest, RecipeCardShowsIngredientsArrowAndKitchenware) {
    auto card = FinishFlowChart::create(true, 1001);
    kitchen->addChild(card);
    ASSERT_NE(card->box, nullptr);
    std::vector<std::string> images;
    for (const auto& c : card->box->getChildren())
        if (auto* s = dynamic_cast<tk::Sprite*>(c.get())) images.push_back(s->getImageName());
    EXPECT_EQ(images, (std::vector<std::string>{"finish_1001_1.png", "food_101.png", "food_102.png",
                                                "lct_j.png", "cfsj_logo_5001.png"}));
    auto lower = FinishFlowChart::create(false, 1001);
    EXPECT_LT(lower->box->getPositionY(), card->box->getPositionY());
    // A dish the table does not know shows the empty card instead of reading past the table.
    auto unknown = FinishFlowChart::create(true, 1999);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->box->getChildren().empty());
}

TEST_F(FinishFoodTest, FoodMenuCardSwallowsTouchesAndClosesOnAnyTap) {
    int below = 0;
    auto under = tk::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&](tk::Touch*, tk::Event*) {
        ++below;
        return true;
    };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, kitchen);
    FoodMenu record;
    record.id = 1001;
    record.name = "Toast";
    record.price = 20;
    auto card = FinishFlowChartMenu::create(record);
    scene->addChild(card, 10);
    run(0.1);
    tap({600, 1300});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(card->getParent(), nullptr);
    // The same tap now reaches the kitchen, which proves that the listener works and that it was
    // the card that held back the first one.
    tap({600, 1300});
    EXPECT_EQ(below, 1);
}

} // namespace
