/*
 * Follows ingredients into and out of the tray. addToTray() takes the first free slot and returns
 * null when there is none; the slot counts as occupied at once, but its button appears only after
 * a short delay. A tap on that button, or menuCallback() called directly, empties the slot and
 * reports its index through onTakenBack, unless isGuideing says a lesson is waiting.
 */
#include "shift/BubbleFood.h"
#include "ServingTestFixture.h"
#include "framework/Utils.h"
#include "shift/CookingRules.h"

namespace {

class BubbleFoodTest : public ServingTestFixture {
protected:
    void SetUp() override {
        ServingTestFixture::SetUp();
        BubbleFood::isGuideing = [this] { return guideing; };
        BubbleFood::onTakenBack = [this](BubbleFood* b) { takenBack.push_back(b->index); };
        BubbleFood::createTray(tray, kitchen);
    }
    // Both hooks are static and capture this fixture, so they are cleared before it is destroyed;
    // the slots leave the kitchen before the base class takes that down.
    void TearDown() override {
        BubbleFood::isGuideing = nullptr;
        BubbleFood::onTakenBack = nullptr;
        BubbleFood::removeTray(tray);
        ServingTestFixture::TearDown();
    }
    BubbleFood* slot(size_t i) { return dynamic_cast<BubbleFood*>(tray[i].get()); }

    BubbleFood::Tray tray;
    bool guideing = false;
    std::vector<int> takenBack;
};

TEST_F(BubbleFoodTest, SlotsFillInOrderAndANinthIsRefused) {
    ASSERT_EQ(tray.size(), size_t(kTraySlots));
    EXPECT_EQ(kitchen->getChildrenCount(), size_t(kTraySlots));
    for (int i = 0; i < kTraySlots; ++i) ASSERT_NE(BubbleFood::addToTray(tray, 101 + i), nullptr);
    EXPECT_EQ(BubbleFood::addToTray(tray, 120), nullptr);
    EXPECT_EQ(BubbleFood::trayIds(tray), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(slot(7)->getPosition(), Utils::setAbsolutePos(248, 322));
}

TEST_F(BubbleFoodTest, TappingAnIngredientTakesItOutAndTheSlotIsReusedFirst) {
    BubbleFood::addToTray(tray, 101);
    BubbleFood::addToTray(tray, 102);
    EXPECT_EQ(slot(0)->foodMenu, nullptr) << "the ingredient shows 0.1 s later";
    run(0.5);
    ASSERT_NE(slot(0)->foodMenu, nullptr);
    tap(worldCentre(slot(0)->foodMenu->getChildren().front().get()));
    EXPECT_EQ(takenBack, (std::vector<int>{0}));
    EXPECT_FALSE(slot(0)->occupied);
    EXPECT_EQ(slot(0)->foodMenu, nullptr);
    EXPECT_TRUE(BubbleFood::firstSlotEmpty(tray));
    BubbleFood::fadeEmptySlots(tray);
    EXPECT_EQ(slot(0)->getOpacity(), 0);
    EXPECT_EQ(slot(1)->getOpacity(), 255);
    // The next ingredient goes into the first empty slot, which shows again.
    BubbleFood::addToTray(tray, 103);
    EXPECT_EQ(slot(0)->foodId, 103);
    EXPECT_EQ(slot(0)->getOpacity(), 255);
    // The ids come in slot order, not in the order of the taps: 103 was added last but is listed
    // first.
    EXPECT_EQ(BubbleFood::trayIds(tray), (std::vector<int>{103, 102}));
}

TEST_F(BubbleFoodTest, AWaitingLessonKeepsTheTray) {
    BubbleFood::addToTray(tray, 101);
    run(0.5);
    guideing = true;
    tap(worldCentre(slot(0)->foodMenu->getChildren().front().get()));
    EXPECT_TRUE(takenBack.empty());
    EXPECT_TRUE(slot(0)->occupied);
    guideing = false;
    // The hook is asked at each tap, so the same button works again as soon as the lesson ends.
    tap(worldCentre(slot(0)->foodMenu->getChildren().front().get()));
    EXPECT_FALSE(slot(0)->occupied);
}

TEST_F(BubbleFoodTest, TakenBackBeforeItShowsLeavesNoButton) {
    BubbleFood::addToTray(tray, 101);
    // No button exists yet to tap, so the callback is called directly. The delayed step then comes
    // due on an empty slot and must add nothing.
    slot(0)->menuCallback(nullptr);
    run(0.5);
    EXPECT_EQ(slot(0)->foodMenu, nullptr);
    EXPECT_EQ(BubbleFood::occupiedCount(tray), 0);
}

} // namespace
