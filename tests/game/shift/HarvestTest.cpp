/*
 * Checks the pile of coins a guest leaves: it drops, can be collected once, pays when its first
 * coin reaches the icon, and later reports its seat as free. Each pile flies to
 * Harvest::coinRegister, a static pointer that the fixture sets to a sprite of its own before a
 * test and clears afterwards. The tests call collect() themselves, since the tap callback here
 * only notes the tag.
 */
#include "shift/Harvest.h"
#include "ServingTestFixture.h"
#include "shift/CookingRules.h"

namespace {

class HarvestTest : public ServingTestFixture {
protected:
    void SetUp() override {
        ServingTestFixture::SetUp();
        auto icon = tk::Sprite::create();
        icon->setPosition(241, 1284);
        scene->addChild(icon, 5);
        Harvest::coinRegister = icon.get();
        GameData::getInstance()->guestWait = 4.5f;
    }
    // The pointer is cleared before the base fixture tears down, so it never outlives the sprite
    // it names.
    void TearDown() override {
        Harvest::coinRegister = nullptr;
        ServingTestFixture::TearDown();
    }
    Harvest* pile(int hearts, int coins, int cat, int tip, int seat = 1) {
        auto h = Harvest::create(150, hearts, coins, cat, tip, seat, [this](tk::Ref* sender) {
            tapped.push_back(dynamic_cast<tk::Node*>(sender)->getTag());
        });
        kitchen->addChild(h, 11);
        return h.get();
    }
    std::vector<int> tapped;
};

TEST_F(HarvestTest, PileCanBeCollectedOnlyAfterItsDrop) {
    auto* h = pile(5, 26, 0, 8);
    // Still inside the drop, which ends at 0.26 s; with the settling the pile is ready after 0.415
    // s, before the next check at 0.5 s.
    run(0.2);
    EXPECT_FALSE(h->collectable);
    EXPECT_FALSE(h->collect(nullptr)) << "still dropping";
    EXPECT_EQ(GameData::getInstance()->shiftMoney, 0);
    run(0.3); // 0.02 s wait, 0.24 s drop, 0.155 s settle
    EXPECT_TRUE(h->collectable);
    // The transparent button over the pile reaches the shift with the seat as its tag.
    tap(worldCentre(h->button->getChildren().front().get()));
    EXPECT_EQ(tapped, (std::vector<int>{1}));
    EXPECT_TRUE(h->collect(nullptr));
    EXPECT_FALSE(h->collect(nullptr)) << "a pile pays once";
}

TEST_F(HarvestTest, PaymentArrivesWithTheFirstCoin) {
    struct Case {
        int hearts, coins, cat, tip, total;
        const char* armature;
    };
    // The total is coins plus cat plus tip: 26 + 5 + 8 = 39 in the third row.
    const Case cases[] = {
        {5, 26, 0, 8, 34, "jinbidonghua5"}, // type 1, 24-coin dish, 5 hearts
        {3, 22, 0, 0, 22, "jinbidonghua3"},
        {5, 26, 5, 8, 39, "jinbidonghua5"}, // the lucky cat at level 1
        {1, 17, 5, 0, 22, "jinbidonghua1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto* gd = GameData::getInstance();
        gd->shiftMoney = 10;
        // Starts lowered, so finding it raised later proves that the payment raised it.
        gd->shiftMoneyDirty = false;
        auto* h = pile(c.hearts, c.coins, c.cat, c.tip);
        auto* arm = h->getChildByTag(Harvest::kArmatureTag);
        ASSERT_NE(arm, nullptr);
        run(0.5);
        ASSERT_TRUE(h->collect(nullptr));
        // Nothing is paid 0.25 s after collecting and the full sum is there at 0.35 s, so it
        // arrives in one piece and not coin by coin.
        run(0.25);
        EXPECT_EQ(gd->shiftMoney, 10) << "the coins are still in the air";
        EXPECT_FALSE(gd->shiftMoneyDirty);
        run(0.1);
        EXPECT_EQ(gd->shiftMoney, 10 + c.total);
        EXPECT_TRUE(gd->shiftMoneyDirty);
        EXPECT_EQ(h->getChildByTag(Harvest::kArmatureTag), nullptr);
        run(1);
        EXPECT_EQ(gd->shiftMoney, 10 + c.total) << "the other four coins only bounce the icon";
        h->removeFromParent();
    }
}

TEST_F(HarvestTest, SeatOpensAfterTheWaitOneSecondSoonerEarlyInTheGame) {
    for (int levelMax : {1, 3}) {
        SCOPED_TRACE(levelMax);
        GameData::getInstance()->levelMax = levelMax;
        auto* h = pile(4, 20, 0, 4, 3);
        run(0.5);
        std::vector<int> freed;
        ASSERT_TRUE(h->collect([&](Harvest* p) { freed.push_back(p->getTag()); }));
        // The delay comes from the game's own rule, and the checks 0.05 s before and after it
        // bracket the moment the seat opens.
        float wait = seatReopenDelay(4.5f, levelMax);
        run(wait - 0.05);
        EXPECT_TRUE(freed.empty());
        run(0.1);
        EXPECT_EQ(freed, (std::vector<int>{3})) << "the pile carries its seat";
        // The callback holds a reference to this pass's freed list, so the pile goes before the
        // list does.
        h->removeFromParent();
    }
}

} // namespace
