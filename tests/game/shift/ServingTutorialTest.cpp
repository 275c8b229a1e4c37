/*
 * Plays the shift's built-in lessons and checks after each action which step is showing, whether
 * the guiding flag is set and what was saved. A lesson is a NewGuideLayer overlay on the shift,
 * and its masks decide which taps reach the kitchen, so the tests move through the steps by
 * tapping the target of the current one. overlayState() joins the overlay's presence with the
 * static step number, while GameScene::gIsGuideing tells whether a lesson is holding the shift.
 * Step order and waiting times matter: a tap sent before its step is showing falls on a mask or
 * finds no target.
 */
#include "ShiftFixture.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "framework/NewGuideLayer.h"
#include "shift/BubbleFood.h"
#include "shift/CookingLine.h"
#include "shift/FinishFlowChart.h"
#include "shift/FinishFood.h"
#include "shift/FoodIngredients.h"
#include "shift/Guest.h"
#include "shift/Harvest.h"
#include "shift/PhoneLayer.h"
#include "shift/ShiftRules.h"
#include <algorithm>
#include <functional>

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
    // NewGuideLayer::state is static and keeps its last value after the overlay has gone, so the
    // overlay is looked up first. The result is -1 when there is no shift or no lesson on it.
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
        for (const auto& c : shift()->getKitchenLayer()->getChildren())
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
    ASSERT_EQ(s->state().seatedGuests.size(), 1u);
    Guest* g = s->state().seatedGuests.front().get();
    tk::RefPtr<Guest> keep(g);
    EXPECT_TRUE(GameScene::gIsGuideing);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_ORDER);
    shot("guide_finish_order");
    // The clock text is kept here and compared once the lesson is over, to show that no shift time
    // was used up.
    std::string clock = GameScene::gTimeLabel->getString();

    tap(centre(g->orderBox));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_FOOD1) << "the order box lies in the hole";
    shot("guide_finish_food1");
    auto* chart = dynamic_cast<FinishFlowChart*>(s->cookingLine()->getRecipeChart());
    ASSERT_NE(chart, nullptr);
    const std::vector<int> recipe = chart->recipe;
    EXPECT_EQ(recipe, (std::vector<int>{101, 102, 5001}));

    // Ingredient 102 is under the mask while the lesson asks for 101.
    auto* second = CookingLine::stationById(GameScene::gFoodVec, 102);
    auto* first = CookingLine::stationById(GameScene::gFoodVec, 101);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 102 is tapped out of turn on purpose: an unchanged stock shows that the mask swallowed the
    // touch.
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
    // The callback is called directly, past the masks, so this checks that the tray itself refuses
    // the take-back and not merely that the touch is blocked.
    slot->menuCallback(nullptr);
    EXPECT_TRUE(slot->occupied);

    tap(centre(wareButton(5001)));
    ASSERT_EQ(overlayState(), GUIDE_FINISH_COOKING);
    shot("guide_finish_cooking");
    EXPECT_TRUE(s->cookingLine()->isCooking());
    // The wait follows the cook speed level, with 0.1 s on top so that the finishing frame is
    // surely included.
    run(cookingTime(s->cookingLine()->getCookSpeedLevel()) + 0.1);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_DONE);
    shot("guide_finish_done");
    auto* dish = s->cookingLine()->getPendingDish();
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->dishId, g->mainWant);
    // The finished dish is shown for about a second before the lesson moves on to serving.
    run(1.05);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_SERVE);
    shot("guide_finish_serve");

    tap(centre(g->personSprite));
    EXPECT_TRUE(g->mainDone);
    // Between serving and the coins the lesson falls back to the blocking step, so the player can
    // do nothing until the pile is there.
    EXPECT_EQ(overlayState(), GUIDE_BLOCK);
    run(1.7);
    ASSERT_EQ(overlayState(), GUIDE_FINISH_COINS);
    shot("guide_finish_coins");
    ASSERT_EQ(s->state().coinPiles.size(), 1u);
    auto* pile = dynamic_cast<Harvest*>(s->state().coinPiles.front().get());
    // A pile ignores taps while it drops, so the lesson's last tap has to wait for it to land.
    run(0.5);
    int before = GameData::getInstance()->shiftMoney;
    tap(centre(pile->button->getChildren().front().get()));
    EXPECT_EQ(overlayState(), -1) << "the lesson is over";
    EXPECT_FALSE(GameScene::gIsGuideing);
    EXPECT_EQ(GameScene::gTimeLabel->getString(), clock) << "the clock stood still through the lesson";
    // The lesson ends with the tap, but the money is added only when the coins arrive, hence the
    // wait before the sum is checked.
    run(0.5);
    EXPECT_EQ(GameData::getInstance()->shiftMoney,
              before + guestPayment(g->basePay, g->bill, g->hearts) + guestTip(g->hearts));

    // The rest of the shift: serve whoever comes until the first star is safe, then let it end.
    auto* gd = GameData::getInstance();
    // Money and target are compared as percentages without dividing: if the target were 200 and
    // the first star 50 percent, 100 * 100 reaches 200 * 50 and the loop stops. At most four
    // guests are served, which keeps a broken shift from looping on.
    for (int served = 0; served < 4 && gd->shiftMoney * 100 < gd->targetMoney * kStarPercent[0]; ++served) {
        Guest* next = nullptr;
        // Waits up to 20 * 0.5 = 10 s and takes the first guest who can be served and is not
        // already leaving.
        for (int i = 0; i < 20 && !next; ++i) {
            run(0.5);
            for (auto& o : s->state().seatedGuests)
                if (o->servable && !o->leaving && !next) next = o.get();
        }
        ASSERT_NE(next, nullptr);
        // The guest leaves the seat list after being served, so a reference is held for the rest
        // of this pass.
        tk::RefPtr<Guest> hold(next);
        const auto& r = gd->finishVec[size_t(next->mainWant - 1001)];
        // The last recipe entry is the kitchenware, so the loop stops one short of it. Writing i +
        // 1 < size also keeps an empty recipe from wrapping around.
        for (size_t i = 0; i + 1 < r.size(); ++i)
            tap(centre(CookingLine::stationById(GameScene::gFoodVec, r[i])->getButton()));
        tap(centre(wareButton(r.back())));
        run(cookingTime(s->cookingLine()->getCookSpeedLevel()) + 0.2);
        tap(centre(next->personSprite));
        ASSERT_TRUE(next->mainDone);
        // 2.2 s is the 1.7 s until the pile appears plus the 0.5 s it needs to land.
        run(2.2);
        ASSERT_FALSE(s->state().coinPiles.empty());
        auto* p = dynamic_cast<Harvest*>(s->state().coinPiles.back().get());
        tap(centre(p->button->getChildren().front().get()));
        run(0.5);
    }
    // Checked again because the loop can also end by running through its four guests without
    // reaching the star.
    EXPECT_GE(gd->shiftMoney * 100, gd->targetMoney * kStarPercent[0]);
    run(100); // time runs out, the others leave unserved, the shift is judged
    EXPECT_EQ(GameScene::gTimeLabel->getString(), "00:00");
    ASSERT_NE(childOf<ClosingLayer>(s), nullptr) << "the end screen";
    // The result is read from the saved properties only after the end screen has had 10 s to run.
    run(10);
    EXPECT_GE(ConfigXml::getProp("ABCD", "LLL_1_1"), 1) << "the stars are saved";
}

TEST_F(ServingTutorialTest, FailedDishLessonAboveLevelOneIsSavedOnceFinished) {
    auto* s = start(2, 1); // level 2 with "QQQ" unset still teaches the bin
    auto* gd = GameData::getInstance();
    // This flag arms the bin lesson, which then opens when a failed dish comes out.
    gd->guideCook = true;
    gd->shiftMoney = 50;
    // A recipe that is no dish: one ingredient and a kitchenware that does not go with it.
    auto* station = dynamic_cast<FoodIngredients*>(GameScene::gFoodVec.front().get());
    tap(centre(station->getButton()));
    int ware = gd->cookMenuVec.back();
    tap(centre(wareButton(ware)));
    run(4.1);
    auto* dish = s->cookingLine()->getPendingDish();
    ASSERT_NE(dish, nullptr);
    ASSERT_EQ(dish->dishId, kFailedDish);
    ASSERT_EQ(overlayState(), GUIDE_RUBBISH_BIN);
    shot("guide_rubbish_bin");
    EXPECT_TRUE(GameScene::gIsGuideing);
    tap(centre(GameScene::deleMenu->getChildren().front().get()));
    EXPECT_EQ(gd->shiftMoney, 50 - kFailedBinPenalty);
    EXPECT_FALSE(GameScene::gIsGuideing);
    EXPECT_FALSE(gd->guideCook);
    // Binning the dish already counts as finishing: the flags are cleared and "QQQ" is stored
    // while the closing message is still up. The last tap only dismisses that message.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "QQQ"), 1);
    ASSERT_EQ(overlayState(), GUIDE_RUBBISH_DONE);
    shot("guide_rubbish_done");
    tap({320, 1000});
    EXPECT_EQ(overlayState(), -1);
}

TEST_F(ServingTutorialTest, SecondStageTeachesTheDrink) {
    auto* s = start(1, 2);
    ASSERT_NE(s, nullptr);
    // The drink lesson needs a guest with a second want, so a stage without one would make the
    // later checks meaningless.
    ASSERT_TRUE(std::any_of(GameData::getInstance()->needFoodVec.begin(),
                            GameData::getInstance()->needFoodVec.end(), [](int v) { return v != 0; }));
    run(2.2);
    ASSERT_EQ(overlayState(), GUIDE_DRINK_WAIT);
    // The waiting step gives the guest a second before the drink is pointed out.
    run(1.0);
    ASSERT_EQ(overlayState(), GUIDE_DRINK_PICK);
    ASSERT_EQ(s->state().seatedGuests.size(), 1u);
    Guest* g = s->state().seatedGuests.front().get();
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

// The drink lesson's hole lies over the first drink place. Whatever the kitchen upgrades put on sale,
// the lesson either points at something the player can press or ends and gives the shift back.
TEST_F(ServingTutorialTest, SecondStageNeverHoldsTheShiftOnADrinkThatIsNotThere) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> saved;
        bool taught;
    } cases[] = {
        {"only the snack on sale", {{"OOO_2001", "2"}, {"OAA_2001", "0"}}, false},
        {"two drinks and the snack", {{"OOO_2002", "2"}, {"OAA_2002", "1"}}, true},
        {"the second drink instead of lemonade",
         {{"OAA_2001", "0"}, {"OOO_2002", "2"}, {"OAA_2002", "1"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gd = GameData::getInstance();
        // The properties have to be written before initUpgradeVec(), and that before start(), so
        // that the shift opens with this case's goods on sale.
        gd->levelMax = 10; // a replay of 1-2 later in the game
        for (auto [k, v] : c.saved) ConfigXml::setProp("ABCD", k, v, false);
        gd->initUpgradeVec();
        auto* s = start(1, 2);
        ASSERT_NE(s, nullptr);
        run(2.2);
        ASSERT_EQ(s->state().seatedGuests.size(), 1u);
        Guest* g = s->state().seatedGuests.front().get();
        tk::RefPtr<Guest> keep(g);
        ASSERT_EQ(overlayState(), GUIDE_DRINK_WAIT);
        run(1.0);
        // Taken after the waiting step, so that in the untaught case two further seconds must
        // change the text and prove that the clock was released.
        std::string clock = GameScene::gTimeLabel->getString();
        if (c.taught) {
            ASSERT_EQ(overlayState(), GUIDE_DRINK_PICK);
            // The wanted drink is looked up by the guest's order and not by a fixed id, because
            // the third case sells 2002 in place of 2001.
            auto* drink = CookingLine::stationById(GameScene::gDrinkVec, g->secondWant);
            ASSERT_NE(drink, nullptr);
            tap(centre(drink->getButton()));
            ASSERT_EQ(overlayState(), GUIDE_DRINK_ORDER);
            tap(centre(g->orderBox));
            EXPECT_TRUE(g->secondDone);
        } else {
            EXPECT_EQ(overlayState(), -1) << "no overlay over an empty drink place";
            EXPECT_FALSE(GameScene::gIsGuideing);
            run(2);
            EXPECT_NE(GameScene::gTimeLabel->getString(), clock) << "the clock runs";
            auto* snack = CookingLine::stationById(GameScene::gSnackVec, g->secondWant);
            ASSERT_NE(snack, nullptr) << "the guest wants the snack on sale";
            tap(centre(snack->getButton()));
            EXPECT_TRUE(snack->isSelected());
            // The snack counts as the guest's second want here, so serving it sets secondDone.
            tap(centre(g->personSprite));
            EXPECT_TRUE(g->secondDone) << "the player serves it without the lesson";
        }
        EXPECT_FALSE(GameScene::gIsGuideing);
        // Saved properties outlast the shift, so this case's keys are overwritten before the next
        // one. OAA_2001 goes back to 1 because two of the cases turn it to 0.
        for (auto [k, v] : c.saved) ConfigXml::setProp("ABCD", k, "", false);
        ConfigXml::setProp("ABCD", "OAA_2001", "1", false);
    }
}

// Every step of the shift's lessons names what the player is to press; a target that is gone or
// lies under the step's own masks ends the lesson instead of showing the step.
TEST_F(ServingTutorialTest, AStepWhoseTargetCannotBePressedEndsTheLesson) {
    auto* s = start(1, 3);
    ASSERT_NE(s, nullptr);
    auto* ingredient = CookingLine::stationById(GameScene::gFoodVec, 101);
    ASSERT_NE(ingredient, nullptr);
    struct Case {
        int step;
        std::function<void()> hide;
        const char* what;
    } cases[] = {
        {GUIDE_FINISH_FOOD1, [&] { ingredient->setVisible(false); }, "ingredient 101 hidden"},
        {GUIDE_FINISH_FOOD1, [&] { ingredient->stock = 0; }, "ingredient 101 sold out"},
        {GUIDE_PHONE_BUTTON,
         [&] {
             for (const auto& n : s->getBaseLayer()->getChildren())
                 if (n->getTag() == GameScene::kTelephoneTag)
                     n->setPosition(n->getPosition() + tk::Vec2(-300, 300));
         },
         "telephone moved under the mask"},
        {GUIDE_DRINK_PICK, [] {}, "no guest wants a drink"},
        {GUIDE_FINISH_COINS, [] {}, "no coin pile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as if a lesson were running but with no overlay, so that a step shown
        // by the case before cannot be mistaken for a new one.
        GameScene::gIsGuideing = true;
        s->removeChildByTag(GameScene::kTutorialTag);
        // Before: the step shows while its target is there (the ones that have one).
        if (c.step == GUIDE_FINISH_FOOD1 || c.step == GUIDE_PHONE_BUTTON) {
            // Showing the step first proves that the later refusal comes from hide() and not from
            // a target that was never there. The drink and coin cases skip this, as their targets
            // do not exist at this point.
            EXPECT_TRUE(CookingLine::showStep(s, c.step));
            EXPECT_EQ(overlayState(), c.step);
            EXPECT_TRUE(GameScene::gIsGuideing);
        }
        c.hide();
        // A refused step must do more than return false: it also takes down the overlay and clears
        // the guiding flag, or the shift would stay held with nothing to press.
        EXPECT_FALSE(CookingLine::showStep(s, c.step));
        EXPECT_EQ(overlayState(), -1);
        EXPECT_FALSE(GameScene::gIsGuideing);
        // The ingredient is made visible and restocked after each case, since the first two break
        // it in different ways.
        ingredient->setVisible(true);
        ingredient->stock = kStationStock;
    }
    // Steps that only wait have nothing to press and still show.
    for (int step : {GUIDE_BLOCK, GUIDE_FINISH_COOKING, GUIDE_DRINK_WAIT, GUIDE_PHONE_WAIT}) {
        // An empty optional marks a step that only waits, which is different from a step whose
        // target cannot be found.
        EXPECT_FALSE(CookingLine::stepTargets(s, step).has_value()) << step;
        EXPECT_TRUE(CookingLine::showStep(s, step)) << step;
    }
}

// The phone lesson through the phone screen with real taps: the telephone, the empty ingredient the
// pointer shows, the call button; the delivery ends it. In level 1 it is never saved, above it the
// finished lesson is stored under "PPP" so that it never comes again.
TEST_F(ServingTutorialTest, PhoneLessonOrdersTheEmptyIngredientThroughThePhoneScreen) {
    struct Case {
        int level, stage;
        bool saved;
    };
    // Level 1 stage 3: the first two stages hold lessons of their own.
    for (Case c : {Case{1, 3, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(c.level);
        auto* s = start(c.level, c.stage);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(overlayState(), -1);
        auto* gd = GameData::getInstance();
        // The flag arms the phone lesson, and leaving one portion means that a single tap empties
        // the station and sets the lesson off.
        gd->guideClip = true;
        gd->shiftMoney = 45;
        gd->phoneLevel = 1;
        auto* station = dynamic_cast<FoodIngredients*>(GameScene::gFoodVec.front().get());
        ASSERT_NE(station, nullptr);
        station->stock = 1;
        tap(centre(station->getButton())); // the last portion goes to the tray
        ASSERT_EQ(overlayState(), GUIDE_PHONE_BUTTON);
        ASSERT_TRUE(GameScene::gIsGuideing);
        // The telephone is a menu item, so it is looked for by tag inside the menus of the base
        // layer.
        const tk::Node* telephone = nullptr;
        for (const auto& n : s->getBaseLayer()->getChildren())
            if (auto* m = dynamic_cast<tk::Menu*>(n.get()))
                if (auto* item = m->getChildByTag(GameScene::kTelephoneTag)) telephone = item;
        ASSERT_NE(telephone, nullptr);
        std::string clock = GameScene::gTimeLabel->getString();

        tap(centre(telephone));
        run(0.5);
        auto* phone = childOf<PhoneLayer>(s);
        ASSERT_NE(phone, nullptr) << "the telephone opens the phone screen";
        // The lesson changes hosts here: the overlay on the shift goes and a new one is added to
        // the phone screen, so overlayState() reads -1 although the lesson is still running.
        EXPECT_EQ(overlayState(), -1) << "the shift's step went";
        auto* pick = phone->getChildByTag<NewGuideLayer>(NewGuideLayer::kTag);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(NewGuideLayer::state, GUIDE_PHONE_PICK);
        EXPECT_EQ(phone->cellListener, nullptr) << "the lesson's masks hold the cells";
        // Check marks carry the station's slot as their tag and share their index with cellAreas,
        // so finding the mark also gives the area to tap.
        size_t cell = 0;
        while (cell < phone->checkMarks.size() && phone->checkMarks[cell]->getTag() != station->slot) ++cell;
        ASSERT_LT(cell, phone->checkMarks.size());
        tk::Vec2 target = centre(phone->cellAreas[cell]);
        ASSERT_NE(pick->arrow, nullptr);
        // The arrow's position is relative to its parent, so it is turned into world space before
        // it is compared with the cell's centre and the guide offsets.
        tk::Vec2 arrow = pick->arrow->getParent()->convertToWorldSpace(pick->arrow->getPosition());
        EXPECT_NEAR(arrow.x, target.x + PhoneLayer::kGuideOffsetX, 0.5);
        EXPECT_NEAR(arrow.y, target.y + PhoneLayer::kGuideOffsetY, 0.5);
        shot("guide_phone_pick_" + std::to_string(c.level));
        // The close button lies under a mask.
        for (const auto& n : phone->content()->getChildren())
            if (auto* m = dynamic_cast<tk::Menu*>(n.get()); m && m->getTag() == PhoneLayer::kCloseTag)
                tap(centre(m->getChildByTag(PhoneLayer::kCloseTag)));
        run(0.3);
        // Finding the same phone object shows that the tap on the close button never reached it.
        ASSERT_EQ(childOf<PhoneLayer>(s), phone);

        tap(target);
        EXPECT_EQ(phone->checkMarks[cell]->getOpacity(), 255);
        EXPECT_EQ(gd->phoneUsed, 1u);
        ASSERT_NE(phone->getChildByTag(NewGuideLayer::kTag), nullptr);
        EXPECT_EQ(NewGuideLayer::state, GUIDE_PHONE_CALL);
        run(0.3);
        shot("guide_phone_call_" + std::to_string(c.level));
        tk::Node *normal = nullptr, *express = nullptr;
        for (const auto& n : phone->content()->getChildren())
            if (auto* m = dynamic_cast<tk::Menu*>(n.get())) {
                if (m->getTag() == PhoneLayer::kNormalTag) normal = m->getChildByTag(PhoneLayer::kNormalTag);
                if (m->getTag() == PhoneLayer::kExpressTag)
                    express = m->getChildByTag(PhoneLayer::kExpressTag);
            }
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(express, nullptr);
        // The express button is tried first: the money staying at 45 shows that only the normal
        // call is open to the player.
        tap(centre(express)); // under a mask
        EXPECT_EQ(gd->shiftMoney, 45);
        tap(centre(normal));
        // The normal call costs 30 here, so 45 becomes 15 at once, while the portions stay pending
        // until the delivery.
        EXPECT_EQ(gd->shiftMoney, 15);
        EXPECT_EQ(station->pendingRestock, kRestockPortions);
        run(0.3);
        EXPECT_EQ(childOf<PhoneLayer>(s), nullptr);
        ASSERT_EQ(overlayState(), GUIDE_PHONE_WAIT);
        EXPECT_TRUE(GameScene::gIsGuideing);
        EXPECT_EQ(GameScene::gTimeLabel->getString(), clock) << "the clock stands still through the lesson";
        // The station was emptied by the tap at the start, so after the delivery its stock equals
        // exactly the restocked portions.
        run(restockTime(gd->phoneLevel));
        EXPECT_EQ(station->stock, kRestockPortions);
        EXPECT_EQ(overlayState(), -1) << "the delivery ends the lesson";
        EXPECT_FALSE(GameScene::gIsGuideing);
        EXPECT_EQ(gd->phoneUsed, 0u);
        // In level 1 the flag stays set and nothing is stored; above it the flag is cleared and
        // "PPP" becomes 1.
        EXPECT_EQ(gd->guideClip, !c.saved);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "PPP"), c.saved ? 1 : 0);
        run(2);
        EXPECT_NE(GameScene::gTimeLabel->getString(), clock) << "the clock runs again";
    }
}

} // namespace
