/*
 * Plays the reveal of a newly learned dish: a flash, the dish dropping in, a banner on a tap, and
 * a confirm button that ends it. initSkin() hands over the record and, if a food menu is open, its
 * list, before the node joins the scene. Frames then drive the drop, while the banner and the end
 * wait for taps. Confirming stores state 2 for the dish.
 */
#include "map/Studyed.h"
#include "PreviewTestFixture.h"
#include "collections/FoodMenuLayer.h"
#include "engine/scene/MenuItem.h"

namespace {

using StudyedTest = PreviewTestFixture;

TEST_F(StudyedTest, TheDropEndsOnTheLastStepAndTheBannerWaitsForATap) {
    GameData* gd = GameData::getInstance();
    auto reveal = Studyed::create();
    ASSERT_NE(reveal, nullptr);
    FoodMenu record = gd->foodMenuVec[2];
    reveal->initSkin(record, nullptr);
    Studyed* r = reveal;
    scene->addChild(reveal, 50);
    run(1.1); // flash in, out and the pause
    ASSERT_NE(r->dish(), nullptr);
    EXPECT_EQ(imageOf(r->dish()), record.image);
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    // One step of the drop takes one frame at 60 per second; the extra 0.05 s makes sure the last
    // step has been applied.
    run(Studyed::kSteps / 60.0 + 0.05);
    EXPECT_NEAR(r->dish()->getPositionY(), h * (0.044f + Studyed::kDropY.back()), 0.01);
    EXPECT_NEAR(r->dish()->getScaleX(), 1.4f, 1e-4);
    EXPECT_NEAR(r->dish()->getScaleY(), 1.4f, 1e-4);
    EXPECT_EQ(r->dish()->getOpacity(), 255);
    // The drop alone must not bring the banner, however long it has been finished.
    EXPECT_FALSE(r->bannerShown());
    auto full = find(r, [](tk::Node* n) {
        return dynamic_cast<tk::MenuItem*>(n) && n->getTag() == Studyed::kBannerButtonTag;
    });
    ASSERT_EQ(full.size(), 1u);
    tapAt({320, 300}); // anywhere on the screen
    EXPECT_TRUE(r->bannerShown());
    EXPECT_FALSE(withImage(r, "studyed_btn.png").empty());
    run(0.5);
    auto items = find(
        r, [](tk::Node* n) { return dynamic_cast<tk::MenuItem*>(n) && n->getTag() == Studyed::kConfirmTag; });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], r->confirmButton());
    // A tap beside the button does nothing; on it, the reveal ends.
    tapAt({40, 40});
    EXPECT_EQ(r->getParent(), scene.get());
    tap(r->confirmButton());
    EXPECT_EQ(r->getParent(), nullptr);
    EXPECT_EQ(ConfigXml::getProp("ABCD", ("ACC_" + std::to_string(record.id)).c_str()), 2);
}

TEST_F(StudyedTest, TheDropTablesStartAtTheStartingScale) {
    // The dish starts at the first step's scale, so the first frame does not jump.
    EXPECT_EQ(Studyed::kDropScale.front(), (std::pair<float, float>{1.22f, 2.67f}));
    // The tables are indexed from 0, so the entry before kSmokeAfter is the last step taken before
    // the smoke.
    EXPECT_FLOAT_EQ(Studyed::kDropY[Studyed::kSmokeAfter - 1], 0.39f); // the bounce's low point
}

TEST_F(StudyedTest, ConfirmRefreshesAnOpenFoodMenu) {
    GameData* gd = GameData::getInstance();
    gd->stageCount = 2;
    FoodMenuTableView::initAoFoodMenu();
    FoodMenuLayer* menu = FoodMenuLayer::open(0);
    ASSERT_NE(menu, nullptr);
    run(0.6);
    EXPECT_EQ(menu->progress()->getString(), "2/144");
    auto reveal = Studyed::create();
    reveal->initSkin(gd->foodMenuVec[1], menu->list());
    Studyed* r = reveal;
    scene->addChild(reveal, 50);
    // The banner and the confirmation are called directly, with no frames run, so this test does
    // not depend on the drop's timing.
    r->showBanner();
    r->confirm();
    EXPECT_EQ(gd->foodMenuVec[1].state, 2);
    // The same layer must still be there under its tag: the refresh may not replace the menu the
    // player has open.
    EXPECT_EQ(mapLayer->getChildByTag(FoodMenuLayer::kTag), menu);
}

} // namespace
