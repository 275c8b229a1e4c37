/*
 * Checks the Hallowmas event list at two levels. The first tests call the plain rule functions for
 * grid, swipe, strip and badge with fixed numbers. The later ones write saved keys, enter the real
 * map, open the list with real touches and read back GameData, saved keys, sounds and the node
 * tree. The order matters in those: keys are written before the map is entered, and time is run
 * after a touch so that slides and scene changes can finish. Screens are looked up again by tag
 * after each step, because the list and the preview replace one another.
 */
#include "map/HallowmasLayer.h"
#include "MapFixture.h"

#include "app/CompositionRoot.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "map/CheckedLayer.h"
#include "shift/ClosingLayer.h"
#include "shift/GameScene.h"

#include <algorithm>
#include <map>

namespace {

using namespace HallowmasRules;

// Columns are 117 apart, rows 140 apart, and the second page starts 640 further right. Level 23 is
// the eighth button of page 1, so it lies in the second row and third column: 60.5 + 640 + 2 * 117
// = 934.5, and 420.5 - 140 = 280.5. The number sits 18 below its button's centre.
TEST(HallowmasRules, ButtonGridFillsFiveColumnsThreeRowsPerPage) {
    struct Case {
        int level;
        tk::Vec2 button;
        float labelY;
    };
    const Case cases[] = {
        {1, {60.5f, 420.5f}, 402.5f},    {5, {528.5f, 420.5f}, 402.5f},  {6, {60.5f, 280.5f}, 262.5f},
        {15, {528.5f, 140.5f}, 122.5f},  {16, {700.5f, 420.5f}, 402.5f}, {23, {934.5f, 280.5f}, 262.5f},
        {30, {1168.5f, 140.5f}, 122.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(buttonCentre(c.level).x, c.button.x);
        EXPECT_FLOAT_EQ(buttonCentre(c.level).y, c.button.y);
        EXPECT_FLOAT_EQ(labelCentre(c.level).x, c.button.x);
        EXPECT_FLOAT_EQ(labelCentre(c.level).y, c.labelY);
        // Pages count from 0 while levels count from 1, so level 15 still belongs to page 0 and
        // level 16 opens page 1.
        EXPECT_EQ(pageOf(c.level), c.level > 15 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(pageOffset(0), 0);
    EXPECT_FLOAT_EQ(pageOffset(1), -640);
}

// A drag to the left goes forward and one to the right goes back. With a threshold of 34.625,
// moving from 400 to 370 covers 30 and keeps the page, while 400 to 365 covers 35 and turns it.
// However long the drag, the result stays within pages 0 and 1.
TEST(HallowmasRules, SwipesTurnOnePageOnlyPastTheThreshold) {
    struct Case {
        int page;
        float startX, endX;
        int after;
    };
    const float t = swipeThreshold(1385); // 34.625
    const Case cases[] = {
        {0, 400, 370, 0},                   // short: back to where it was
        {0, 400, 365, 1}, {1, 400, 300, 1}, // no page after the last
        {1, 300, 400, 0}, {0, 300, 400, 0}, // none before the first
        {1, 400, 430, 1},
    };
    EXPECT_FLOAT_EQ(t, 34.625f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << c.startX << " -> " << c.endX);
        EXPECT_EQ(pageAfterSwipe(c.page, c.startX, c.endX, t), c.after);
    }
}

// The new position is the old one plus a tenth of the drag, held between -640 and 0. From -100, a
// drag of +50 gives -95. From -635, a drag of -100 would give -645 and is held at -640, and from
// -5 a drag of +100 would give 5 and is held at 0.
TEST(HallowmasRules, TheStripFollowsATenthOfTheDragWithinThePages) {
    EXPECT_FLOAT_EQ(stripXAfterMove(0, 400, 300), -10);
    EXPECT_FLOAT_EQ(stripXAfterMove(-100, 300, 350), -95);
    EXPECT_FLOAT_EQ(stripXAfterMove(-635, 400, 300), -640);
    EXPECT_FLOAT_EQ(stripXAfterMove(-5, 300, 400), 0);
}

// The sum covers the three stages of a level at up to three stars each, so 9 is a full score. The
// badge depends on the open flag as well as the sum, but the font depends on the sum alone: a
// closed level with 9 gets the closed badge and still the full-score font.
TEST(HallowmasRules, StarSumsPickTheBadgeAndTheNumberFont) {
    struct Case {
        bool open;
        int sum;
        const char* badge;
        const char* font;
    };
    const Case cases[] = {
        {true, 0, "wsj_levelBtn_0.png", "bmFont/hd_lv_num1.fnt"},
        {true, 5, "wsj_levelBtn_1.png", "bmFont/hd_lv_num1.fnt"},
        {true, 8, "wsj_levelBtn_2.png", "bmFont/hd_lv_num1.fnt"},
        {true, 9, "wsj_levelBtn_3.png", "bmFont/hd_lv_num2.fnt"},
        {false, 9, "wsj_levelBtn_00.png", "bmFont/hd_lv_num2.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(badgeImage(c.open, c.sum), c.badge);
        // Compares the characters. EXPECT_EQ on two char pointers would compare addresses instead.
        EXPECT_STREQ(labelFont(c.sum), c.font);
    }
}

// The real map with the real screens registered as start-up registers them (the notices left out).
class HallowmasLayerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerScreens();
        MapHooks::reset();
        for (int tag : {HallowmasLayer::kTag, CheckedLayer::kTag, 70011, 70004, 2007, 2003})
            registered.push_back(tag);
    }
    // A player past the first levels (event button shown) with the event progress and stars given.
    LevelScene* enterWith(int hdLevelMax, const std::map<std::pair<int, int>, int>& stars = {}) {
        // Four stages starred: the stage counter is 5 (the event button needs more than 3).
        for (const char* key : {"LLL_1_1", "LLL_1_2", "LLL_1_3", "LLL_2_1"}) setKey(key, 3);
        // AAA_WSJ is the highest open event level. It is kept apart from the normal progress,
        // which enter(2) sets below.
        setKey("AAA_WSJ", hdLevelMax);
        // Power to play with. Starting an event stage takes 3 of it, which the shift test sees as
        // 17.
        setKey("FFF", 20);
        // A pair is level and stage, so {{2, 3}, 2} writes LLL_WSJ_2_3 = 2. Stages not given here
        // are left unset and add nothing to the sums.
        for (const auto& [ls, s] : stars)
            setKey(("LLL_WSJ_" + std::to_string(ls.first) + "_" + std::to_string(ls.second)).c_str(), s);
        return enter(2);
    }
    // Looks the list up anew on each call, so a test can ask whether it is still there without
    // touching a pointer to a removed layer. Null means that there is no map, no child with the
    // tag, or a child of another type.
    HallowmasLayer* list() const {
        LevelScene* m = map();
        return m ? dynamic_cast<HallowmasLayer*>(m->getChildByTag(HallowmasLayer::kTag)) : nullptr;
    }
    CheckedLayer* preview() const {
        LevelScene* m = map();
        return m ? dynamic_cast<CheckedLayer*>(m->getChildByTag(CheckedLayer::kTag)) : nullptr;
    }
    void touch(tk::TouchPhase phase, tk::Vec2 p) {
        tk::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
    }
    // Gives the press and the release a frame each, so that the scene is updated between them as
    // it is under a real finger.
    void tapAt(tk::Vec2 p) {
        touch(tk::TouchPhase::Began, p);
        frame();
        touch(tk::TouchPhase::Ended, p);
        frame();
    }
    // Sends the tap through the event dispatcher at the node's centre, so position, layering and
    // touch handling are tested too, unlike a direct activate(). The assertion on null leaves only
    // this helper; the calling test goes on.
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        const tk::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // A drag of `moves` move events, one a frame, then the release.
    void swipe(tk::Vec2 from, tk::Vec2 to, int moves) {
        // The points are evenly spaced and the last one is the end point itself: 450 to 250 in 4
        // moves gives 400, 350, 300 and 250. No frame runs after the release, so a caller can look
        // at the state the release itself left before any snap action has moved the strip.
        touch(tk::TouchPhase::Began, from);
        frame();
        for (int i = 1; i <= moves; ++i) {
            touch(tk::TouchPhase::Moved, from + (to - from) * (float(i) / float(moves)));
            frame();
        }
        touch(tk::TouchPhase::Ended, to);
    }
    // Relies on a menu and its item carrying the same tag, which holds for the event button, the
    // level buttons and the close buttons used here. A null menu gives null, which tap() then
    // reports.
    static tk::MenuItem* item(tk::Node* menu) {
        return menu ? menu->getChildByTag<tk::MenuItem>(menu->getTag()) : nullptr;
    }
    // Opens the list with the map's event button and lets it slide in.
    HallowmasLayer* openList() {
        // Returns null when there is no map or the list did not open, so callers assert on the
        // result before using it. The half second lets the slide end; before that the buttons
        // would still be moving under the taps.
        LevelScene* m = map();
        if (!m) return nullptr;
        tap(item(m->getChildByTag(LevelScene::kEventBtn)));
        run(0.5);
        return list();
    }
    // Looks at the strip's direct children only, and picks the labels by type because the buttons
    // are children of the same strip.
    static std::vector<tk::Label*> numberLabels(HallowmasLayer* l) {
        std::vector<tk::Label*> out;
        for (auto& c : l->strip()->getChildren())
            if (auto* label = dynamic_cast<tk::Label*>(c.get())) out.push_back(label);
        return out;
    }
    // The effects are ordered by id, so the last entry is the newest. Tests keep this id as a mark
    // before an action and pass it to effectsAfter, which starts strictly behind it and so returns
    // just the sounds that came later.
    unsigned lastEffect() const { return audio->effects().empty() ? 0 : audio->effects().rbegin()->first; }
    std::vector<std::string> effectsAfter(unsigned id) const {
        std::vector<std::string> out;
        for (auto it = audio->effects().upper_bound(id); it != audio->effects().end(); ++it)
            out.push_back(it->second.file);
        return out;
    }
    static size_t listenerCount() {
        return tk::Director::getInstance()->getEventDispatcher()->listenerCount();
    }
};

// With event progress 1, button 1 is enabled and the other 29 are there but disabled, with the
// closed badge. Each is also checked against buttonCentre, which ties the real layout to the rule
// tested above.
TEST_F(HallowmasLayerTest, AFreshPlayerSeesOnlyEventLevelOneOpen) {
    enterWith(1);
    // Taken with the map already up, so that a higher count afterwards comes from opening the
    // list.
    const size_t before = listenerCount();
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLocalZOrder(), HallowmasLayer::kZ);
    EXPECT_EQ(GameData::getInstance()->returnLayer, HallowmasLayer::kTag);
    EXPECT_GT(listenerCount(), before);
    EXPECT_TRUE(l->hasSwipeListener());
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        tk::Menu* b = l->levelButton(n);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), n);
        EXPECT_EQ(b->isEnabled(), n == 1);
        EXPECT_EQ(imageOf(item(b)), n == 1 ? "wsj_levelBtn_0.png" : "wsj_levelBtn_00.png");
        const tk::Vec2 centre = b->getPosition();
        EXPECT_FLOAT_EQ(centre.x, buttonCentre(n).x);
        EXPECT_FLOAT_EQ(centre.y, buttonCentre(n).y);
    }
    auto labels = numberLabels(l);
    // Closed levels get no number label, so one open level means one label.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "1");
    EXPECT_EQ(labels[0]->getFontName(), "bmFont/hd_lv_num1.fnt");
    // Page 0 on show: its dot lit, the other one dark.
    EXPECT_TRUE(l->pageDot(0, true)->isVisible());
    EXPECT_FALSE(l->pageDot(0, false)->isVisible());
    EXPECT_FALSE(l->pageDot(1, true)->isVisible());
    EXPECT_TRUE(l->pageDot(1, false)->isVisible());
}

TEST_F(HallowmasLayerTest, OpenLevelsShowTheirStarSumsBadgeAndFont) {
    // Progress 18 opens a level on the second page as well. Level 1 has 3 + 3 + 3 = 9 stars for
    // the full badge, level 2 has 3 + 3 + 2 = 8 for the one below, level 16 has a single star and
    // level 18 none, which look alike. Level 19 is the first closed one.
    enterWith(18,
              {{{1, 1}, 3}, {{1, 2}, 3}, {{1, 3}, 3}, {{2, 1}, 3}, {{2, 2}, 3}, {{2, 3}, 2}, {{16, 1}, 1}});
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    struct Case {
        int level;
        const char* badge;
        const char* font;
    };
    const Case cases[] = {{1, "wsj_levelBtn_3.png", "bmFont/hd_lv_num2.fnt"},
                          {2, "wsj_levelBtn_2.png", "bmFont/hd_lv_num1.fnt"},
                          {16, "wsj_levelBtn_0.png", "bmFont/hd_lv_num1.fnt"},
                          {18, "wsj_levelBtn_0.png", "bmFont/hd_lv_num1.fnt"},
                          {19, "wsj_levelBtn_00.png", nullptr}};
    // Keyed by the shown number, so two labels with the same text would fall together. A size of
    // 18 therefore shows that the open levels have 18 different numbers.
    std::map<std::string, std::string> fonts;
    for (tk::Label* label : numberLabels(l)) fonts[label->getString()] = label->getFontName();
    EXPECT_EQ(fonts.size(), 18u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(imageOf(item(l->levelButton(c.level))), c.badge);
        auto found = fonts.find(std::to_string(c.level));
        if (c.font) {
            ASSERT_NE(found, fonts.end());
            EXPECT_EQ(found->second, c.font);
        } else {
            EXPECT_EQ(found, fonts.end());
        }
    }
}

TEST_F(HallowmasLayerTest, SwipesTurnThePagesAndShortOnesSnapBack) {
    enterWith(20);
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    tk::Node* strip = l->strip();
    const float y = 560; // between two rows of buttons
    struct Step {
        const char* what;
        float from, to;
        int page;
    };
    // The steps run on one list without a reset, so each starts on the page the step before it
    // left. Changing their order changes the expected pages.
    const Step steps[] = {
        {"short", 400, 380, 0},         {"forward", 450, 250, 1},
        {"forward again", 450, 250, 1}, {"short back on page 1", 300, 320, 1},
        {"back", 250, 450, 0},          {"back again", 250, 450, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        swipe({s.from, y}, {s.to, y}, 6);
        ASSERT_EQ(list(), l);
        // Checked before time runs: the page number changes with the release, while the strip
        // reaches its place only after the snap.
        EXPECT_EQ(l->page(), s.page);
        run(0.2); // past the 0.08 s snap
        EXPECT_FLOAT_EQ(strip->getPositionX(), pageOffset(s.page));
        EXPECT_TRUE(l->pageDot(s.page, true)->isVisible());
        EXPECT_FALSE(l->pageDot(1 - s.page, true)->isVisible());
        // No drag may count as a tap on a level, whatever its length.
        EXPECT_EQ(preview(), nullptr);
    }
}

TEST_F(HallowmasLayerTest, TheStripFollowsTheDragAndNeverLeavesThePages) {
    enterWith(1);
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    touch(tk::TouchPhase::Began, {400, 490});
    frame();
    touch(tk::TouchPhase::Moved, {380, 490});
    // 20 to the left moves the strip by a tenth, -2. The strip moves with the event itself, so no
    // frame is needed before reading it.
    EXPECT_FLOAT_EQ(l->strip()->getPositionX(), -2);
    touch(tk::TouchPhase::Moved, {500, 490});
    EXPECT_FLOAT_EQ(l->strip()->getPositionX(), 0); // -2 + 10, clamped to the first page
    // From 400 to 500 is far enough to go back a page, but there is none before page 0.
    touch(tk::TouchPhase::Ended, {500, 490});
    EXPECT_EQ(l->page(), 0);
}

TEST_F(HallowmasLayerTest, ASwipeThatEndsOnAnOpenLevelTurnsThePageWithoutOpeningIt) {
    enterWith(5);
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    tk::MenuItem* one = item(l->levelButton(1));
    const tk::Vec2 centre =
        one->convertToWorldSpace({one->getContentSize().width / 2, one->getContentSize().height / 2});
    // 40 is just over the page threshold, yet the release is still close to the button, which
    // itself shifts by a few points with the strip. Without the drag being told apart from a tap,
    // level 1 would open here.
    swipe(centre, centre - tk::Vec2(40, 0), 3); // the button follows the finger a little
    frame();
    EXPECT_EQ(l->page(), 1);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(list(), l);
}

TEST_F(HallowmasLayerTest, TappingAnOpenLevelOpensItsEventPreviewAndClosingItBringsTheListBack) {
    enterWith(3);
    const size_t before = listenerCount();
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    const unsigned mark = lastEffect();
    tap(item(l->levelButton(3)));
    auto effects = effectsAfter(mark);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "mp3/sound_djyx.mp3");
    // The list is taken away in the tap itself, without a slide. From here on the pointer l must
    // not be used.
    EXPECT_EQ(list(), nullptr); // gone at once
    CheckedLayer* p = preview();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), CheckedLayer::kZ);
    auto* gd = GameData::getInstance();
    EXPECT_EQ(gd->level, 3);
    // Mode 1 marks an event stage; an ordinary level tap on the map sets 0. Together with the
    // level number it tells the shift which tables and keys to use.
    EXPECT_EQ(gd->gameMode, 1);
    // The preview holds the store's way back while it is open.
    EXPECT_EQ(gd->returnLayer, CheckedLayer::kTag);
    run(0.5);

    // Tag 0 in the preview's content is its close button. The preview then brings the list back,
    // which is fetched anew because the first one is gone.
    tap(item(p->content()->getChildByTag(0)));
    run(0.5);
    EXPECT_EQ(preview(), nullptr);
    HallowmasLayer* again = list();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLocalZOrder(), HallowmasLayer::kZ);
    // The way back from the store has to name the screen now open, so it changes from the
    // preview's tag to the list's again.
    EXPECT_EQ(gd->returnLayer, HallowmasLayer::kTag);
    EXPECT_EQ(again->page(), 0);
    EXPECT_GT(listenerCount(), before);
}

TEST_F(HallowmasLayerTest, ALockedLevelDoesNothing) {
    enterWith(2);
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    // Level 3 is one above the open progress of 2. The mode staying 0 shows that the tap did not
    // get as far as choosing an event stage.
    tap(item(l->levelButton(3)));
    run(0.2);
    EXPECT_EQ(list(), l);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(GameData::getInstance()->gameMode, 0);
}

TEST_F(HallowmasLayerTest, ClosingOrTheStoreTakingTheListLeavesNoSwipeListener) {
    enterWith(2);
    // The exact count matters here: a listener left behind by either way of closing would show as
    // a higher number.
    const size_t before = listenerCount();
    // Closed with its button: slides out, then goes.
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    const unsigned mark = lastEffect();
    tap(item(l->content()->getChildByTag(HallowmasLayer::kCloseTag)));
    ASSERT_FALSE(effectsAfter(mark).empty());
    EXPECT_EQ(effectsAfter(mark).front(), "mp3/sound_djyx.mp3");
    run(0.5);
    EXPECT_EQ(list(), nullptr);
    // 70000 is the map's own value, the one it has before any list opens.
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
    EXPECT_EQ(listenerCount(), before);
    // Removed by the currency bar on its way to the store: no swipe reaches a list that is gone.
    ASSERT_NE(openList(), nullptr);
    TopInformation::RemoveBeforeLayer();
    frame();
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(listenerCount(), before);
    // There is nothing to compare after this swipe. It passes if the touches can be dispatched
    // without reaching the removed list.
    swipe({450, 490}, {250, 490}, 4);
    frame();
}

// The event stage played from the list through the real preview, shift and end screen.
TEST_F(HallowmasLayerTest, AnEventShiftWithThreeStarsSavesTheEventKeysAndLeadsToTheNextEventStage) {
    enterWith(1);
    HallowmasLayer* l = openList();
    ASSERT_NE(l, nullptr);
    tap(item(l->levelButton(1)));
    CheckedLayer* p = preview();
    ASSERT_NE(p, nullptr);
    run(0.5);
    // The preview's first start item begins the shift. The two seconds afterwards cover the change
    // of scene, and the shift layer is then looked up in the new running scene.
    ASSERT_FALSE(p->startMenu()->getChildren().empty());
    tap(p->startMenu()->getChildren().front().get());
    run(2);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    auto* shift = scene ? scene->getChildByTag<GameScene>(TopInformation::kShiftLayerTag) : nullptr;
    ASSERT_NE(shift, nullptr);
    auto* gd = GameData::getInstance();
    EXPECT_EQ(gd->gameMode, 1);
    EXPECT_EQ(gd->level, 1);
    EXPECT_EQ(gd->stage, 1);
    // 20 from enterWith less 3 for the start.
    EXPECT_EQ(gd->power, 17);
    EXPECT_EQ(gd->targetMoney, 191); // the event goal table's first record
    ASSERT_FALSE(gd->levelFoodVec.empty());
    // Each dish has to come from the event's own range of ids, which shows that the stage was
    // filled from the event data.
    for (const FinishModel& f : gd->levelFoodVec) {
        EXPECT_GE(f.dishId, 1086);
        EXPECT_LE(f.dishId, 1102);
    }

    // Three times the goal earns all three stars. The dirty flag makes the shift take in the
    // changed amount, and time must run before closing because the stars are lit by the counter
    // and not by this assignment.
    gd->shiftMoney = 3 * gd->targetMoney;
    gd->shiftMoneyDirty = true;
    run(3); // the coin counter lights the three stars
    // Ends the shift directly instead of playing it to its end. The saves are checked right after,
    // before the end screen has counted up.
    shift->closingCallback(nullptr);
    auto* end =
        dynamic_cast<ClosingLayer*>(all<ClosingLayer>(shift).empty() ? nullptr : all<ClosingLayer>(shift)[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_WSJ_1_1"), 3);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "CCC_WSJ"), 2);
    // The vector counts from 0, so [0][0] is event level 1, stage 1.
    EXPECT_EQ(gd->hdStarVec[0][0], 3);
    EXPECT_EQ(gd->hdStageCount, 2);
    // The normal series is untouched.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "LLL_2_2"), 0);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "CCC"), 5);
    // Finishing stage 1 moves the stage counter to 2 but leaves the highest level at 1; that rises
    // with stage 3.
    EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA_WSJ"), 1);

    run(8); // counted up, buttons ready
    ASSERT_TRUE(end->buttons[0]->isEnabled());
    tk::Node* nextButton = nullptr;
    // Finds the button by its tag, so the test does not depend on the order of the end screen's
    // menus.
    for (tk::Menu* m : end->buttons)
        if (m->getTag() == ClosingLayer::kNextTag) nextButton = m->getChildByTag(ClosingLayer::kNextTag);
    ASSERT_NE(nextButton, nullptr);
    tap(nextButton);
    run(3);
    // Back on the map, which opens the event preview of 1-2 by itself.
    CheckedLayer* next = preview();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(gd->gameMode, 1);
    EXPECT_EQ(gd->level, 1);
    EXPECT_EQ(gd->stage, 2);
    EXPECT_EQ(next->chosenStage(), 2);
}

// Both cases share one GameData, and their order counts: the first raises the highest level from 4
// to 5, and the second then finishes level 2 and must leave it at 5. Creating the end screen is
// enough to save, so no shift is played.
TEST_F(HallowmasLayerTest, FinishingStageThreeOfTheHighestEventLevelOpensTheNext) {
    enterWith(4);
    auto* gd = GameData::getInstance();
    struct Case {
        int level, levelMax;
    } cases[] = {{4, 5}, {2, 5}}; // the highest raises it, an older level does not
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gd->gameMode = 1;
        gd->level = c.level;
        gd->stage = 3;
        gd->gameScore(c.level, 3);
        gd->shiftMoney = 3 * gd->targetMoney;
        auto end = ClosingLayer::create(3, 0, gd->targetServed, 0);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(gd->hdLevelMax, c.levelMax);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "AAA_WSJ"), c.levelMax);
        EXPECT_EQ(ConfigXml::getProp("ABCD", ("LLL_WSJ_" + std::to_string(c.level) + "_3").c_str()), 3);
        // The normal progress stays at the 2 given by enterWith.
        EXPECT_EQ(gd->levelMax, 2);
    }
}

} // namespace
