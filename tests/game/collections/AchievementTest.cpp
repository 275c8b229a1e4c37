/*
 * Checks the achievement rules first as plain functions fed from small tables, then through the
 * achievements screen on a real map. The claim tests seed saved counters and tiers, open the
 * screen through the side menu, and tap a button found inside a cell. A claim is then followed to
 * the places it lands: the record in AchievementData, the saved keys, the totals in GameData, the
 * rebuilt cell and the sound played. Seeds have to be written before the screen is opened, and
 * sounds are counted from a mark the test sets itself.
 */
#include "../map/MapFixture.h"

#include "collections/AchievementLayer.h"
#include "collections/AchievementRules.h"
#include "collections/AchievementTableView.h"
#include "data/AchievementData.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ProgressTimer.h"
#include "map/LevelAddButton.h"

#include <algorithm>
#include <limits>

namespace {

// The tier is the number of tiers already claimed, and the state is 0 while counting, 1 when a
// tier is ready and 2 when all six are done. A claim on tier 5 in state 1 therefore gives tier 6
// in state 2, while earlier tiers fall back to state 0.
TEST(AchievementRulesTest, AClaimTakesOneReadyTierAndTheSixthCompletes) {
    struct Case {
        int tier, state;
        bool accepted;
        int nextTier, nextState;
    };
    // A refused claim hands back its inputs untouched, even the out-of-range tier -1, so nothing
    // is clamped or repaired on the way.
    const Case cases[] = {
        {0, 1, true, 1, 0},    {4, 1, true, 5, 0},  {5, 1, true, 6, 2},
        {0, 0, false, 0, 0},   {6, 2, false, 6, 2}, {6, 1, false, 6, 1}, // a damaged save: nothing past six
        {-1, 1, false, -1, 1},
    };
    for (const Case& c : cases) {
        // The EXPECT checks carry on after a failure, so the trace is what tells which row of the
        // table failed.
        SCOPED_TRACE(testing::Message() << c.tier << " " << c.state);
        const AchievementClaim claim = claimTier(c.tier, c.state);
        EXPECT_EQ(claim.accepted, c.accepted);
        EXPECT_EQ(claim.tier, c.nextTier);
        EXPECT_EQ(claim.state, c.nextState);
    }
}

// The percentage stays within 0 to 100: 60 of 30 is a full bar, -4 of 10 an empty one, and a
// threshold of 0 gives 0 instead of a division by zero.
TEST(AchievementRulesTest, TheBarFillsToTheTargetAndNoFurther) {
    struct Case {
        int progress, threshold;
        float percent;
    };
    // The last two rows guard the arithmetic. 1999999 of 2000000 must stay distinguishable from a
    // full bar, as 100 lies outside the tolerance of EXPECT_FLOAT_EQ around 99.99995. The largest
    // int would overflow if it were multiplied by 100 as an int before the division.
    const Case cases[] = {{0, 10, 0},
                          {5, 10, 50},
                          {10, 10, 100},
                          {60, 30, 100},
                          {3, 0, 0},
                          {-4, 10, 0},
                          {1999999, 2000000, 99.99995f},
                          {std::numeric_limits<int>::max(), 10000000, 100}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(achievementPercent(c.progress, c.threshold), c.percent)
            << c.progress << "/" << c.threshold;
    // Unlike the bar, the text is not capped, so a player sees how far past the target the counter
    // is.
    EXPECT_EQ(achievementProgressText(60, 30), "60/30");
    EXPECT_EQ(achievementProgressText(0, 10), "0/10");
}

TEST(AchievementRulesTest, GreyMedalsAndRewardsThatNeverWrap) {
    // Medal kinds 1 to 4 share one grey picture, and 5 to 7 share the other.
    for (int icon = 1; icon <= 7; ++icon)
        EXPECT_EQ(greyMedal(icon), icon < 5 ? "chengjiu_level_hui_1.png" : "chengjiu_level_hui_2.png")
            << icon;
    // The scale shrinks but never enlarges: 200 wide in a room of 160 gives 160 / 200 = 0.8, while
    // 100 stays at 1. A width of 0 must not divide, and a negative room gives 0 rather than a
    // negative, mirrored scale.
    EXPECT_FLOAT_EQ(fitScale(100, 160), 1);
    EXPECT_FLOAT_EQ(fitScale(200, 160), 0.8f);
    EXPECT_FLOAT_EQ(fitScale(0, 160), 1);
    EXPECT_FLOAT_EQ(fitScale(50, -3), 0);
    EXPECT_EQ(addReward(10, 3), 13u);
    EXPECT_EQ(addReward(10, 0), 10u);
    // A negative reward is ignored, so 10 stays 10 and does not drop to 5.
    EXPECT_EQ(addReward(10, -5), 10u);
    // The sum stops at the largest value. Plain unsigned addition would wrap here and leave the
    // player with 399.
    EXPECT_EQ(addReward(std::numeric_limits<uint32_t>::max() - 100, 500),
              std::numeric_limits<uint32_t>::max());
}

// The real map of a level-6 player with levels 1-5 three-starred and the achievements screen registered as
// start-up registers it.
class AchievementTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerAchievementScreen();
        registered.push_back(AchievementLayer::kTag);
    }
    // The side menu's toggle, then its achievements button, as a player taps them.
    AchievementLayer* openFromSideMenu() {
        starsThrough(5); // no first-shift tutorial pointer over the map
        // The tap is tried only after the level has been entered. Either failure gives null, so a
        // test has to assert the result before using it.
        if (!enter(6) || !tapSideMenu(LevelAddButton::kAchievements)) return nullptr;
        run(0.5); // slid in and bounced
        return screen();
    }
    // The screen is looked up by tag on each call, so the result turns null once the layer has
    // left the map. The closing test relies on that.
    static AchievementLayer* screen() {
        LevelScene* m = map();
        return m ? m->getChildByTag<AchievementLayer>(AchievementLayer::kTag) : nullptr;
    }
    // Ids start at 1 and the records are taken to lie in id order, so id 1 is index 0. The range
    // is not checked, and id 0 would turn into a huge index.
    static const Achievement& record(int id) {
        const auto& records = AchievementData::getInstance()->records();
        return records[size_t(id - 1)];
    }
    // The cell of an achievement, scrolled to the top of the list first.
    static tk::Node* cellOf(AchievementLayer* s, int id) {
        tk::TableView* t = s->list()->table();
        const ssize_t index = id - 1;
        const float viewH = t->getViewSize().height;
        const float cellH = s->list()->cellSizeForTable(t).height;
        // Solves for the offset that puts the cell's top edge at the top of the view. With a view
        // 400 high, cells of 100 and a cell at y 1700, the offset is 400 - 100 - 1700 = -1400, and
        // the cell then spans 300 to 400.
        tk::Vec2 offset(0, viewH - cellH - t->offsetFromIndex(index).y);
        // Near the ends of the list the wanted offset lies outside the scroll range. The clamp
        // then leaves the cell in view but not at the top.
        t->setContentOffset(
            tk::clampContainerOffset(offset, t->minContainerOffset(), t->maxContainerOffset()));
        return t->cellAtIndex(index);
    }
    // The claim button carries the achievement's id as its tag. A failed ASSERT leaves this helper
    // only, so the calling test still runs on to its own checks.
    void claim(AchievementLayer* s, int id) {
        tk::Node* cell = cellOf(s, id);
        ASSERT_NE(cell, nullptr) << id;
        tap(itemWithTag(cell, id));
    }
    static std::vector<tk::Node*> withImage(tk::Node* root, const std::string& image) {
        std::vector<tk::Node*> out;
        for (auto* n : all<tk::Node>(root))
            if (imageOf(n) == image) out.push_back(n);
        return out;
    }
    // Hidden nodes remain in the tree and withImage finds them too, so stars are counted by what
    // is shown.
    static size_t visibleCount(tk::Node* root, const std::string& image) {
        size_t n = 0;
        for (auto* node : withImage(root, image)) n += node->isVisible() ? 1 : 0;
        return n;
    }
    static std::vector<std::string> texts(tk::Node* root) {
        std::vector<std::string> out;
        for (auto* l : all<tk::Label>(root)) out.push_back(l->getString());
        return out;
    }
    static bool hasText(tk::Node* root, const std::string& text) {
        auto t = texts(root);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // The progress count stays within the bar's frame, and the coin reward left of it.
    static void expectInsideBar(tk::Node* cell) {
        // at(0) throws when the cell has no frame. A finished achievement has none, so this check
        // is for unfinished ones.
        tk::Node* frame = withImage(cell, "cj_jindu_b.png").at(0);
        const tk::Rect bar = frame->getBoundingBox();
        for (auto* l : all<tk::Label>(cell)) {
            const tk::Rect box = l->getBoundingBox();
            // The progress count is recognised by its slash, as in "60/30".
            if (l->getString().find('/') != std::string::npos) {
                EXPECT_GE(box.getMinX(), bar.getMinX()) << l->getString();
                EXPECT_LE(box.getMaxX(), bar.getMaxX()) << l->getString();
            } else if (box.getMinY() < bar.getMaxY()) {
                // Reached only by labels whose lower edge is below the bar's top, which are taken
                // to be the rewards. Names and descriptions wholly above the bar may run across
                // its width.
                EXPECT_LE(box.getMaxX(), bar.getMinX()) << l->getString();
            }
        }
    }
    // -1 stands for no bar, and also for more than one, so a doubled bar cannot pass as a
    // percentage.
    static float barOf(tk::Node* cell) {
        auto bars = all<tk::ProgressTimer>(cell);
        return bars.size() == 1 ? bars[0]->getPercentage() : -1;
    }
    // The language number is part of the file name: base "perfect_" with language 1 gives
    // "perfect_1.png".
    static std::string language(const char* base) {
        return std::string(base) + std::to_string(GameData::getInstance()->language) + ".png";
    }
    static int saved(const std::string& key) { return ConfigXml::getProp("ABCD", key.c_str()); }
    void markSounds() { soundMark = effectsPlayed().size(); }
    int played(const std::string& file) const {
        auto e = effectsPlayed();
        // Counts from the mark onwards. The min keeps the start inside the list should it be
        // shorter than when it was marked: a mark of 5 on a list of 2 counts nothing instead of
        // starting past the end.
        return int(std::count(e.begin() + std::ptrdiff_t(std::min(soundMark, e.size())), e.end(), file));
    }
    size_t soundMark = 0;
};

} // namespace

TEST_F(AchievementTest, TheSideMenuOpensEveryAchievementOverASwallowingScreen) {
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    // While the screen is open, returnLayer holds its tag. The closing test checks that this ends
    // with the screen.
    EXPECT_EQ(GameData::getInstance()->returnLayer, AchievementLayer::kTag);
    EXPECT_EQ(s->list()->getTag(), AchievementLayer::kListTag);
    EXPECT_EQ(s->list()->numberOfCellsInTableView(s->list()->table()), 21);
    EXPECT_TRUE(hasText(s, ReadJson::getInstance()->getStringByKey("cj_sm")));
    // Four full cells fill the view.
    const tk::Size cell = s->list()->cellSizeForTable(s->list()->table());
    EXPECT_EQ(s->list()->table()->getViewSize().height, 4 * cell.height);

    // A fresh save: sign-ins (medal kind 6) at nothing of ten, a grey medal, six empty stars.
    tk::Node* signIns = cellOf(s, 1);
    ASSERT_NE(signIns, nullptr);
    EXPECT_EQ(withImage(signIns, "chengjiu_level_hui_2.png").size(), 1u);
    EXPECT_TRUE(withImage(signIns, "chengjiu_level_6.png").empty());
    EXPECT_EQ(visibleCount(signIns, "scsj_star_b.png"), 6u);
    EXPECT_TRUE(withImage(signIns, "scsj_star_t.png").empty());
    // These three texts are the counter and the first tier's reward of 3 cash and 500 coins, the
    // same amounts the claim tests add up.
    EXPECT_TRUE(hasText(signIns, "0/10"));
    EXPECT_TRUE(hasText(signIns, "3"));
    EXPECT_TRUE(hasText(signIns, "500"));
    EXPECT_TRUE(hasText(signIns, record(1).name));
    EXPECT_TRUE(hasText(signIns, record(1).description));
    EXPECT_FLOAT_EQ(barOf(signIns), 0);
    // While the achievement is counting, no item carries its id, so there is nothing to claim. The
    // language's own picture is present, which a finished cell lacks.
    EXPECT_EQ(itemWithTag(signIns, 1), nullptr);
    EXPECT_EQ(withImage(signIns, language("cj_jl_")).size(), 1u);

    // Roulette spins are medal kind 2: the other grey.
    tk::Node* spins = cellOf(s, 2);
    ASSERT_NE(spins, nullptr);
    EXPECT_EQ(withImage(spins, "chengjiu_level_hui_1.png").size(), 1u);
}

TEST_F(AchievementTest, ACounterPastTwoTargetsClaimsOneTierPerTap) {
    // Only the counter is seeded, not a claimed tier or a ready state. The state has to come out
    // as ready by comparing 60 with the first target of 10.
    setKey("AGG1_1", 60); // sign-ins: targets 10, 30, 50, 80
    // EEE is the saved cash and DDD the saved coins, so the first claim must leave 7 + 3 = 10 and
    // 1000 + 500 = 1500.
    setKey("EEE", 7);
    setKey("DDD", 1000);
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    ASSERT_EQ(record(1).state, 1);
    // Marked after opening, so the sounds of the side menu are not counted among the claims.
    markSounds();
    claim(s, 1);
    EXPECT_EQ(played("mp3/sound_lqcj.mp3"), 1);
    EXPECT_EQ(record(1).tier, 1);
    EXPECT_EQ(record(1).state, 1); // ready again at once: 60 of 30
    EXPECT_EQ(record(1).threshold, 30);
    // Three keys per achievement are in play: ZZZ1_ with the id holds the tier, ABB1_ the state
    // and AGG1_ the counter.
    EXPECT_EQ(saved("ZZZ1_1"), 1);
    EXPECT_EQ(saved("ABB1_1"), 1);
    EXPECT_EQ(gd->cash, 10u);
    EXPECT_EQ(gd->money, 1500u);
    EXPECT_EQ(saved("EEE"), 10); // the reward is kept with the collected tier
    EXPECT_EQ(saved("DDD"), 1500);
    EXPECT_EQ(gd->achievementStars, 1);
    // The cell is fetched again because its contents change with the claim, and the earlier
    // pointer should not be relied on.
    tk::Node* cell = cellOf(s, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(itemWithTag(cell, 1), nullptr);
    EXPECT_TRUE(hasText(cell, "60/30"));
    // One claimed tier is enough to turn the grey medal into the coloured one.
    EXPECT_EQ(withImage(cell, "chengjiu_level_6.png").size(), 1u);
    EXPECT_EQ(visibleCount(cell, "scsj_star_t.png"), 1u);
    EXPECT_EQ(visibleCount(cell, "scsj_star_b.png"), 5u);

    claim(s, 1); // 60 of 50: ready again
    EXPECT_EQ(record(1).tier, 2);
    EXPECT_EQ(record(1).state, 1);
    claim(s, 1); // 60 of 80: counting again
    EXPECT_EQ(record(1).tier, 3);
    EXPECT_EQ(record(1).state, 0);
    EXPECT_EQ(saved("ABB1_1"), 0);
    // The three claims pay 3, 5 and 10 cash on top of the 7 seeded, 25 in all. The coins come to
    // 7500 in the same way.
    EXPECT_EQ(gd->cash, 7u + 3 + 5 + 10);
    EXPECT_EQ(gd->money, 1000u + 500 + 1000 + 5000);
    EXPECT_EQ(gd->achievementStars, 3);
    cell = cellOf(s, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(itemWithTag(cell, 1), nullptr);
    EXPECT_TRUE(hasText(cell, "60/80"));
    EXPECT_FLOAT_EQ(barOf(cell), 75);
    EXPECT_EQ(played("mp3/sound_lqcj.mp3"), 3);
}

TEST_F(AchievementTest, TheSixthClaimShowsTheBadgeAndNoRewardOrBar) {
    // Five tiers are already claimed, so a single tap reaches the sixth and last.
    setKey("ZZZ1_2", 5);
    setKey("AGG1_2", 3000);
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    ASSERT_NE(cellOf(s, 2), nullptr);
    // The last reward has six digits, a long text to fit left of the bar.
    EXPECT_TRUE(hasText(cellOf(s, 2), "100000"));
    expectInsideBar(cellOf(s, 2));
    claim(s, 2);
    EXPECT_EQ(record(2).tier, 6);
    EXPECT_EQ(record(2).state, 2);
    // A finished record has no next target, and its threshold is 0. A progress text still built
    // from it would read "3000/0", which is looked for below.
    EXPECT_EQ(record(2).threshold, 0);
    EXPECT_EQ(saved("ZZZ1_2"), 6);
    EXPECT_EQ(saved("ABB1_2"), 2);
    EXPECT_EQ(gd->cash, 50u);
    EXPECT_EQ(gd->money, 100000u);
    tk::Node* cell = cellOf(s, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(withImage(cell, language("perfect_")).size(), 1u);
    EXPECT_EQ(visibleCount(cell, "scsj_star_t.png"), 6u);
    EXPECT_EQ(visibleCount(cell, "scsj_star_b.png"), 0u);
    EXPECT_EQ(withImage(cell, "chengjiu_level_2.png").size(), 1u);
    for (const char* gone : {"cj_jindu_b.png", "cj_cash_ui.png", "cj_coin_ui.png"})
        EXPECT_TRUE(withImage(cell, gone).empty()) << gone;
    EXPECT_TRUE(withImage(cell, language("cj_jl_")).empty());
    EXPECT_EQ(barOf(cell), -1);
    EXPECT_EQ(itemWithTag(cell, 2), nullptr);
    EXPECT_FALSE(hasText(cell, "3000/0"));

    // A stale button of the finished achievement does nothing.
    markSounds();
    auto stale = tk::Node::create();
    stale->setTag(2);
    // The real button has gone from the cell, so the callback is called directly with a bare node
    // carrying only the tag.
    s->list()->menuCallback(stale.get());
    EXPECT_EQ(gd->cash, 50u);
    EXPECT_EQ(saved("ZZZ1_2"), 6);
    EXPECT_EQ(played("mp3/sound_lqcj.mp3"), 0);
    // So does one of an achievement still counting, or of no achievement at all.
    for (int id : {3, 99}) {
        stale->setTag(id);
        s->list()->menuCallback(stale.get());
    }
    EXPECT_EQ(gd->cash, 50u);
    // Five stars come from the seeded tiers and one from the claim. The ignored calls added none.
    EXPECT_EQ(gd->achievementStars, 6);
    EXPECT_EQ(played("mp3/sound_lqcj.mp3"), 0);
}

TEST_F(AchievementTest, ARewardCountsTowardsCashAndCoinsGained) {
    setKey("AGG1_1", 10);    // sign-ins: tier 1 ready, 3 cash and 500 coins
    setKey("AGG1_8", 147);   // cash gained: 150 for the first tier
    setKey("AGG1_6", 49500); // coins gained: 50000 for the first tier
    setKey("EEE", 20);
    setKey("DDD", 100);
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(record(8).state, 0);
    ASSERT_EQ(record(6).state, 0);
    // This one claim pays 3 cash and 500 coins, which brings the other two counters exactly to
    // their targets: 147 + 3 = 150 and 49500 + 500 = 50000. Reaching a target, not passing it, is
    // enough to be ready.
    claim(s, 1);
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(gd->cash, 23u);
    EXPECT_EQ(gd->money, 600u);
    EXPECT_EQ(record(8).progress, 150);
    EXPECT_EQ(record(8).state, 1);
    EXPECT_EQ(saved("ABB1_8"), 1);
    EXPECT_EQ(record(6).progress, 50000);
    EXPECT_EQ(record(6).state, 1);
    EXPECT_EQ(saved("AGG1_6"), 50000);
    // Both now offer their claim, and the list stayed where it was scrolled.
    const tk::Vec2 offset = s->list()->table()->getContentOffset();
    tk::Node* coins = cellOf(s, 6);
    ASSERT_NE(coins, nullptr);
    EXPECT_NE(itemWithTag(coins, 6), nullptr);
    EXPECT_TRUE(hasText(coins, "50000/50000"));
    expectInsideBar(coins);
    // cellOf has itself scrolled the list to another row, so the offset must differ. This shows
    // that the list can move at all, which gives the later check for an unchanged offset its
    // meaning.
    EXPECT_NE(s->list()->table()->getContentOffset(), offset);
    tk::Node* cash = cellOf(s, 8);
    ASSERT_NE(cash, nullptr);
    EXPECT_NE(itemWithTag(cash, 8), nullptr);
    const tk::Vec2 scrolled = s->list()->table()->getContentOffset();
    // Tapped directly and not through claim(), because claim() scrolls the list by way of cellOf
    // and would hide a jump caused by the claim.
    tap(itemWithTag(cash, 8)); // claims 3 cash, which the cash-gained counter sees too
    EXPECT_EQ(s->list()->table()->getContentOffset(), scrolled);
    EXPECT_EQ(gd->cash, 26u);
    EXPECT_EQ(record(8).tier, 1);
    EXPECT_EQ(record(8).progress, 153);
    EXPECT_EQ(record(8).state, 0);
}

// Compare the first tier of the same achievement, whose reward did raise its own counter from 150
// to 153. Here the claim finishes the achievement, so the 80 cash is paid but the counter stays at
// 10000 instead of going to 10080.
TEST_F(AchievementTest, TheLastCashTierIsNotCountedByItsOwnReward) {
    setKey("ZZZ1_8", 5);
    setKey("AGG1_8", 10000);
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    claim(s, 8);
    EXPECT_EQ(GameData::getInstance()->cash, 80u);
    EXPECT_EQ(record(8).state, 2);
    EXPECT_EQ(record(8).progress, 10000);
    EXPECT_EQ(saved("AGG1_8"), 10000);
}

TEST_F(AchievementTest, CloseSlidesOutAndGivesTheMapBack) {
    AchievementLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    markSounds();
    tap(itemWithTag(s->closeMenu(), AchievementLayer::kClose));
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
    // The menu is disabled at once, while the screen is still sliding out, so a second tap cannot
    // start another close.
    EXPECT_FALSE(s->closeMenu()->isEnabled());
    run(0.5);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}
