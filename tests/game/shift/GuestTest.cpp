/*
 * Checks one guest from arrival to departure: what it orders, when its order box opens, how
 * patience turns into hearts and urgency, how a snack gives patience back, and how it leaves. The
 * shift's own callbacks are switched off, so patience drops only when a test calls waitting(),
 * while run() moves just the animations. The two are therefore stepped separately: wait() for the
 * numbers, run() for the fades that follow them.
 */
#include "shift/Guest.h"
#include "ShiftFixture.h"
#include "shift/ShiftRules.h"

namespace {

// Guests on a running shift's base layer, stepped by hand (the scene's own steps do not reach them).
class GuestTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        scene = start(2, 1);
        scene->unscheduleAllCallbacks();
    }
    // Seats a guest ready to be served. A negative secondWant keeps the drawn one, 0 means no
    // second want, and another value is the wanted id. It is set before createRoundabout() so that
    // the order is settled before the box is shown.
    Guest* seat(int secondWant = -1) {
        auto g = Guest::create();
        if (secondWant >= 0) g->secondWant = secondWant;
        g->createRoundabout(2, true);
        Guest* raw = g;
        scene->getBaseLayer()->addChild(g, 3, 2);
        // The box opens after half a second, so the guest comes back servable and with patience at
        // 60.
        run(0.6);
        return raw;
    }
    void wait(Guest* g, int seconds) {
        for (int i = 0; i < seconds; ++i) g->waitting();
    }
    GameScene* scene = nullptr;
};

TEST_F(GuestTest, TypeAndWantsComeFromTheStageLists) {
    auto* gd = GameData::getInstance();
    gd->needOtherVec = {3};
    // Five tickets, one of them a drink; a drawn 0 leaves the guest without a second want.
    gd->needFoodVec = {2001, 0, 0, 0, 0};
    FinishModel dish;
    dish.dishId = 1004;
    dish.kitchenware = 2;
    gd->levelFoodVec = {dish};
    int withDrink = 0;
    for (int i = 0; i < 40; ++i) {
        // Moves the clock so that the draws differ from guest to guest.
        tk::Clock::getInstance().advance(1000);
        auto g = Guest::create();
        EXPECT_EQ(g->guestType, 3);
        EXPECT_EQ(g->basePay, 4);
        EXPECT_EQ(g->mainWant, 1004);
        EXPECT_EQ(g->orderRecord.kitchenware, 2);
        EXPECT_TRUE(g->secondWant == 0 || g->secondWant == 2001);
        withDrink += g->secondWant == 2001;
        EXPECT_EQ(g->moodSteps.front(), 60);
        EXPECT_EQ(g->moodSteps.back(), 3);
    }
    // One ticket in five: about 8 of 40, never all or none.
    EXPECT_GT(withDrink, 0);
    EXPECT_LT(withDrink, 25);
}

TEST_F(GuestTest, ArrivalShowsTheBoxHalfASecondLater) {
    auto g = Guest::create();
    g->secondWant = 0;
    g->createRoundabout(3, true);
    scene->getBaseLayer()->addChild(g, 3, 3);
    EXPECT_EQ(g->seat, 3);
    EXPECT_FLOAT_EQ(g->seatX, Guest::seatXFor(3, tk::Director::getInstance()->getVisibleSize().width));
    // Patience starts at 63 and is set to 60 when the box opens, so the time before that costs the
    // guest nothing.
    EXPECT_EQ(g->patience, 63);
    EXPECT_FALSE(g->servable);
    ASSERT_NE(g->personSprite, nullptr);
    EXPECT_EQ(g->personSprite->getImageName(), Guest::frameName(g->guestType, 1));
    run(0.4);
    EXPECT_EQ(g->orderBox, nullptr);
    run(0.2);
    ASSERT_NE(g->orderBox, nullptr);
    EXPECT_TRUE(g->servable);
    EXPECT_EQ(g->patience, 60);
    EXPECT_EQ(g->hearts, 5);
    EXPECT_EQ(g->fullHearts.size(), 5u);
    EXPECT_EQ(g->fullHearts[0]->getTag(), 4); // index 0 is the rightmost heart
    EXPECT_GT(g->fullHearts[0]->getPositionX(), g->fullHearts[4]->getPositionX());
}

TEST_F(GuestTest, OneWantShowsOnePictureAndTheSecondIsDone) {
    auto* g = seat(0);
    EXPECT_TRUE(g->secondDone);
    EXPECT_NE(g->mainIcon, nullptr);
    EXPECT_EQ(g->secondIcon, nullptr);
    auto* two = seat(2001);
    EXPECT_FALSE(two->secondDone);
    ASSERT_NE(two->secondIcon, nullptr);
    EXPECT_EQ(two->secondIcon->getTag(), 2001);
    // The tick's tag is the wanted id plus 1000, here 2001 and 3001.
    EXPECT_EQ(two->secondTick->getTag(), 3001);
    // The first argument names the main want and the second the other one; 0 leaves that half of
    // the order as it was.
    two->setNeedOk(0, 2001);
    EXPECT_TRUE(two->secondDone);
    EXPECT_FALSE(two->mainDone);
    two->setNeedOk(two->mainWant, 0);
    EXPECT_TRUE(two->mainDone);
}

TEST_F(GuestTest, HeartsBreakAtTheirThresholdsAndTheBoxTurnsUrgent) {
    auto* g = seat(0);
    // The rows must fall in patience, because each one waits only the difference to the row
    // before: 60 to 49 takes 11 ticks, 49 to 48 one more. Neighbouring rows such as 49 and 48, or
    // 19 and 18, show that the limit itself already counts as reached.
    struct Step {
        int patience, hearts;
        bool urgent;
    } steps[] = {{49, 5, false}, {48, 4, false}, {37, 4, false}, {36, 3, false},
                 {19, 2, false}, {18, 2, true},  {12, 1, true},  {1, 1, true}};
    for (const auto& st : steps) {
        wait(g, g->patience - st.patience);
        run(1);
        SCOPED_TRACE(st.patience);
        EXPECT_EQ(g->patience, st.patience);
        EXPECT_EQ(g->hearts, st.hearts);
        EXPECT_EQ(g->urgent, st.urgent);
        EXPECT_EQ(g->orderBox->getImageName(), st.urgent ? "xuyaokuang_0.png" : "xuyaokuang.png");
        for (int i = 0; i < 5; ++i) {
            bool full = g->patience > kHeartThreshold[size_t(i)];
            EXPECT_EQ(g->fullHearts[size_t(i)]->getOpacity(), full ? 255 : 0) << i;
        }
    }
    EXPECT_GT(g->orderBox->getNumberOfRunningActions(), 0u); // shaking
}

TEST_F(GuestTest, ASnackCalmsAnUrgentGuestAndNeverPassesSixty) {
    auto* g = seat(0);
    // 43 ticks bring patience to 17, one below the value at which the box turns urgent.
    wait(g, 60 - 17);
    run(0.5);
    ASSERT_TRUE(g->urgent);
    tk::Vec2 home = {g->seatX, 0};
    g->eatSnack(1);
    // One snack heart is worth 12: 17 + 12 = 29, which lies between 24 and 36 and so gives three
    // hearts.
    EXPECT_EQ(g->patience, 29);
    EXPECT_FALSE(g->urgent);
    EXPECT_EQ(g->orderBox->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(g->orderBox->getPositionX(), home.x); // back on its seat after the shake
    EXPECT_EQ(g->hearts, 3);
    run(0.5);
    EXPECT_EQ(g->fullHearts[2]->getOpacity(), 255); // threshold 24 is below 29 again
    EXPECT_EQ(g->fullHearts[1]->getOpacity(), 0);
    // Five hearts would make 29 + 60 = 89, but patience stops at 60.
    g->eatSnack(5);
    EXPECT_EQ(g->patience, 60);
    // A guest whose patience has run out cannot be won back by a snack.
    g->patience = 0;
    g->eatSnack(2);
    EXPECT_EQ(g->patience, 0);
}

TEST_F(GuestTest, ALeavingGuestIgnoresTheTickAndRemovesItself) {
    auto* g = seat(0);
    // Holds the guest so that it can still be examined after it has removed itself from the scene.
    tk::RefPtr<Guest> keep(g);
    g->leaving = true;
    g->updataPersonAction(PERSON_ACTION_HAPPY);
    EXPECT_TRUE(g->boxGone);
    int patience = g->patience;
    g->waitting();
    EXPECT_EQ(g->patience, patience);
    EXPECT_NE(g->getParent(), nullptr);
    run(2.5); // 20 frames at 0.08 s twice, then the walk-out
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_EQ(g->getChildrenCount(), 0u);
}

} // namespace
