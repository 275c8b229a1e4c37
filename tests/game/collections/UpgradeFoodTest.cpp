/*
 * Tests the upgrading of foods with stars, first as plain functions on numbers and text, then on
 * the real screen over the map. A screen test writes save keys, enters the map so that they are
 * read, opens the screen through the side menu and taps its buttons while run() lets time pass. It
 * then compares the cells on show, the player state in GameData and the values in the save, which
 * have to agree. The last test starts a fresh GameData from that save and prices a dish with it.
 */
#include "../map/MapFixture.h"

#include "collections/FoodUpgradeRules.h"
#include "collections/UpgradeFoodLayer.h"
#include "collections/UpgradeFoodTableView.h"
#include "data/AchievementData.h"
#include "data/ContentTables.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/ImageControl.h"
#include "map/LevelAddButton.h"
#include "shift/CookingRules.h"
#include "shift/FinishFood.h"

#include <algorithm>

namespace {

// The step from level n costs 3 * (n + 1) stars, so the five steps add up to 3 + 6 + 9 + 12 + 15 =
// 45, the number of stars the screen tests below grant. The price starts at 10 and gains 0.5 a
// level, which gives 12.5 at level 5.
TEST(FoodUpgradeRulesTest, StepCostsAddUpToFortyFiveAndPricesGrowByHalves) {
    const int costs[] = {3, 6, 9, 12, 15};
    int total = 0;
    for (int level = 0; level < kFoodMaxLevel; ++level) {
        EXPECT_EQ(foodStepCost(level), costs[level]) << level;
        total += foodStepCost(level);
    }
    EXPECT_EQ(total, 45);
    const float prices[] = {10, 10.5f, 11, 11.5f, 12, 12.5f};
    for (int level = 0; level <= kFoodMaxLevel; ++level) EXPECT_FLOAT_EQ(foodPrice(level), prices[level]);
}

TEST(FoodUpgradeRulesTest, WhenAnUpgradeAndAResetGoAhead) {
    EXPECT_EQ(availableStars(45, 30), 15);
    EXPECT_EQ(availableStars(45, 45), 0);
    EXPECT_EQ(availableStars(10, 30), 0); // never a negative count

    struct Case {
        int level, cost, available;
        bool ready, accepted;
    };
    // Each refused row breaks one condition: one star short, the list still busy, already at the
    // top level, a cost that could not be read, and a cost of zero. The second row shows that a
    // balance equal to the cost is enough.
    const Case cases[] = {
        {4, 15, 14, true, false},
        {4, 15, 15, true, true},
        {0, 3, 100, false, false},
        {5, 18, 100, true, false},
        {0, kFoodMissingCost, 9999, true, false},
        {0, 0, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.cost << " " << c.available << " " << c.ready);
        EXPECT_EQ(canUpgradeFood(c.level, c.cost, c.available, c.ready), c.accepted);
    }

    // A reset costs 200 cash, so 199 is one too few. With no stars spent it is refused even for a
    // player with 100000 cash.
    EXPECT_TRUE(canResetFood(200, 3));
    EXPECT_FALSE(canResetFood(199, 3));
    EXPECT_FALSE(canResetFood(100000, 0));
}

TEST(FoodUpgradeRulesTest, ACostIsReadOnlyFromWholeDecimalText) {
    // Text with an inner space, a trailing letter or a sign is not taken as a number, and zero is
    // not taken as a cost. The long row of nines does not fit an int, so it must give the missing
    // cost and not a wrapped value.
    const std::pair<const char*, int> cases[] = {
        {"15", 15},
        {"3", 3},
        {"", kFoodMissingCost},
        {"1 5", kFoodMissingCost},
        {"15x", kFoodMissingCost},
        {"-3", kFoodMissingCost},
        {"0", kFoodMissingCost},
        {"99999999999999", kFoodMissingCost},
    };
    for (const auto& [text, cost] : cases) EXPECT_EQ(foodCostFromText(text), cost) << '"' << text << '"';
}

// The real map of a player with levels 1-5 three-starred (45 stars, stage counter 16) and the food
// upgrade screen registered as start-up registers it.
class UpgradeFoodTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        ImageControl::initImageResourse(19); // the ingredients, as the loading scene loads them
        registerFoodUpgradeScreen();
        registered.push_back(UpgradeFoodLayer::kTag);
    }
    // Seeds the save and then enters the map at level 6. The keys come before enter() because the
    // player state is read from the save there. Five levels of three stages with 3 stars each make
    // 45 stars, so starsSpent = 30 leaves 15 to spend.
    LevelScene* enterWith(int starsSpent, int cash = 0) {
        for (int l = 1; l <= 5; ++l)
            for (int s = 1; s <= 3; ++s)
                setKey(("LLL_" + std::to_string(l) + "_" + std::to_string(s)).c_str(), 3);
        setKey("CCC", 16);
        setKey("HHH", starsSpent);
        setKey("EEE", cash);
        return enter(6);
    }
    // The side menu's toggle, then its food upgrade button, as a player taps them.
    UpgradeFoodLayer* openFromSideMenu() {
        LevelScene* m = map();
        if (!m) return nullptr;
        auto* toggle = m->getChildByTag(LevelScene::kToggleMenuTag)
                           ->getChildByTag<tk::MenuItemToggle>(LevelScene::kSideMenuTag);
        if (!toggle) return nullptr;
        tap(toggle);
        run(0.5);
        auto* side = m->getChildByTag<LevelAddButton>(LevelScene::kSideMenuTag);
        if (!side) return nullptr;
        tap(itemWithTag(side, LevelAddButton::kFoodUpgrade));
        run(0.5); // slid in and bounced
        return screen();
    }
    static UpgradeFoodLayer* screen() {
        LevelScene* m = map();
        return m ? m->getChildByTag<UpgradeFoodLayer>(UpgradeFoodLayer::kTag) : nullptr;
    }
    // The visible cell of an ingredient (the list shows its first four cells).
    static tk::Node* cellOf(UpgradeFoodLayer* s, int id) {
        // Row i of the table shows foods()[i], so the index in that list is also the cell's index.
        // Fetch the cell again after an upgrade or a reset, because cells are rebuilt and an old
        // pointer may be out of use.
        const auto& foods = s->list()->foods();
        for (size_t i = 0; i < foods.size(); ++i)
            if (foods[i].id == id) return s->list()->table()->cellAtIndex(ssize_t(i));
        return nullptr;
    }
    static std::vector<tk::Node*> withImage(tk::Node* root, const std::string& image) {
        std::vector<tk::Node*> out;
        for (auto* n : all<tk::Node>(root))
            if (imageOf(n) == image) out.push_back(n);
        return out;
    }
    // Needed for the stars: a food at the top level keeps its five empty stars as hidden nodes,
    // which withImage() would still return.
    static std::vector<tk::Node*> visibleWithImage(tk::Node* root, const std::string& image) {
        std::vector<tk::Node*> out;
        for (auto* n : withImage(root, image))
            if (n->isVisible()) out.push_back(n);
        return out;
    }
    // The button carries the food's id as its tag. An ASSERT that fails here leaves only this
    // helper, so the calling test still runs on.
    void upgrade(UpgradeFoodLayer* s, int id) {
        tk::Node* cell = cellOf(s, id);
        ASSERT_NE(cell, nullptr) << id;
        tk::MenuItem* button = itemWithTag(cell, id);
        ASSERT_NE(button, nullptr) << id;
        tap(button);
    }
    static std::string perfect() {
        return "perfect_" + std::to_string(GameData::getInstance()->language) + ".png";
    }
    // Relies on upFoodVec holding the ids from 101 upwards without a gap: id 150 is entry 49.
    static int level(int id) { return GameData::getInstance()->upFoodVec[size_t(id - 101)].level; }
    static int saved(const std::string& key) { return ConfigXml::getProp("ABCD", key.c_str()); }
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        // -1 and not 0, because the reset test expects a progress of 0 and a missing record must
        // not match it.
        return -1;
    }
    // Effects started since the last mark.
    void markSounds() { soundMark = effectsPlayed().size(); }
    // Counts the starts of one file after the mark. If the log is now shorter than the mark,
    // std::min keeps the start inside it and the count is 0.
    int played(const std::string& file) const {
        auto e = effectsPlayed();
        return int(std::count(e.begin() + std::ptrdiff_t(std::min(soundMark, e.size())), e.end(), file));
    }
    static tk::Label* costLabel(tk::Node* cell, int id) {
        for (auto* l : all<tk::Label>(cell))
            if (l->getTag() == id + UpgradeFoodTableView::kCostTagOffset) return l;
        return nullptr;
    }
    size_t soundMark = 0;
};

} // namespace

TEST_F(UpgradeFoodTest, TheSideMenuOpensTheUnlockedIngredientsOverASwallowingScreen) {
    stand_in(70004); // the food menu
    enterWith(30);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(gd->starTotal, 45);
    EXPECT_EQ(gd->returnLayer, UpgradeFoodLayer::kTag);
    EXPECT_EQ(s->count()->getString(), "15");

    // Unlocked by the normal counter (16) or the event counter (1), in id order; the rest are locked.
    std::vector<int> ids;
    for (const Food& f : s->list()->foods()) ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105, 135}));
    EXPECT_EQ(s->list()->getTag(), UpgradeFoodLayer::kListTag);

    tk::Node* cell = cellOf(s, 101);
    ASSERT_NE(cell, nullptr);
    tk::Label* cost = costLabel(cell, 101);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), "3");
    EXPECT_EQ(visibleWithImage(cell, "scsj_star_b.png").size(), 5u);
    EXPECT_TRUE(withImage(cell, "scsj_star_t.png").empty());
    EXPECT_TRUE(withImage(cell, perfect()).empty());

    // The side menu stays open below the screen; its food menu button takes no tap now.
    auto* side = map()->getChildByTag<LevelAddButton>(LevelScene::kSideMenuTag);
    ASSERT_NE(side, nullptr);
    tap(itemWithTag(side, LevelAddButton::kFoodMenu));
    run(0.5);
    EXPECT_TRUE(made[70004].empty());

    // The star count follows the player state within half a second.
    gd->starTotal = 50;
    // starTotal was changed without telling the screen, so the new text, 50 - 30 = 20, shows that
    // the screen looks at the state by itself as time passes.
    run(0.5);
    EXPECT_EQ(s->count()->getString(), "20");
}

// Stars spent of the 45, and whether the level-4 step (15 stars) goes ahead.
struct LevelFourCase {
    int spent;
    bool accepted;
};
class UpgradeFoodLevelFourTest : public UpgradeFoodTest, public testing::WithParamInterface<LevelFourCase> {};

// The names tell the stars left: 45 - 31 = 14 and 45 - 30 = 15. They depend on `accepted` alone,
// so a third row would need another way of naming, because gtest demands unique names.
INSTANTIATE_TEST_SUITE_P(Stars, UpgradeFoodLevelFourTest,
                         testing::Values(LevelFourCase{31, false}, LevelFourCase{30, true}),
                         [](const auto& p) { return p.param.accepted ? "Fifteen" : "Fourteen"; });

TEST_P(UpgradeFoodLevelFourTest, LevelFourCostsFifteenAndEndsPerfect) {
    const LevelFourCase c = GetParam();
    setKey("NNN_101", 4);
    enterWith(c.spent);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count()->getString(), c.accepted ? "15" : "14");
    markSounds();
    upgrade(s, 101);
    run(0.5);
    GameData* gd = GameData::getInstance();
    tk::Node* cell = cellOf(s, 101);
    ASSERT_NE(cell, nullptr);
    if (!c.accepted) {
        EXPECT_EQ(played("mp3/sound_djwx.mp3"), 1);
        EXPECT_EQ(played("mp3/sound_cjsj.mp3"), 0);
        EXPECT_EQ(level(101), 4);
        EXPECT_EQ(saved("NNN_101"), 4);
        EXPECT_EQ(gd->starsSpent, 31);
        EXPECT_EQ(saved("HHH"), 31);
        EXPECT_NE(itemWithTag(cell, 101), nullptr);
        EXPECT_EQ(visibleWithImage(cell, "scsj_star_t.png").size(), 4u);
    } else {
        EXPECT_EQ(played("mp3/sound_cjsj.mp3"), 1);
        EXPECT_EQ(level(101), 5);
        EXPECT_FLOAT_EQ(gd->upFoodVec[0].price, 12.5f);
        EXPECT_EQ(saved("NNN_101"), 5);
        // 30 + 15. Spending raises this number and leaves starTotal alone, so the count on the
        // screen drops to 45 - 45 = 0.
        EXPECT_EQ(gd->starsSpent, 45);
        EXPECT_EQ(saved("HHH"), 45);
        EXPECT_EQ(s->count()->getString(), "0");
        EXPECT_EQ(s->list()->foods()[0].level, 5);
        EXPECT_NE(s->list()->foods()[0].description, gd->upFoodVec[1].description); // 25 % vs 0 %
        // Five full stars over five hidden empty ones, the badge and no button or cost.
        EXPECT_EQ(visibleWithImage(cell, "scsj_star_t.png").size(), 5u);
        EXPECT_TRUE(visibleWithImage(cell, "scsj_star_b.png").empty());
        EXPECT_EQ(withImage(cell, perfect()).size(), 1u);
        EXPECT_EQ(itemWithTag(cell, 101), nullptr);
        EXPECT_TRUE(withImage(cell, "scsj_star.png").empty());
    }
}

// The level rises with the tap itself, but ready() stays false until the animation is over. An
// upgrade tapped in between is refused with a sound and is not kept for later.
TEST_F(UpgradeFoodTest, ASecondQuickTapWaitsForTheFirstAnimation) {
    enterWith(0);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    markSounds();
    upgrade(s, 101);
    EXPECT_FALSE(s->list()->ready());
    upgrade(s, 102); // inside the animation
    EXPECT_EQ(level(101), 1);
    EXPECT_EQ(level(102), 0);
    EXPECT_EQ(played("mp3/sound_djwx.mp3"), 1);
    run(0.5);
    EXPECT_TRUE(s->list()->ready());
    upgrade(s, 102);
    EXPECT_EQ(level(102), 1);
    EXPECT_EQ(GameData::getInstance()->starsSpent, 6);
    EXPECT_EQ(saved("HHH"), 6);
    EXPECT_EQ(saved("NNN_102"), 1);
    run(0.5);
    // The cell was rebuilt: the next step shows its cost.
    tk::Node* cell = cellOf(s, 102);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(costLabel(cell, 102), nullptr);
    EXPECT_EQ(costLabel(cell, 102)->getString(), "6");
}

// reloadData() replaces the cell in the middle of the animation. If the busy state ended only with
// an action on that cell's picture, it could stay on for good, and canUpgradeFood() refuses while
// the list is not ready.
TEST_F(UpgradeFoodTest, AnUpgradeScrolledAwayMidAnimationStillEndsTheBusyState) {
    enterWith(0);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    upgrade(s, 101);
    s->list()->table()->reloadData(); // the cell holding the bouncing picture is rebuilt
    run(0.5);
    EXPECT_TRUE(s->list()->ready());
}

TEST_F(UpgradeFoodTest, AResetNeedsSpentStarsAndCashThenZeroesAllFiftyNineLevels) {
    // Listed (101, 104), and one the player cannot see yet (150).
    setKey("NNN_101", 3);
    setKey("NNN_104", 5);
    setKey("NNN_150", 2);
    // The save says 0 stars spent although three foods have levels. This lets the first tap below
    // meet a refusal that is due to the unspent stars alone, since the cash would do.
    enterWith(0, 1000);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(progress(10), 2); // listed above level 2: 101 and 104; 150 is not listed
    EXPECT_EQ(progress(11), 1);

    markSounds();
    tap(itemWithTag(s->resetMenu(), UpgradeFoodLayer::kReset)); // nothing spent
    EXPECT_EQ(played("mp3/sound_djwx.mp3"), 1);
    EXPECT_EQ(gd->cash, 1000u);
    EXPECT_EQ(level(101), 3);

    gd->starsSpent = 20;
    gd->cash = 199;
    tap(itemWithTag(s->resetMenu(), UpgradeFoodLayer::kReset)); // too little cash
    EXPECT_EQ(played("mp3/sound_djwx.mp3"), 2);
    EXPECT_EQ(gd->starsSpent, 20);
    EXPECT_EQ(level(104), 5);

    gd->cash = 500;
    // The progress so far is kept so that the check below sees only the 200 this reset adds.
    const int cashSpent = progress(7);
    tap(itemWithTag(s->resetMenu(), UpgradeFoodLayer::kReset));
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
    EXPECT_EQ(gd->starsSpent, 0);
    EXPECT_EQ(saved("HHH"), 0);
    EXPECT_EQ(gd->cash, 300u);
    EXPECT_EQ(saved("EEE"), 300);
    EXPECT_EQ(progress(7), cashSpent + 200);
    ASSERT_EQ(gd->upFoodVec.size(), 59u);
    // Goes over the player's whole list, so food 150, which is not on the screen, is checked too.
    // Entry 1 is food 102, which never had a level here, so its description serves as the level 0
    // text for the others.
    for (const Food& f : gd->upFoodVec) {
        EXPECT_EQ(f.level, 0) << f.id;
        EXPECT_FLOAT_EQ(f.price, 10) << f.id;
        EXPECT_EQ(f.description, gd->upFoodVec[1].description) << f.id;
        EXPECT_EQ(saved("NNN_" + std::to_string(f.id)), 0) << f.id;
    }
    EXPECT_EQ(progress(10), 0);
    EXPECT_EQ(progress(11), 0);
    EXPECT_EQ(s->count()->getString(), "45");
    tk::Node* cell = cellOf(s, 104);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(withImage(cell, perfect()).empty());
    EXPECT_NE(itemWithTag(cell, 104), nullptr);
}

class UpgradeFoodLeaveTest : public UpgradeFoodTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Buttons, UpgradeFoodLeaveTest,
                         testing::Values(UpgradeFoodLayer::kClose, UpgradeFoodLayer::kOk),
                         [](const auto& p) { return p.param == UpgradeFoodLayer::kClose ? "Close" : "Ok"; });

// Close and OK sit in separate menus but leave in the same way. The menu is disabled with the tap
// itself, before the slide has run, so a second tap during the slide finds no enabled button.
TEST_P(UpgradeFoodLeaveTest, SlidesOutAndGivesTheMapBack) {
    const int button = GetParam();
    enterWith(0);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    markSounds();
    tk::Menu* menu = button == UpgradeFoodLayer::kClose ? s->closeMenu() : s->okMenu();
    tap(itemWithTag(menu, button));
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
    EXPECT_FALSE(menu->isEnabled());
    run(0.5);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

TEST_F(UpgradeFoodTest, TheNextShiftPricesDishesWithTheSavedLevels) {
    enterWith(0);
    UpgradeFoodLayer* s = openFromSideMenu();
    ASSERT_NE(s, nullptr);
    // Dish 1 is egg (101) and 102 on kitchenware 1.
    const std::vector<int> recipe = makeRecipe({101, 102}, 5001);
    // Prices the dish as a shift would: it builds the stage's foods, hands their ids and levels to
    // the dish and reads the price once the recipe has matched. GameData is fetched inside the
    // lambda because the instance is replaced between the two calls.
    auto priceNow = [&] {
        GameData* gd = GameData::getInstance();
        gd->initNeedFood(1, 2);
        gd->initNeedOther(1, 2);
        std::vector<StationLevel> stations;
        for (const Food& f : gd->foodBtnVec) stations.push_back({f.id, f.level});
        auto dish = FinishFood::create();
        EXPECT_EQ(dish->contrastType(recipe, stations), 1001);
        return dish->price;
    };
    const float before = priceNow();
    upgrade(s, 101);
    run(0.5);
    upgrade(s, 102);
    run(0.5);

    // A later start of the game reads the levels back from the save.
    GameData::reset();
    GameData* gd = GameData::getInstance();
    EXPECT_TRUE(gd->loadFromSave());
    gd->initContentTables();
    EXPECT_EQ(gd->upFoodVec[0].level, 1);
    EXPECT_EQ(gd->starsSpent, 6);
    // Two ingredients, each one level higher at 0.5 a level, add 1.0.
    EXPECT_FLOAT_EQ(priceNow(), before + 1.0f);
}
