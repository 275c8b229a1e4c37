/*
 * Drives the cooking and serving loop of a running shift with dispatched touches and checks what
 * the taps do to stock, tray, pending dish, guest and money. begin() starts a shift that sells one
 * dish and stores that dish's recipe, so it has to run before the helpers that cook or look up
 * stations. From there a test moves from ingredients to kitchenware, pending dish, guest and coin
 * pile, with run() supplying the time between stages. Kitchen state is read from the running shift
 * and from GameScene's static lists, while money and upgrades sit in the GameData singleton, which
 * outlives a single call to begin().
 */
#include "ShiftFixture.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "shift/BubbleFood.h"
#include "shift/CookingLine.h"
#include "shift/CookingRules.h"
#include "shift/FinishFood.h"
#include "shift/FoodIngredients.h"
#include "shift/Guest.h"
#include "shift/Harvest.h"

namespace {

// A whole shift of level 2 with real taps on the line, the guests and the piles.
class ServingTest : public ShiftFixture {
protected:
    static tk::Vec2 centre(const tk::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Press and release go out back to back with the same touch id and no frame between them. The
    // tap itself moves no time, so a caller waiting for a timer or a movement has to call run().
    static void tap(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 1, p);
        d->dispatchTouch(tk::TouchPhase::Ended, 1, p);
    }
    // Level 2 stage 1 whose guests all order `dish` and, when given, `second`.
    GameScene* begin(int second = 0) {
        auto* s = start(2, 1);
        auto* gd = GameData::getInstance();
        // The dish is copied into the fixture before the list is replaced, so it stays valid once
        // levelFoodVec holds nothing else.
        dish = gd->levelFoodVec.front();
        dish.available = true; // the stage sells it
        gd->levelFoodVec = {dish};
        // These are the guests' second wants: 0 means the dish alone, 2001 makes a guest ask for
        // that station's item as well.
        gd->needFoodVec.assign(5, second);
        // Dish ids start at 1001 and index finishVec, so dish 1001 reads entry 0. A recipe lists
        // its ingredients first and its kitchenware last, which is why the tests split off back().
        recipe = gd->finishVec[size_t(dish.dishId - 1001)];
        return s;
    }
    // Food, drinks and snacks live in separate lists, so a caller can pass an id without knowing
    // its kind; null means that none of the three has it.
    FoodIngredients* station(int id) {
        for (auto* list : {&GameScene::gFoodVec, &GameScene::gDrinkVec, &GameScene::gSnackVec})
            if (auto* s = CookingLine::stationById(*list, id)) return s;
        return nullptr;
    }
    void tapStation(int id) {
        auto* s = station(id);
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // own checks.
        ASSERT_NE(s, nullptr) << id;
        tap(centre(s->getButton()));
    }
    // A kitchenware button is the first child of the menu whose tag is the ware's id. The cast
    // comes first so that another kind of node with the same tag is not picked.
    tk::Node* wareButton(int ware) {
        for (const auto& c : shift()->getKitchenLayer()->getChildren())
            if (dynamic_cast<tk::Menu*>(c.get()) && c->getTag() == ware)
                return c->getChildren().front().get();
        return nullptr;
    }
    // Taps the recipe's ingredients in the given order, then its kitchenware, and waits for the dish.
    void cook(const std::vector<int>& ingredients, int ware) {
        for (int id : ingredients) tapStation(id);
        auto* b = wareButton(ware);
        ASSERT_NE(b, nullptr);
        tap(centre(b));
        run(4.1);
    }
    void cookDish() { cook({recipe.begin(), recipe.end() - 1}, recipe.back()); }
    Guest* firstGuest() {
        // Guests need time to arrive and sit down, and the result is null if nobody has a seat
        // after 1.6 s. The pointer does not own the guest, so a test that reads it after the guest
        // has left must hold a RefPtr.
        run(1.6);
        auto& g = shift()->state().seatedGuests;
        return g.empty() ? nullptr : g.front().get();
    }
    void tapGuest(Guest* g) {
        // The touch lands 40 units up in the sprite's own space, on its middle line, and not at
        // the centre of the sprite.
        tap(g->personSprite->convertToWorldSpace({g->personSprite->getContentSize().width / 2, 40}));
    }
    void tapBin() { tap(centre(GameScene::deleMenu->getChildren().front().get())); }
    Harvest* pile() {
        auto& piles = shift()->state().coinPiles;
        return piles.empty() ? nullptr : dynamic_cast<Harvest*>(piles.front().get());
    }

    FinishModel dish;
    std::vector<int> recipe;
};

TEST_F(ServingTest, RecipeIsRecognisedWhateverTheTapOrder) {
    begin();
    std::vector<int> ingredients(recipe.begin(), recipe.end() - 1);
    ASSERT_FALSE(ingredients.empty());
    std::vector<int> reversed(ingredients.rbegin(), ingredients.rend());
    for (const auto& order : {ingredients, reversed}) {
        cook(order, recipe.back());
        auto* made = shift()->cookingLine()->getPendingDish();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->dishId, dish.dishId);
        EXPECT_GT(made->price, 0);
        EXPECT_EQ(made->getOpacity(), 255) << "the finished dish shows on the pass";
        EXPECT_FALSE(shift()->cookingLine()->isCooking());
        GameData::getInstance()->shiftMoney = 100;
        // Binning clears the pass, so the second tap order starts with no pending dish left over
        // from the first.
        tapBin();
        EXPECT_EQ(shift()->cookingLine()->getPendingDish(), nullptr);
    }
    // A wrong kitchenware makes the failed dish.
    int wrong = 0;
    // The loop keeps the last kitchenware that differs from the recipe's. If the shift has no
    // other, wrong stays 0 and the failed dish is not checked.
    for (auto [id, level] :
         dynamic_cast<CookingLine*>(shift()->getChildByTag(CookingLine::kTag))->getWareLevels())
        if (id != recipe.back()) wrong = id;
    if (wrong) {
        cook(ingredients, wrong);
        EXPECT_EQ(shift()->cookingLine()->getPendingDish()->dishId, kFailedDish);
    }
}

TEST_F(ServingTest, TakingAnIngredientBackLosesThePortion) {
    begin();
    int id = recipe.front();
    tapStation(id);
    // The portion leaves the stock when it goes onto the tray; the same value after the take-back
    // shows that it is not refunded.
    EXPECT_EQ(station(id)->stock, kStationStock - 1);
    ASSERT_EQ(BubbleFood::occupiedCount(GameScene::bubbleVec), 1);
    run(0.2);
    auto* slot = dynamic_cast<BubbleFood*>(GameScene::bubbleVec.front().get());
    tap(centre(slot->foodMenu->getChildren().front().get()));
    EXPECT_TRUE(GameScene::bubbleVec.empty()) << "the last one out takes the tray away";
    EXPECT_FALSE(GameScene::deleMenu->isVisible());
    EXPECT_EQ(station(id)->stock, kStationStock - 1);
}

TEST_F(ServingTest, BinningChargesByWhatIsThrownAwayAndNeverMoreThanEarned) {
    begin();
    auto* gd = GameData::getInstance();
    int id = recipe.front();
    struct Case {
        int money, expected;
    };
    // Three portions cost 6 to bin: 100 becomes 94, while 2 becomes 0 and not -4, because the
    // charge stops at the money earned.
    for (Case c : {Case{100, 94}, Case{2, 0}}) {
        gd->shiftMoney = c.money;
        for (int i = 0; i < 3; ++i) tapStation(id);
        tapBin();
        EXPECT_EQ(gd->shiftMoney, c.expected);
        EXPECT_TRUE(GameScene::bubbleVec.empty());
    }
    // Binning while it cooks: the clock stops, the dish goes and its penalty is charged.
    gd->shiftMoney = 100;
    for (int ingredient : std::vector<int>(recipe.begin(), recipe.end() - 1)) tapStation(ingredient);
    tap(centre(wareButton(recipe.back())));
    run(0.2);
    ASSERT_TRUE(shift()->cookingLine()->isCooking());
    auto* cooking = shift()->cookingLine()->getPendingDish();
    ASSERT_NE(cooking, nullptr);
    // The penalty is worked out while the dish still exists, since binning removes it. The
    // expected total is 100 less this amount alone, so the ingredients already in the dish are not
    // charged separately.
    int penalty = binDishPenalty(cooking->dishId, cooking->price);
    tapBin();
    EXPECT_EQ(gd->shiftMoney, 100 - penalty);
    EXPECT_FALSE(shift()->cookingLine()->isCooking());
    EXPECT_EQ(shift()->cookingLine()->getPendingDish(), nullptr);
    EXPECT_FALSE(FinishFood::hasCookingClock(shift()->getKitchenLayer()));
    EXPECT_EQ(shift()->cookingLine()->getToolHighlight(), nullptr);
    // 5 s is longer than the 4.1 s that cook() waits for a dish, so a timer left running would
    // have delivered one by now.
    run(5);
    EXPECT_EQ(shift()->cookingLine()->getPendingDish(), nullptr) << "nothing comes out of a cancelled cook";
}

TEST_F(ServingTest, ServedGuestPaysWhenTheFirstCoinLands) {
    begin();
    Guest* g = firstGuest();
    ASSERT_NE(g, nullptr);
    cookDish();
    // Price and hearts are read before serving: the tap takes the dish off the pass, and the
    // payment is checked against the hearts the guest had at that moment.
    float price = shift()->cookingLine()->getPendingDish()->price;
    int hearts = g->hearts;
    // Leaving drops the guest from seatedGuests, yet basePay and seat are read further down, so
    // this reference keeps the object alive.
    tk::RefPtr<Guest> keep(g);
    tapGuest(g);
    EXPECT_TRUE(g->mainDone);
    EXPECT_EQ(shift()->cookingLine()->getPendingDish(), nullptr);
    EXPECT_TRUE(g->leaving);
    run(1.7);
    ASSERT_NE(pile(), nullptr);
    EXPECT_TRUE(shift()->state().seatedGuests.empty());
    EXPECT_EQ(shift()->state().guestsServed, 1);
    Harvest* h = pile();
    // Still dropping: a tap does nothing.
    tap(centre(h->button->getChildren().front().get()));
    EXPECT_EQ(shift()->state().coinPiles.size(), 1u);
    run(0.5);
    auto* gd = GameData::getInstance();
    int before = gd->shiftMoney;
    tap(centre(h->button->getChildren().front().get()));
    // Collecting has two stages: the pile leaves the list with the tap, but the money arrives only
    // after the coins have flown, within the next 0.35 s.
    EXPECT_TRUE(shift()->state().coinPiles.empty());
    EXPECT_EQ(gd->shiftMoney, before);
    run(0.35);
    EXPECT_EQ(gd->shiftMoney, before + guestPayment(g->basePay, price, hearts) + guestTip(hearts));
    // The seat opens guestWait (less a second this early in the game) after the collection.
    EXPECT_EQ(std::count(shift()->state().freeSeats.begin(), shift()->state().freeSeats.end(), g->seat), 0);
    run(seatReopenDelay(gd->guestWait, gd->levelMax));
    // A count of exactly 1 also catches a seat that was handed back twice.
    EXPECT_EQ(std::count(shift()->state().freeSeats.begin(), shift()->state().freeSeats.end(), g->seat), 1);
}

TEST_F(ServingTest, AGuestWithTwoWantsLeavesOnlyAfterBothInEitherOrder) {
    for (bool drinkFirst : {true, false}) {
        SCOPED_TRACE(drinkFirst);
        // Each pass starts a new shift, so the second order of serving begins with full stock and
        // a new guest.
        begin(2001);
        Guest* g = firstGuest();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->secondWant, 2001);
        tk::RefPtr<Guest> keep(g);
        auto serveDrink = [&] {
            tapStation(2001);
            EXPECT_TRUE(station(2001)->isSelected());
            tapGuest(g);
            EXPECT_TRUE(g->secondDone);
            EXPECT_EQ(station(2001)->stock, kStationStock - 1);
        };
        auto serveDish = [&] {
            cookDish();
            tapGuest(g);
            EXPECT_TRUE(g->mainDone);
        };
        if (drinkFirst)
            serveDrink();
        else
            serveDish();
        EXPECT_FALSE(g->leaving);
        // A finished guest's pile is there after 1.7 s, so 2 s without one shows that half an
        // order pays nothing.
        run(2);
        EXPECT_TRUE(shift()->state().coinPiles.empty());
        if (drinkFirst)
            serveDish();
        else
            serveDrink();
        EXPECT_TRUE(g->leaving);
        run(1.7);
        EXPECT_EQ(shift()->state().coinPiles.size(), 1u);
        // A bill above the drink's own price shows that the dish was added to it too.
        EXPECT_GT(g->bill, station(2001)->price);
    }
}

TEST_F(ServingTest, DrinkNotOrderedDoesNothingAndASnackRestoresPatienceUnpaid) {
    begin();
    Guest* g = firstGuest();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->secondWant, 0);
    tapStation(2001);
    tapGuest(g);
    EXPECT_TRUE(station(2001)->isSelected()) << "the drink stays chosen";
    // Choosing a drink takes nothing from the stock; the portion is used up only when a guest
    // accepts it.
    EXPECT_EQ(station(2001)->stock, kStationStock);
    EXPECT_FLOAT_EQ(g->bill, 0);
    tapStation(2001); // put it back

    auto* snack = station(2501);
    ASSERT_NE(snack, nullptr);
    g->patience = 20;
    tapStation(2501);
    EXPECT_TRUE(snack->isSelected());
    tapGuest(g);
    // Patience grows by 12 per station level and is capped at 60: from 20, level 1 gives 32, while
    // level 4 would give 68 and stops at 60.
    EXPECT_EQ(g->patience, std::min(20 + 12 * snack->stationLevel, 60));
    EXPECT_FLOAT_EQ(g->bill, 0);
    EXPECT_FALSE(snack->isSelected());
    EXPECT_EQ(snack->stock, kStationStock - 1);
    EXPECT_FALSE(g->leaving);
}

TEST_F(ServingTest, LuckyCatAddsItsBonusToEveryPile) {
    auto* gd = GameData::getInstance();
    gd->initUpgradeVec();
    ASSERT_GE(gd->upgradeVec.size(), 3u);
    ASSERT_GE(gd->upgradeVec[2].size(), 2u);
    // The upgrade has to be in place before begin(), because the shift started there is the one
    // that must have the cat.
    gd->upgradeVec[2][1].level = 1;
    gd->upgradeVec[2][1].currentEffect = 5;
    begin();
    ASSERT_NE(shift()->getLuckyCat(), nullptr);
    Guest* g = firstGuest();
    ASSERT_NE(g, nullptr);
    cookDish();
    float price = shift()->cookingLine()->getPendingDish()->price;
    int hearts = g->hearts;
    // No RefPtr is held in this test, so the values the payment needs are copied before the guest
    // can leave.
    float base = g->basePay;
    tapGuest(g);
    // 2.3 s covers both the 1.7 s until the pile appears and the 0.5 s in which it drops and
    // ignores taps.
    run(2.3);
    ASSERT_NE(pile(), nullptr);
    EXPECT_EQ(pile()->catBonus, 5);
    int before = gd->shiftMoney;
    tap(centre(pile()->button->getChildren().front().get()));
    run(0.35);
    EXPECT_EQ(gd->shiftMoney, before + guestPayment(base, price, hearts) + guestTip(hearts) + 5);
}

TEST_F(ServingTest, BusyLinePicture) {
    begin();
    Guest* g = firstGuest();
    ASSERT_NE(g, nullptr);
    tk::RefPtr<Guest> keep(g);
    // One guest paid and its pile on the counter, a dish cooking on the pass, a second full tray.
    cookDish();
    tapGuest(g);
    run(2.2);
    ASSERT_EQ(shift()->state().coinPiles.size(), 1u);
    for (int ingredient : std::vector<int>(recipe.begin(), recipe.end() - 1)) tapStation(ingredient);
    tap(centre(wareButton(recipe.back())));
    run(0.5);
    ASSERT_TRUE(FinishFood::hasCookingClock(shift()->getKitchenLayer()));
    // Choosing the drink puts a selected station into the picture as well.
    tapStation(2001);
    auto dir = std::filesystem::path(TAVOK_BINARY_DIR) / "shots" / "line";
    std::filesystem::create_directories(dir);
    auto renderer = tk::OffscreenRenderer::create(540, 1170);
    renderer->render(*tk::Director::getInstance()->getRunningScene());
    EXPECT_TRUE(renderer->savePng((dir / "busy.png").string()));
    // A full tray for the second picture: the dish is still cooking, so nothing more goes in.
    EXPECT_TRUE(GameScene::bubbleVec.empty());
}

} // namespace
