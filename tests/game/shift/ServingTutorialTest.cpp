#include "ShiftFixture.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "map/NewGuideLayer.h"
#include "shift/BubbleFood.h"
#include "shift/CookingLine.h"
#include "shift/FinishFlowChart.h"
#include "shift/FinishFood.h"
#include "shift/FoodIngredients.h"
#include "shift/Guest.h"
#include "shift/Harvest.h"
#include "shift/ShiftRules.h"
#include <algorithm>

namespace {

// The first shift of the game played through its lesson with real taps: every tap lands where a
// player would put a finger, so a mask that covers its target fails the lesson.
class ServingTutorialTest : public ShiftFixture {
protected:
    static tk::Vec2 centre(const tk::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static void tap(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 1, p);
        d->dispatchTouch(tk::TouchPhase::Ended, 1, p);
    }
    static int overlayState() {
        auto* s = shift();
        return s && s->getChildByTag(GameScene::kTutorialTag) ? NewGuideLayer::state : -1;
    }
    // A picture of the running scene for looking at the lesson's masks over their targets.
    static void shot(const std::string& name) {
        auto dir = std::filesystem::path(TAVOK_BINARY_DIR) / "shots" / "tutorial";
        std::filesystem::create_directories(dir);
        auto renderer = tk::OffscreenRenderer::create(540, 1170);
        ASSERT_NE(renderer, nullptr);
        renderer->render(*tk::Director::getInstance()->getRunningScene());
        EXPECT_TRUE(renderer->savePng((dir / (name + ".png")).string()));
    }
    static tk::Node* wareButton(int ware) {
        for (const auto& c : shift()->kitchenLayer->getChildren())
            if (dynamic_cast<tk::Menu*>(c.get()) && c->getTag() == ware)
                return c->getChildren().front().get();
        return nullptr;
    }
};

TEST_F(ServingTutorialTest, FirstShiftTeachesTheFirstDishStepByStep) {
    auto* s = start(1, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(overlayState(), GUIDE_BLOCK);
    run(2.2);
    ASSERT_EQ(s->seatedGuests.size(), 1u);
    Guest* g = s->seatedGuests.front().get();
    tk::RefPtr<Guest> keep(g);
    EXPECT_TRUE(GameScene::gIsGuideing);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_ORDER);
    shot("guide_finish_order");
    std::string clock = GameScene::gTimeLabel->getString();

    tap(centre(g->orderBox));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_FOOD1) << "the order box lies in the hole";
    shot("guide_finish_food1");
    auto* chart = dynamic_cast<FinishFlowChart*>(s->recipeChart);
    ASSERT_NE(chart, nullptr);
    const std::vector<int> recipe = chart->recipe;
    EXPECT_EQ(recipe, (std::vector<int>{101, 102, 5001}));

    // Ingredient 102 is under the mask while the lesson asks for 101.
    auto* second = CookingLine::stationById(GameScene::gFoodVec, 102);
    auto* first = CookingLine::stationById(GameScene::gFoodVec, 101);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    tap(centre(second->getButton()));
    EXPECT_EQ(second->stock, kStationStock);
    tap(centre(first->getButton()));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_FOOD2);
    shot("guide_finish_food2");
    run(0.3);
    tap(centre(second->getButton()));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_COOK);
    shot("guide_finish_cook");
    EXPECT_EQ(BubbleFood::trayIds(GameScene::bubbleVec), (std::vector<int>{101, 102}));
    // A lesson holds the tray: the ingredient cannot be taken back now.
    run(0.3);
    auto* slot = dynamic_cast<BubbleFood*>(GameScene::bubbleVec.front().get());
    slot->menuCallback(nullptr);
    EXPECT_TRUE(slot->occupied);

    tap(centre(wareButton(5001)));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_COOKING);
    shot("guide_finish_cooking");
    EXPECT_TRUE(s->cooking);
    run(cookingTime(s->cookSpeedLevel) + 0.1);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_DONE);
    shot("guide_finish_done");
    auto* dish = dynamic_cast<FinishFood*>(s->pendingDish);
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->dishId, g->mainWant);
    run(1.05);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_SERVE);
    shot("guide_finish_serve");

    tap(centre(g->personSprite));
    EXPECT_TRUE(g->mainDone);
    EXPECT_EQ(overlayState(), GUIDE_BLOCK);
    run(1.7);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_COINS);
    shot("guide_finish_coins");
    ASSERT_EQ(s->coinPiles.size(), 1u);
    auto* pile = dynamic_cast<Harvest*>(s->coinPiles.front().get());
    run(0.5);
    int before = GameData::getInstance()->shiftMoney;
    tap(centre(pile->button->getChildren().front().get()));
    EXPECT_EQ(overlayState(), -1) << "the lesson is over";
    EXPECT_FALSE(GameScene::gIsGuideing);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), clock) << "the clock stood still through the lesson";
    run(0.5);
    EXPECT_EQ(GameData::getInstance()->shiftMoney,
              before + guestPayment(g->basePay, g->bill, g->hearts) + guestTip(g->hearts));

    // The rest of the shift: serve whoever comes until the first star is safe, then let it end.
    auto* gd = GameData::getInstance();
    for (int served = 0; served < 4 && gd->shiftMoney * 100 < gd->targetMoney * kStarPercent[0]; ++served) {
        Guest* next = nullptr;
        for (int i = 0; i < 20 && !next; ++i) {
            run(0.5);
            for (auto& o : s->seatedGuests)
                if (o->servable && !o->leaving && !next) next = o.get();
        }
        ASSERT_NE(next, nullptr);
        tk::RefPtr<Guest> hold(next);
        const auto& r = gd->finishVec[size_t(next->mainWant - 1001)];
        for (size_t i = 0; i + 1 < r.size(); ++i)
            tap(centre(CookingLine::stationById(GameScene::gFoodVec, r[i])->getButton()));
        tap(centre(wareButton(r.back())));
        run(cookingTime(s->cookSpeedLevel) + 0.2);
        tap(centre(next->personSprite));
        ASSERT_TRUE(next->mainDone);
        run(2.2);
        ASSERT_FALSE(s->coinPiles.empty());
        auto* p = dynamic_cast<Harvest*>(s->coinPiles.back().get());
        tap(centre(p->button->getChildren().front().get()));
        run(0.5);
    }
    EXPECT_GE(gd->shiftMoney * 100, gd->targetMoney * kStarPercent[0]);
    run(100); // time runs out, the others leave unserved, the shift is judged
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:00");
    ASSERT_NE(childOf<ClosingLayer>(s), nullptr) << "the end screen";
    run(10);
    EXPECT_GE(ConfigXml::getProp("ABCD", "LLL_1_1"), 1) << "the stars are saved";
}

TEST_F(ServingTutorialTest, FailedDishLessonAboveLevelOneIsSavedOnceFinished) {
    auto* s = start(2, 1); // level 2 with "QQQ" unset still teaches the bin
    auto* gd = GameData::getInstance();
    gd->guideCook = true;
    gd->shiftMoney = 50;
    // A recipe that is no dish: one ingredient and a kitchenware that does not go with it.
    auto* station = dynamic_cast<FoodIngredients*>(GameScene::gFoodVec.front().get());
    tap(centre(station->getButton()));
    int ware = gd->cookMenuVec.back();
    tap(centre(wareButton(ware)));
    run(4.1);
    auto* dish = dynamic_cast<FinishFood*>(s->pendingDish);
    ASSERT_NE(dish, nullptr);
    ASSERT_EQ(dish->dishId, kFailedDish);
    ASSERT_EQ(overlayState(), GUIDE_RUBBISH_BIN);
    shot("guide_rubbish_bin");
    EXPECT_TRUE(GameScene::gIsGuideing);
    tap(centre(GameScene::deleMenu->getChildren().front().get()));
    EXPECT_EQ(gd->shiftMoney, 50 - kFailedBinPenalty);
    EXPECT_FALSE(GameScene::gIsGuideing);
    EXPECT_FALSE(gd->guideCook);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "QQQ"), 1);
    ASSERT_EQ(overlayState(), GUIDE_RUBBISH_DONE);
    shot("guide_rubbish_done");
    tap({320, 1000});
    EXPECT_EQ(overlayState(), -1);
}

TEST_F(ServingTutorialTest, SecondStageTeachesTheDrink) {
    auto* s = start(1, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(std::any_of(GameData::getInstance()->needFoodVec.begin(),
                            GameData::getInstance()->needFoodVec.end(), [](int v) { return v != 0; }));
    run(2.2);
    ASSERT_EQ(overlayState(), GUIDE_DRINK_WAIT);
    run(1.0);
    ASSERT_EQ(overlayState(), GUIDE_DRINK_PICK);
    ASSERT_EQ(s->seatedGuests.size(), 1u);
    Guest* g = s->seatedGuests.front().get();
    auto* drink = CookingLine::stationById(GameScene::gDrinkVec, g->secondWant);
    ASSERT_NE(drink, nullptr) << "the lesson's guest wants the drink on sale";
    tap(centre(drink->getButton()));
    EXPECT_TRUE(drink->isSelected());
    ASSERT_EQ(overlayState(), GUIDE_DRINK_ORDER);
    tap(centre(g->orderBox));
    EXPECT_EQ(overlayState(), -1);
    EXPECT_FALSE(GameScene::gIsGuideing);
    // The same tap went to the guest first: it has its drink.
    EXPECT_TRUE(g->secondDone);
}

// The phone lesson hands over to the phone screen; while there is none, tapping the telephone must
// end the lesson instead of leaving the shift held for ever.
TEST_F(ServingTutorialTest, PhoneLessonWithoutAPhoneScreenLetsTheShiftGoOn) {
    auto* s = start(2, 1);
    ASSERT_NE(s, nullptr);
    auto* gd = GameData::getInstance();
    gd->guideClip = true;
    gd->shiftMoney = 100;
    auto* station = dynamic_cast<FoodIngredients*>(GameScene::gFoodVec.front().get());
    ASSERT_NE(station, nullptr);
    station->stock = 1;
    tap(centre(station->getButton())); // the last portion goes to the tray
    ASSERT_EQ(overlayState(), GUIDE_PHONE_BUTTON);
    ASSERT_TRUE(GameScene::gIsGuideing);
    const tk::Node* phone = nullptr;
    for (const auto& c : s->baseLayer->getChildren())
        if (auto* m = dynamic_cast<tk::Menu*>(c.get()))
            if (auto* item = m->getChildByTag(GameScene::kTelephoneTag)) phone = item;
    ASSERT_NE(phone, nullptr);
    tap(centre(phone));
    EXPECT_EQ(overlayState(), -1);
    EXPECT_FALSE(GameScene::gIsGuideing);
    std::string before = GameScene::gTimeLabel->getString();
    run(2);
    EXPECT_NE(GameScene::gTimeLabel->getString(), before) << "the clock runs again";
}

} // namespace
