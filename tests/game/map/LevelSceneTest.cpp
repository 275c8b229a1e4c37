/*
 * Tests the map screen from entering with a given progress and lock to the taps, timers and
 * scrolling on it. Each test writes its saved keys, enters the map and then drives it by
 * activating items, sending touches or running time. Results are read from the node tree, GameData
 * and the saved keys, since a change usually has to show in more than one of them. The
 * parameterised tests repeat the last lock's layout on several frame sizes, and the final test
 * compares rendered pixels.
 */
#include "MapFixture.h"

#include "app/WelcomeScene.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"
#include "map/LevelAddButton.h"
#include "map/LevelPositions.h"
#include "map/LockPopupLayer.h"
#include "map/MapRules.h"

#include <algorithm>

namespace {

// Helpers that find the map's parts by tag, type or image name, so the tests do not depend on the
// order of the children.
class LevelSceneTest : public MapFixture {
protected:
    // The menu and the item inside it share one tag. Null means that the button is not on the map,
    // which several tests expect.
    static tk::MenuItem* item(tk::Node* parent, int tag) {
        auto* menu = parent ? parent->getChildByTag(tag) : nullptr;
        return menu ? menu->getChildByTag<tk::MenuItem>(tag) : nullptr;
    }
    // rfind with position 0 is a prefix test. Markers have no tag of their own here, so they are
    // known by the start of their image name.
    static std::vector<tk::Sprite*> markers(LevelScene* m) {
        std::vector<tk::Sprite*> out;
        for (auto* s : all<tk::Sprite>(m->mapLayer()))
            if (s->getImageName().rfind("level_dd_bq_", 0) == 0) out.push_back(s);
        return out;
    }
    static LockPopupLayer* popup(LevelScene* m) {
        return all<LockPopupLayer>(m).empty() ? nullptr : all<LockPopupLayer>(m)[0];
    }
    static tk::Label* number(LevelButton* b) { return b->getChildByTag<tk::Label>(LevelButton::kNumberTag); }
};

} // namespace

// Follows a first visit from the opened map through the side menu to the tutorial pointer. The
// checks on missing buttons matter as much as those on present ones, since features appear with
// progress.
TEST_F(LevelSceneTest, ANewPlayerSeesLevelOnePulsingAndOnlyTheFirstButtons) {
    stand_in(LevelScene::kTutorialTag);
    LevelScene* m = enter(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(tk::Director::getInstance()->getRunningScene()->getTag(), LevelScene::kSceneTag);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
    // Centred on level 1 as far as the bottom of the map allows.
    EXPECT_FLOAT_EQ(m->scrollView()->getContentOffset().y, 0);
    LevelButton* one = m->levelButton(1);
    ASSERT_NE(one->highlight(), nullptr);
    EXPECT_EQ(one->highlight()->getOpacity(), LevelButton::kHighlightOpacity);
    EXPECT_GT(one->highlight()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(one->isBtnEnabled());
    EXPECT_FALSE(m->levelButton(2)->isBtnEnabled());
    EXPECT_EQ(number(m->levelButton(2)), nullptr); // unreached levels show no number

    auto found = markers(m);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getImageName(), "level_dd_bq_103.png");
    tk::Vec2 two = LevelPositions::at(2);
    // The table's x values are for a width of 640 and are scaled to the real view width.
    EXPECT_NEAR(found[0]->getPositionX(), two.x / 640 * m->scrollView()->getViewSize().width, 0.01);
    EXPECT_GT(found[0]->getNumberOfRunningActions(), 0u);

    for (int tag : {LevelScene::kEventBtn, LevelScene::kMoreGameBtn, LevelScene::kFreeSpinBtn,
                    LevelScene::kCapsuleBtn, LevelScene::kSignInBtn})
        EXPECT_EQ(item(m, tag), nullptr) << tag;
    EXPECT_NE(item(m, LevelScene::kSettingBtn), nullptr);

    // The side menu: kitchen upgrades, the food menu and achievements only.
    auto* toggle = m->getChildByTag(LevelScene::kToggleMenuTag)
                       ->getChildByTag<tk::MenuItemToggle>(LevelScene::kSideMenuTag);
    ASSERT_NE(toggle, nullptr);
    // The toggle opens the side menu at the first activation and closes it at the second. The
    // column slides both ways, so time has to run before its position or its absence can be
    // checked.
    toggle->activate();
    auto* side = m->getChildByTag<LevelAddButton>(LevelScene::kSideMenuTag);
    ASSERT_NE(side, nullptr);
    std::vector<int> offered;
    for (auto* it : all<tk::MenuItem>(side)) offered.push_back(it->getTag());
    // The order in which the items are found does not matter here, so both sides are compared
    // sorted.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{LevelAddButton::kKitchenUpgrade, LevelAddButton::kFoodMenu,
                                         LevelAddButton::kAchievements}));
    run(0.5);
    EXPECT_EQ(side->column()->getPosition(), tk::Vec2(0, 0)); // slid in
    toggle->activate();
    run(0.5);
    EXPECT_EQ(m->getChildByTag(LevelScene::kSideMenuTag), nullptr);

    // After the (empty) reward label: the tutorial pointer.
    EXPECT_FALSE(m->tipRunning());
    // The pointer comes only when the reward tip is over, which is why tipRunning is checked
    // first.
    ASSERT_NE(m->getChildByTag(LevelScene::kTutorialTag), nullptr);
    EXPECT_EQ(m->getChildByTag(LevelScene::kTutorialTag)->getLocalZOrder(), 99);
    EXPECT_EQ(made[LevelScene::kTutorialTag], std::vector<int>{LevelScene::kTutorialState});
}

// The lock at 31 needs 200 stars, so 200 opens it and 199 does not. On success the same map and
// the same button object are updated in place; the pointers m and b are compared to prove that
// nothing was rebuilt.
TEST_F(LevelSceneTest, ALockLevelReachedOpensWithEnoughStarsWithoutRebuilding) {
    struct Case {
        int stars;
        bool opens;
    };
    for (const Case& c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.stars);
        // The fixture is set up once for the whole test, so each case clears it and starts again.
        // The pairs stay balanced, because the framework's own TearDown ends the last case.
        TearDown();
        SetUp();
        LevelScene* m = enter(31);
        LevelButton* b = m->levelButton(31);
        ASSERT_NE(number(b), nullptr);
        EXPECT_EQ(number(b)->getString(), "31");
        EXPECT_EQ(imageOf(b->button()), "levelBtn_0.png");
        EXPECT_FALSE(b->isBtnEnabled());
        ASSERT_NE(b->highlight(), nullptr);
        EXPECT_EQ(b->highlight()->getOpacity(), 0);
        ASSERT_NE(m->lockLayer(), nullptr);
        EXPECT_EQ(m->lockLayer()->rangeLabel()->getString(), "31-45");
        float cutBefore = m->scrollView()->getContainerSize().height;

        // Set after entering, so the count is the case's own and not one worked out from the saved
        // stars.
        GameData::getInstance()->starTotal = c.stars;
        m->lockLayer()->lockButton()->activate();
        LockPopupLayer* p = popup(m);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->textLabel()->getString().find("30"), std::string::npos);
        EXPECT_NE(p->textLabel()->getString().find("200"), std::string::npos);
        run(0.5);
        p->okButton()->activate();
        run(0.5);
        EXPECT_TRUE(all<LockPopupLayer>(m).empty()); // closed either way
        EXPECT_EQ(map(), m);                         // same map, same button
        EXPECT_EQ(m->levelButton(31), b);
        EXPECT_EQ(b->isBtnEnabled(), c.opens);
        EXPECT_EQ(b->highlight()->getOpacity(), c.opens ? 255 : 0);
        // KKK is the saved lock level. Blocks are 15 levels long, so opening 31 to 45 moves the
        // lock to 46.
        EXPECT_EQ(ConfigXml::getProp("ABCD", "KKK"), c.opens ? 46 : 31);
        EXPECT_EQ(m->lockLayer()->rangeLabel()->getString(), c.opens ? "46-60" : "31-45");
        EXPECT_EQ(m->lockLayer()->lockButton()->getTag(), c.opens ? 46 : 31);
        // The stars are a condition and are not spent.
        EXPECT_EQ(GameData::getInstance()->starTotal, c.stars);
        // The lock moves up to level 45, the last one now open, less a twentieth of the screen
        // height. The scrollable part of the map has to grow with it, or the new levels could not
        // be reached.
        if (c.opens) {
            EXPECT_FLOAT_EQ(m->lockLayer()->getPositionY(),
                            Utils::setRelativePos(0, LevelPositions::at(45).y).y -
                                0.05f * VisibleRect::top().y);
            EXPECT_GT(m->scrollView()->getContainerSize().height, cutBefore);
        }
    }
}

// Progress 30 is one short of the lock at 31. The sounds are counted from a mark taken before the
// tap, so those played while entering do not disturb the result: first the button's click, then
// the error sound.
TEST_F(LevelSceneTest, ALockNotYetReachedOnlyPlaysTheErrorSound) {
    LevelScene* m = enter(30);
    audio->stopAllEffects();
    size_t before = audio->effects().size();
    m->lockLayer()->lockButton()->activate();
    auto played = effectsPlayed();
    ASSERT_EQ(played.size(), before + 2);
    EXPECT_EQ(played[before], "mp3/sound_djyx.mp3");
    EXPECT_EQ(played[before + 1], "mp3/sound_djwx.mp3");
    EXPECT_EQ(popup(m), nullptr);
}

TEST_F(LevelSceneTest, OnlyTheLowestMilestoneWithinReachCarriesTheMarker) {
    struct Case {
        int levelMax, lock;
        const char* image; // null: no marker
        int level;
    };
    // At progress 18 the next milestone is level 20. Progress 3 stands on one itself, which still
    // counts, and at 187 there is none left ahead.
    const Case cases[] = {
        {18, 31, "level_dd_bq_105.png", 20}, {187, 196, nullptr, 0}, {3, 31, "level_dd_bq_201.png", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelMax);
        TearDown();
        SetUp();
        LevelScene* m = enter(c.levelMax, c.lock);
        auto found = markers(m);
        if (!c.image) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getImageName(), c.image);
        float base = Utils::setRelativePos(0, LevelPositions::at(c.level).y).y + 30;
        // The marker moves up and down between 30 and 50 above its level, so its height depends on
        // the moment. The range covers the whole movement, with 0.01 for rounding.
        EXPECT_GE(found[0]->getPositionY(), base - 0.01f); // bobbing up to 20 above its place
        EXPECT_LE(found[0]->getPositionY(), base + 20.01f);
    }
}

TEST_F(LevelSceneTest, StarBadgesAndNumberFonts) {
    struct Case {
        int stars[3];
        const char* image;
        const char* font;
    };
    // The badge follows the sum of the three stages: 3 + 3 + 2 = 8 is one short of the full badge,
    // 9 gets it together with its own font, and 1 + 1 + 0 = 2 still shows the lowest.
    const Case cases[] = {{{3, 3, 2}, "levelBtn_2.png", "bmFont/btn_lv_num.fnt"},
                          {{3, 3, 3}, "levelBtn_3.png", "bmFont/btn_lv_3_num.fnt"},
                          {{1, 1, 0}, "levelBtn_0.png", "bmFont/btn_lv_num.fnt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        TearDown();
        SetUp();
        for (int s = 0; s < 3; ++s) setKey(("LLL_5_" + std::to_string(s + 1)).c_str(), c.stars[s]);
        LevelScene* m = enter(10);
        LevelButton* b = m->levelButton(5);
        EXPECT_EQ(imageOf(b->button()), c.image);
        tk::NodeInfo info;
        number(b)->describe(info);
        EXPECT_EQ(info.font, c.font);
        EXPECT_EQ(number(b)->getString(), "5");
    }
}

// Level 196 is reached, so it shows its number, but the lock stands at 196 too and keeps the
// button disabled and its highlight invisible.
TEST_F(LevelSceneTest, TheEndOfThePathCentresButton196Disabled) {
    LevelScene* m = enter(196, 196);
    LevelButton* b = m->levelButton(196);
    ASSERT_NE(number(b), nullptr);
    EXPECT_EQ(number(b)->getString(), "196");
    EXPECT_FALSE(b->isBtnEnabled());
    EXPECT_EQ(b->highlight()->getOpacity(), 0);
    // Centred, or as high as the map goes when the button is too near its top.
    auto* view = m->scrollView();
    // Offsets fall below 0 as the map scrolls up, so the larger of the two is the one that scrolls
    // less. It stops the view at the top of the map.
    float want = MapRules::centreOffset(b->getPosY(), 1385);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, std::max(want, view->minContainerOffset().y));
}

// With the map scrolled to its top, the last lock's button and banner lie on the screen below the
// currency bar, clear of every fixed button, on a tall phone, a short phone and a tablet; a tap on the
// button (as a finger gives it) opens the closing text, and OK leaves the lock shut.
class LastLockTest : public LevelSceneTest, public ::testing::WithParamInterface<tk::Size> {
protected:
    // The parameter is the size of the device's frame. The design size is the same for each, so
    // what differs between the runs is how the screen fits that frame.
    void SetUp() override {
        LevelSceneTest::SetUp();
        auto* director = tk::Director::getInstance();
        director->setFrameSize(GetParam());
        director->setDesignResolutionSize({640, 1385});
    }
    // Converts two opposite corners to world space, which takes in the position and scale of all
    // the parents. The minimum and the absolute value keep the box proper if a negative scale
    // swaps the corners.
    static tk::Rect worldBox(const tk::Node* n) {
        const tk::Size s = n->getContentSize();
        const tk::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 and
    // 10 to 20 are clear of each other.
    static bool overlaps(const tk::Rect& a, const tk::Rect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    }
    // The lock as the player sees it with the map at its highest: every part on the screen, none under
    // the bar, the star counter or a side button.
    void expectReadableAtTheTop(LevelScene* m) {
        // The smallest offset is the map's top. The frame lets the scene settle, and the assertion
        // after it makes sure that nothing has scrolled the map back before the boxes are
        // measured.
        tk::ScrollView* view = m->scrollView();
        view->setContentOffset(view->minContainerOffset());
        frame();
        ASSERT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
        LockLayer* lock = m->lockLayer();
        ASSERT_NE(lock, nullptr);
        std::vector<const tk::Node*> parts{lock->lockButton(), lock->rangeLabel()};
        for (auto* sprite : all<tk::Sprite>(lock))
            if (imageOf(sprite) == "lock_banner.png" || imageOf(sprite).rfind("level_locked_", 0) == 0)
                parts.push_back(sprite);
        // The button, the range label and two sprites found by image name. A renamed image would
        // otherwise drop out of the check unnoticed.
        ASSERT_EQ(parts.size(), 4u);
        // Gathers what does not scroll: the bar's items and each node with an image under the
        // map's other children. The scroll view is left out because the lock itself lies in it and
        // would overlap with itself.
        std::vector<tk::Rect> fixed;
        for (auto* item : all<tk::MenuItem>(TopInformation::getInstance())) fixed.push_back(worldBox(item));
        for (const auto& child : m->getChildren())
            if (child.get() != view)
                for (auto* n : all<tk::Node>(child.get()))
                    if (!imageOf(n).empty()) fixed.push_back(worldBox(n));
        const float top = VisibleRect::top().y, right = VisibleRect::right().x;
        for (const tk::Node* part : parts) {
            SCOPED_TRACE(imageOf(part).empty() ? "range label" : imageOf(part));
            const tk::Rect box = worldBox(part);
            EXPECT_GE(box.getMinY(), 0);
            EXPECT_LE(box.getMaxY(), top);
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), right);
            // The banner's ribbon may run under a side button; its words and the button may not.
            if (imageOf(part) == "lock_banner.png") continue;
            for (const tk::Rect& f : fixed) EXPECT_FALSE(overlaps(box, f)) << f.origin.x << "," << f.origin.y;
        }
    }
};

TEST_P(LastLockTest, ItsButtonAndBannerShowBelowTheBarAndATapGivesTheClosingText) {
    GameData::getInstance()->topInset = float(Utils::getAspectRatioCount());
    LevelScene* m = enter(196, 196);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->lockLayer()->lockLevel(), 196);
    // The helper's assertions end only the helper, so the rest of this test runs even when the
    // layout fails.
    expectReadableAtTheTop(m);
    // The map goes on above its last row only as far as the lock needs.
    EXPECT_LE(m->scrollView()->getContainerSize().height, m->fullHeight());

    // More than enough stars, so a shortage cannot be the reason that the lock stays shut.
    GameData::getInstance()->starTotal = 9999;
    // A real touch at the button's centre, which fails if something above it takes the touch. The
    // lock must still be on the screen from the check before.
    tap(m->lockLayer()->lockButton());
    LockPopupLayer* p = popup(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->textLabel()->getString(), ReadJson::getInstance()->getStringByKey("qt_lock_0"));
    run(0.6);
    tap(p->okButton());
    run(0.6);
    EXPECT_TRUE(all<LockPopupLayer>(m).empty());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "KKK"), 196);
    EXPECT_FALSE(m->levelButton(196)->isBtnEnabled());
}

// Opening 181 moves the lock to 181 + 15 = 196, where the new lock has to pass the same layout
// check as one that was there on entering.
TEST_P(LastLockTest, OpeningTheLastBlockMovesTheLockWhereItCanBeRead) {
    GameData::getInstance()->topInset = float(Utils::getAspectRatioCount());
    setKey("LLL_1_1", 3);
    LevelScene* m = enter(181, 181);
    ASSERT_NE(m, nullptr);
    GameData::getInstance()->starTotal = 1550;
    // Scrolls up first, because the tap goes to a point on the screen and the lock has to be
    // there.
    m->scrollView()->setContentOffset(m->scrollView()->minContainerOffset());
    frame();
    tap(m->lockLayer()->lockButton());
    LockPopupLayer* p = popup(m);
    ASSERT_NE(p, nullptr);
    run(0.6);
    tap(p->okButton());
    run(0.6);
    ASSERT_EQ(m->lockLayer()->lockLevel(), 196);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "KKK"), 196);
    expectReadableAtTheTop(m);
}

// The last argument names each run after its size, such as 1080x2340. Test names take letters and
// digits, so the size is written without spaces or signs.
INSTANTIATE_TEST_SUITE_P(FrameSizes, LastLockTest,
                         ::testing::Values(tk::Size(1080, 2340), tk::Size(720, 1280), tk::Size(1536, 2048)),
                         [](const auto& param) {
                             return std::to_string(int(param.param.width)) + "x" +
                                    std::to_string(int(param.param.height));
                         });

// Locks stand 15 levels apart at 31, 46 and 61. Progress 50 is past the first two, so the saved 31
// is raised to 61, both in the saved key and in GameData. lockMoveY is then the height of level
// 75, the last of the block 61 to 75.
TEST_F(LevelSceneTest, ASavedLockBelowTheProgressIsRaisedOnEntering) {
    enter(50, 31);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "KKK"), 61);
    EXPECT_EQ(GameData::getInstance()->mapLimit, 61);
    EXPECT_EQ(map()->lockLayer()->lockLevel(), 61);
    EXPECT_FLOAT_EQ(map()->lockMoveY(), Utils::setRelativePos(0, LevelPositions::at(75).y).y);
}

// The first tap opens the preview and starts a guard of 0.25 s that swallows further taps. The
// second comes after 0.1 s and is ignored; 0.2 s later, at 0.3 s, the guard is down and the same
// button works.
TEST_F(LevelSceneTest, ALevelTapOpensThePreviewOnceWithinTheGuard) {
    stand_in(LevelScene::kPreviewTag);
    stand_in(LevelScene::kTutorialTag);
    LevelScene* m = enter(5);
    auto* gd = GameData::getInstance();
    // Starts in event mode, so that the 0 checked below must come from the tap.
    gd->gameMode = 1;
    auto* three = m->levelButton(3)->button();
    auto* four = m->levelButton(4)->button();
    three->activate();
    EXPECT_EQ(gd->level, 3);
    EXPECT_EQ(gd->gameMode, 0);
    ASSERT_NE(m->getChildByTag(LevelScene::kPreviewTag), nullptr);
    EXPECT_EQ(m->getChildByTag(LevelScene::kPreviewTag)->getLocalZOrder(), 10);
    // Records the value each made preview got, here the level. Its length therefore also counts
    // how many were opened.
    EXPECT_EQ(made[LevelScene::kPreviewTag], std::vector<int>{3});
    run(0.1);
    four->activate(); // inside 0.25 s: ignored
    EXPECT_EQ(gd->level, 3);
    EXPECT_EQ(made[LevelScene::kPreviewTag].size(), 1u);
    run(0.2);
    EXPECT_FALSE(m->previewGuard());
    four->activate();
    EXPECT_EQ(gd->level, 4);
    EXPECT_EQ(made[LevelScene::kPreviewTag], (std::vector<int>{3, 4}));
    // An unreached level never opens one, even through its callback.
    run(0.3);
    // Waits out the guard first, so that it is not the guard that stops level 6. The callback is
    // called directly because the disabled button would not let a tap through.
    m->levelCallback(m->levelButton(6)->button());
    EXPECT_EQ(gd->level, 4);
}

// The map looks at the pending flag from time to time and clears it whether or not a roulette can
// be opened. A flag left set would open one later, at a moment no longer tied to the video.
TEST_F(LevelSceneTest, ThePollOpensTheRouletteOnceForAFinishedVideo) {
    LevelScene* m = enter(5);
    ASSERT_NE(m, nullptr);
    auto* gd = GameData::getInstance();
    auto* scene = tk::Director::getInstance()->getRunningScene();
    // No roulette screen yet: the flag is still consumed, nothing opens.
    gd->videoRewardPending = true;
    run(0.5);
    EXPECT_FALSE(gd->videoRewardPending);
    EXPECT_EQ(scene->getChildByTag(LevelScene::kRouletteTag), nullptr);

    // From here on the tag can be made into a layer, so the next flag opens one. It hangs on the
    // running scene, not on the map.
    stand_in(LevelScene::kRouletteTag);
    gd->videoRewardPending = true;
    run(0.5);
    EXPECT_FALSE(gd->videoRewardPending);
    ASSERT_NE(scene->getChildByTag(LevelScene::kRouletteTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(LevelScene::kRouletteTag)->getLocalZOrder(), 100);
    // Another second of polling with the flag clear must not make a second one.
    run(1.0);
    EXPECT_EQ(made[LevelScene::kRouletteTag].size(), 1u);
    // A second video while the roulette is up opens no second one.
    gd->videoRewardPending = true;
    run(0.5);
    EXPECT_FALSE(gd->videoRewardPending);
    EXPECT_EQ(made[LevelScene::kRouletteTag].size(), 1u);
}

TEST_F(LevelSceneTest, TheBackKeyReturnsToTheTitle) {
    enter(5);
    auto* events = tk::Director::getInstance()->getEventDispatcher();
    // Press and release are both sent, as a real key does. Two frames are then enough for the
    // scene to be replaced, and the title is recognised by its type.
    events->dispatchKey(tk::KeyCode::BACK, true);
    events->dispatchKey(tk::KeyCode::BACK, false);
    run(2.0 / 60);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getTag(), LevelScene::kSceneTag);
    EXPECT_FALSE(all<WelcomeScene>(scene).empty());
}

TEST_F(LevelSceneTest, TheMapScrollsOnlyUpAndDownInsideTheLock) {
    LevelScene* m = enter(20);
    auto* view = m->scrollView();
    float cut = view->getContainerSize().height;
    // The height that can be scrolled is worked out from the lock's position and height and held
    // against the full map, so the levels far beyond the lock stay out of reach.
    EXPECT_FLOAT_EQ(cut, MapRules::cutHeight(m->lockLayer()->getPositionY(),
                                             m->lockLayer()->getContentSize().height, m->fullHeight()));
    EXPECT_FLOAT_EQ(m->fullHeight(), 14 * 1040);
    // A sideways offset is dropped, and a positive one would show space below the map's foot, so
    // both parts come back as 0.
    view->setContentOffset({40, 300});
    EXPECT_EQ(view->getContentOffset(), tk::Vec2(0, 0));
    // Far beyond the top, the offset stops where the cut map's upper edge meets the view's: the
    // view height less the cut height.
    view->setContentOffset({0, -1e6f});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->getViewSize().height - cut);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
}

// At most one of the two countdowns shows. The normal one is for power below 15, the infinite one
// takes its place while time is left, and when that has run out the normal one returns.
TEST_F(LevelSceneTest, PowerCountdownLabels) {
    struct Case {
        const char* what;
        int power;
        bool infinite;
        int infiniteLeft;
        bool regenShown, infiniteShown;
    };
    const Case cases[] = {
        {"regenerating", 10, false, 0, true, false},
        {"full", 15, false, 0, false, false},
        {"infinite running", 10, true, 600, false, true},
        {"infinite ended", 10, true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        setKey("FFF", c.power);
        // JJJ is a saved countdown. It has to be there beforehand for the full case to show that
        // it is cleared.
        setKey("JJJ", 100);
        if (c.infinite) {
            setKey("AII", 1);
        }
        LevelScene* m = enter(5);
        auto* gd = GameData::getInstance();
        // Set after entering, so the case's values replace whatever the map loaded. The run of
        // just over a second then gives the once-a-second update time to act on them.
        gd->infinitePower = c.infinite;
        gd->infiniteLeft = c.infiniteLeft;
        run(1.05);
        // A label can be hidden by its flag or by an opacity of 0, so both have to allow it.
        auto shown = [](tk::Label* l) { return l->isVisible() && l->getOpacity() > 0; };
        EXPECT_EQ(shown(m->powerLabel()), c.regenShown);
        EXPECT_EQ(shown(m->infiniteLabel()), c.infiniteShown);
        if (c.regenShown) {
            char want[16];
            // The minutes are a single digit behind a fixed 0 and the seconds are padded to two: 4
            // and 7 give 04:07. The numbers are read after the run, so the text is compared with
            // the current state.
            std::snprintf(want, sizeof want, "0%d:%02d", gd->powerTimerMin, gd->powerTimerSec);
            EXPECT_EQ(m->powerLabel()->getString(), want);
        }
        // Power at 15 needs no countdown, so the saved value and the running timer are both 0.
        if (c.power >= 15) {
            EXPECT_EQ(ConfigXml::getProp("ABCD", "JJJ"), 0);
            EXPECT_EQ(gd->powerTimer, 0u);
        }
        // An infinite period with no time left ends itself, in GameData and in the saved key, so
        // it does not come back at the next start.
        if (c.infinite && c.infiniteLeft == 0) {
            EXPECT_FALSE(gd->infinitePower);
            EXPECT_EQ(ConfigXml::getProp("ABCD", "AII"), 0);
        }
    }
}

// The range label is drawn over the banner where the dump puts it: its pixels change when it is hidden.
TEST_F(LevelSceneTest, TheLockRangeLabelShowsOnTheBanner) {
    auto* m = enter(31);
    ASSERT_NE(m, nullptr);
    run(4);
    LockLayer* lock = m->lockLayer();
    ASSERT_NE(lock, nullptr);
    tk::Label* range = lock->rangeLabel();
    ASSERT_NE(range, nullptr);
    // Bring the lock's banner to the middle of the screen.
    tk::Vec2 at = range->convertToWorldSpace({0, 0});
    // Shifts the map by the label's distance from mid-screen. With the label at 900 and the middle
    // at 692.5 the offset drops by 207.5, and the label comes down by as much.
    m->scrollView()->setContentOffset(
        {0, m->scrollView()->getContentOffset().y - (at.y - VisibleRect::top().y / 2)});
    auto renderer = tk::OffscreenRenderer::create(540, 1170);
    ASSERT_NE(renderer, nullptr);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    // Pixels per world unit, taken from the height. The label's box is in its parent's space, so
    // its origin goes through the parent to world space before it is scaled.
    const float k = 1170.f / VisibleRect::top().y;
    tk::Rect box = range->getBoundingBox();
    tk::Vec2 lo = range->getParent()->convertToWorldSpace(box.origin);
    int x0 = int(lo.x * k), x1 = int((lo.x + box.size.width) * k);
    // Pixel rows count down from the top and world heights up from the bottom, hence 1170 minus
    // the scaled value. The box's upper edge so gives the smaller row, y0.
    int y0 = int(1170 - (lo.y + box.size.height) * k), y1 = int(1170 - lo.y * k);
    ASSERT_GT(x1 - x0, 10);
    ASSERT_GE(x0, 0);
    ASSERT_LE(x1, 540);
    // Renders the scene and packs each pixel of the box into one number, eight bits per colour, so
    // that two pictures can be compared value by value.
    auto grab = [&] {
        std::vector<uint32_t> px;
        renderer->render(*scene);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto c = renderer->pixel(x, y);
                px.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return px;
    };
    auto with = grab();
    // No time runs between the two pictures, so nothing animated can move and the label is the
    // only difference. A label hidden behind the banner would change no pixel at all.
    range->setVisible(false);
    auto without = grab();
    range->setVisible(true);
    int changed = 0;
    // Each comparison adds 1 for a changed pixel and 0 for an equal one. Both pictures cover the
    // same box and so have the same length.
    for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    // Digits and a dash cover a good part of their box.
    EXPECT_GT(changed, int(with.size() / 10)) << changed << " of " << with.size();
}
