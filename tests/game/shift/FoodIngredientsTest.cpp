/*
 * Checks a kitchen station from tap to restock: its tap callback, its stock count and label, its
 * dimming when empty, and the timed refill that occupies a phone line. Each test builds its
 * stations through station(), which hangs them on the fixture's kitchen and gathers the tags of
 * tapped buttons in taps. Game time moves only when a test calls run(), so the checks on either
 * side of a run() pin down when a change happens. The restock tests also write the phone fields of
 * the shared GameData, which must be set before addCount() starts a refill.
 */
#include "shift/FoodIngredients.h"
#include "ServingTestFixture.h"
#include "framework/Utils.h"
#include "shift/CookingRules.h"

namespace {

class FoodIngredientsTest : public ServingTestFixture {
protected:
    // Returns a plain pointer that stays good while the station is a child of kitchen, since the
    // local reference ends with this call.
    FoodIngredients* station(int id, int slot, int kind, int level = 0) {
        Food f;
        f.id = id;
        f.slot = slot;
        f.level = level;
        f.price = 3;
        f.restock = 30;
        auto s = FoodIngredients::create(
            f, kind, [this](tk::Ref* sender) { taps.push_back(dynamic_cast<tk::Node*>(sender)->getTag()); });
        kitchen->addChild(s, stationZOrder(slot, kind));
        return s.get();
    }
    std::vector<int> taps;
};

TEST_F(FoodIngredientsTest, TapOnTheStationReachesTheLineWithItsId) {
    auto* food = station(101, 1, FoodIngredients::KIND_FOOD);
    auto* drink = station(2001, 15, FoodIngredients::KIND_DRINK);
    EXPECT_EQ(food->stock, kStationStock);
    EXPECT_EQ(food->stockLabel->getString(), "9");
    // The button stands half its height above the slot's foot.
    tk::Vec2 foot = Utils::setAbsolutePos(69, 614);
    EXPECT_FLOAT_EQ(food->buttonPoint().y, foot.y + food->getButton()->getContentSize().height / 2);
    tap(worldCentre(food->getButton()));
    tap(worldCentre(drink->getButton()));
    EXPECT_EQ(taps, (std::vector<int>{101, 2001}));
    EXPECT_TRUE(drink->isSelected()); // the toggle flipped on the tap
}

TEST_F(FoodIngredientsTest, LastPortionDimsTheStationAndARestockBringsItBack) {
    auto* food = station(101, 1, FoodIngredients::KIND_FOOD);
    // Eight of the nine portions go, so one is left and the button must stay fully opaque.
    for (int i = 0; i < kStationStock - 1; ++i) food->minusCount();
    run(0.5);
    EXPECT_EQ(food->getButton()->getOpacity(), 255);
    food->minusCount();
    EXPECT_EQ(food->stock, 0);
    EXPECT_EQ(food->stockLabel->getString(), "0");
    run(0.1);
    EXPECT_EQ(food->getButton()->getOpacity(), 255) << "dims only after its pop";
    run(0.2);
    EXPECT_EQ(food->getButton()->getOpacity(), FoodIngredients::kEmptyOpacity);
    food->minusCount(); // never below zero
    EXPECT_EQ(food->stock, 0);

    // With true the portions arrive at once: stock, opacity and enabled are checked with no run()
    // in between.
    food->addCount(9, true);
    EXPECT_EQ(food->stock, 9);
    EXPECT_EQ(food->getButton()->getOpacity(), 255);
    EXPECT_TRUE(food->enabled);
}

TEST_F(FoodIngredientsTest, RestockBarTakesThePhoneLevelsTime) {
    struct Case {
        int phoneLevel;
        float seconds;
    };
    for (Case c : {Case{1, 4}, Case{3, 2}, Case{5, 0.5f}}) {
        SCOPED_TRACE(c.phoneLevel);
        auto* gd = GameData::getInstance();
        gd->phoneLevel = c.phoneLevel;
        // One line counts as busy, so the finished restock has a line to give back.
        gd->phoneUsed = 1;
        auto* drink = station(2001, 15, FoodIngredients::KIND_DRINK);
        int arrived = 0;
        drink->onRestocked = [&](FoodIngredients*) { ++arrived; };
        for (int i = 0; i < kStationStock; ++i) drink->minusCount();
        drink->setSelected(true);
        drink->addCount(9, false);
        EXPECT_FALSE(drink->enabled);
        EXPECT_FALSE(drink->isSelected()) << "a restocking drink cannot stay chosen";
        ASSERT_NE(drink->clipBar, nullptr);
        // At an even pace the shortest bar has run 0.45 of its 0.5 s here, 90 percent, so the
        // bound of 80 fits all three cases.
        run(c.seconds - 0.05);
        EXPECT_EQ(arrived, 0);
        EXPECT_EQ(drink->stock, 0);
        EXPECT_GT(drink->clipBar->getPercentage(), 80);
        run(0.1);
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(drink->stock, 9);
        EXPECT_EQ(drink->pendingRestock, 0);
        EXPECT_TRUE(drink->enabled);
        EXPECT_EQ(drink->clipBar, nullptr);
        EXPECT_EQ(drink->getButton()->getOpacity(), 255);
        EXPECT_EQ(gd->phoneUsed, 0u) << "the phone line is free again";
        // More time must not fire the callback a second time.
        run(0.5);
        EXPECT_EQ(arrived, 1);
        // onRestocked holds a reference to this pass's arrived, so the station leaves the kitchen
        // before that variable ends.
        drink->removeFromParent();
    }
}

TEST_F(FoodIngredientsTest, RestockWithNoLineInUseDoesNotWrapTheCount) {
    // The count is unsigned, so taking one from 0 would give a huge number instead of -1.
    GameData::getInstance()->phoneUsed = 0;
    GameData::getInstance()->phoneLevel = 5;
    auto* food = station(101, 1, FoodIngredients::KIND_FOOD);
    food->addCount(9, false);
    run(1);
    EXPECT_EQ(GameData::getInstance()->phoneUsed, 0u);
    // The refill adds to what is there: 9 at the start plus 9 delivered.
    EXPECT_EQ(food->stock, 18);
}

TEST_F(FoodIngredientsTest, SnackShowsItsHeartsAndTheLabelCanHide) {
    auto* snack = station(2501, 17, FoodIngredients::KIND_SNACK, 2);
    EXPECT_EQ(snack->iconName, "finish2_2501.png");
    bool badge = false, hearts = false;
    // The badge and the heart count are looked for among the direct children, by picture name and
    // by text; level 2 must read "+2".
    for (const auto& c : snack->getChildren()) {
        if (auto* s = dynamic_cast<tk::Sprite*>(c.get()); s && s->getImageName() == "box_heart.png")
            badge = true;
        if (auto* l = dynamic_cast<tk::Label*>(c.get()); l && l->getString() == "+2") hearts = true;
    }
    EXPECT_TRUE(badge);
    EXPECT_TRUE(hearts);
    snack->setFountHide(true);
    EXPECT_FALSE(snack->stockLabel->isVisible());
}

} // namespace
