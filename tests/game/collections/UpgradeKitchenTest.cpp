/*
 * Tests the kitchen upgrades: the rules on plain values first, then the screen with its three
 * lists, which show groups 0 (tools), 1 (drinks and snacks) and 2 (facilities) of GameData's
 * upgradeVec. The screen tests write the save, open the screen from the side menu, send touches
 * through the event dispatcher and let time run. They then check cells, records, saved values,
 * achievements and the sounds played. Cells are reached by scrolling a list and are refilled, so
 * they are fetched again after a purchase. The last test carries a bought tool level and the
 * switched drinks into a real shift.
 */
#include "../map/MapFixture.h"
#include "collections/KitchenUpgradeRules.h"
#include "collections/TableViewUpCook.h"
#include "collections/UpgradeKitchenLayer.h"
#include "collections/UpgradeKitchenTableView.h"
#include "data/AchievementData.h"
#include "data/ContentTables.h"
#include "data/UpgradeTables.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/HintLayer.h"
#include "framework/ImageControl.h"
#include "map/LevelAddButton.h"
#include "shift/CookingLine.h"
#include "shift/CookingRules.h"
#include "shift/FoodIngredients.h"
#include "shift/GameScene.h"

#include <algorithm>

namespace {

using namespace KitchenUpgradeRules;

// ---- the rules ----

TEST(KitchenUpgradeRulesTest, BothBalancesMustCoverBothPrices) {
    // The balances are unsigned and the prices are ints. This matters for the row with 4000000000
    // coins: read as an int, that balance would be negative and the purchase would be refused.
    struct Case {
        uint32_t money, cash;
        int coins, cashPrice;
        bool ok;
    };
    // Balances equal to the prices are enough. One coin or one cash too few is a refusal even when
    // the other balance suffices, and prices of 0 are covered by empty balances.
    for (const Case& c : {Case{20000, 20, 20000, 20, true}, Case{19999, 20, 20000, 20, false},
                          Case{20000, 19, 20000, 20, false}, Case{0, 0, 0, 0, true},
                          Case{4000000000u, 0, 9000000, 0, true}, Case{5, 5, 0, 6, false}}) {
        SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.cash));
        EXPECT_EQ(canAfford(c.money, c.cash, c.coins, c.cashPrice), c.ok);
    }
}

TEST(KitchenUpgradeRulesTest, EffectTextWholeFromOneAndOneDecimalBelow) {
    struct Case {
        float value;
        bool current, seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{4, true, true, "4s"}, Case{1, true, true, "1s"}, Case{0.5f, true, true, "0.5s"},
          Case{0.5f, false, true, "0.5s"}, Case{0, true, false, "0"}, Case{0, false, false, "0.0"},
          Case{5, false, false, "5"}, Case{35, true, false, "35"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(effectText(c.value, c.current, c.seconds), c.text);
    }
}

// The rows lie on both ends of the two ranges and just outside them: 2001 to 2017 is family 1 and
// 2501 to 2511 is family 2. Other ids, such as the tool 5001 and the facility 3200, give 0.
TEST(KitchenUpgradeRulesTest, FamilyByIdRange) {
    struct Case {
        int id, family;
    };
    for (const Case& c : {Case{2000, 0}, Case{2001, 1}, Case{2017, 1}, Case{2018, 0}, Case{2500, 0},
                          Case{2501, 2}, Case{2511, 2}, Case{2512, 0}, Case{5001, 0}, Case{3200, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(familyOf(c.id), c.family);
    }
}

TEST(KitchenUpgradeRulesTest, AtMostTwoOfAFamilyInUse) {
    // Builds a bought item: state 2 is what a purchase leaves in the record, as the screen tests
    // below show.
    auto item = [](int id, bool inUse) {
        UpgradeKitchen u;
        u.id = id;
        u.inUse = inUse;
        u.state = 2;
        return u;
    };
    // Two of family 1 are on, 2001 and 2005, and one of family 2, 2501.
    std::vector<UpgradeKitchen> group = {item(2001, true), item(2003, false), item(2005, true),
                                         item(2501, true), item(2502, false)};
    EXPECT_FALSE(maySwitchOn(group, 2003)) << "a third drink";
    EXPECT_TRUE(maySwitchOn(group, 2005)) << "one already on is not counted against itself";
    EXPECT_TRUE(maySwitchOn(group, 2502)) << "the snacks count on their own";
    // group[2] is 2005. With it off only 2001 counts, which leaves room for one more.
    group[2].inUse = false;
    EXPECT_TRUE(maySwitchOn(group, 2003));
}

// The top level wins over a lock: the first row is Max although it asks for level 100000. Tool
// 5006 is measured against hdLevelMax and the other two ids against levelMax, so 5006 stays locked
// at event level 6 even with levelMax at 200. Reaching the required level exactly opens the step.
TEST(KitchenUpgradeRulesTest, StepViewByLevelAndEventLevel) {
    const ContentTables& t = ContentTables::get();
    auto item = [](int id, int level, int maxLevel, int required) {
        UpgradeKitchen u;
        u.id = id;
        u.level = level;
        u.maxLevel = maxLevel;
        u.requiredLevel = required;
        return u;
    };
    struct Case {
        UpgradeKitchen u;
        int levelMax, hdLevelMax;
        StepView view;
    };
    for (const Case& c : {Case{item(5001, 5, 5, 100000), 200, 30, StepView::Max},
                          Case{item(5001, 1, 5, 10), 9, 30, StepView::LockedByLevel},
                          Case{item(5001, 1, 5, 10), 10, 1, StepView::Upgrade},
                          Case{item(5006, 1, 5, 7), 200, 6, StepView::LockedByEvent},
                          Case{item(5006, 1, 5, 7), 1, 7, StepView::Upgrade},
                          Case{item(3200, 0, 7, 15), 15, 1, StepView::Upgrade},
                          Case{item(3200, 0, 7, 15), 14, 30, StepView::LockedByLevel}}) {
        SCOPED_TRACE(std::to_string(c.u.id) + " " + std::to_string(c.levelMax));
        EXPECT_EQ(stepView(c.u, c.levelMax, c.hdLevelMax, t), c.view);
    }
}

// ---- the screen on the map ----

class UpgradeKitchenTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerKitchenUpgradeScreen();
        registered.push_back(UpgradeKitchenLayer::kTag);
    }

    // The map at `levelMax`, then the screen opened from the side menu and slid in.
    UpgradeKitchenLayer* open(int levelMax) {
        // Keys that a test wants in the save have to be set before open(), since the records on
        // the screen are built from the save during these steps.
        milestonePaid(levelMax);
        enter(levelMax);
        auto* toggle = map()
                           ->getChildByTag(LevelScene::kToggleMenuTag)
                           ->getChildByTag<tk::MenuItemToggle>(LevelScene::kSideMenuTag);
        if (!toggle) return nullptr;
        // Runs the toggle's callback directly, while the button in the side menu below gets a real
        // touch.
        toggle->activate();
        run(0.3);
        auto* side = map()->getChildByTag<LevelAddButton>(LevelScene::kSideMenuTag);
        if (!side) return nullptr;
        for (auto* it : all<tk::MenuItem>(side))
            if (it->getTag() == LevelAddButton::kKitchenUpgrade) tap(it);
        run(0.5);
        return screen();
    }
    static UpgradeKitchenLayer* screen() {
        return map() ? map()->getChildByTag<UpgradeKitchenLayer>(UpgradeKitchenLayer::kTag) : nullptr;
    }

    // Sends a touch through the dispatcher, with one frame between press and release. Layers that
    // swallow touches thus take part, which the check that the covered map gets no touch depends
    // on.
    void tapAt(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        run(1.0 / 60);
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
    }
    // Aims at the middle of the node in world coordinates, so the node has to be in view: scroll
    // to its cell first. A null node fails here and no touch is sent.
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        const tk::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    void tapTab(int tab) { tap(screen()->tabButton(tab)); }

    // The cell of `index`, scrolled to the top of the view.
    static tk::Node* cell(tk::TableView* t, ssize_t index) {
        // The height left over above one cell. The tools' view is four cells high, so this is
        // three cell heights, and adding it puts the wanted row at the upper edge. Rows near the
        // end of the list cannot go that far and stay lower in the view.
        const float top = t->getViewSize().height - t->getDataSource()->cellSizeForTable(t).height;
        // The view holds the offset to the list's limits, as a drag would.
        t->setContentOffset(t->offsetFromIndex(index) * -1 + tk::Vec2(0, top));
        // The scroll comes first because a table holds cells only for the rows around its view.
        // Each call moves the list, so finish with one cell before asking for the next.
        return t->cellAtIndex(index);
    }
    // An image name in the player's language.
    static std::string localized(const std::string& pattern) {
        // The pattern needs exactly one %d: with language 1, cfsj_max_%d.png becomes
        // cfsj_max_1.png. A name of 64 characters or more would be cut off.
        char name[64];
        std::snprintf(name, sizeof name, pattern.c_str(), GameData::getInstance()->language);
        return name;
    }
    // Walks the tree from the root itself downwards and does not look at visibility, so hidden
    // pictures and those covered by others are counted. A null root gives an empty list.
    static std::vector<tk::Node*> withImage(tk::Node* root, const std::string& image) {
        std::vector<tk::Node*> out;
        std::function<void(tk::Node*)> walk = [&](tk::Node* n) {
            if (imageOf(n) == image) out.push_back(n);
            for (auto& c : n->getChildren()) walk(c.get());
        };
        if (root) walk(root);
        return out;
    }
    static std::vector<std::string> texts(tk::Node* root) {
        std::vector<std::string> out;
        for (auto* l : all<tk::Label>(root)) out.push_back(l->getString());
        return out;
    }
    // Compares whole texts, so 5 does not match 5s or 5000.
    static bool hasText(tk::Node* root, const std::string& text) {
        auto t = texts(root);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // The in-use switch of a bought item has the same id as its tag and is a menu item too. It has
    // to be left out, or a bought item would seem to have a buy button still.
    static tk::MenuItem* button(tk::Node* cell, int id) {
        for (auto* it : all<tk::MenuItem>(cell))
            if (it->getTag() == id && !dynamic_cast<tk::MenuItemToggle*>(it)) return it;
        return nullptr;
    }
    static tk::MenuItemToggle* inUseSwitch(tk::Node* cell, int id) {
        for (auto* it : all<tk::MenuItemToggle>(cell))
            if (it->getTag() == id) return it;
        return nullptr;
    }
    // Points into GameData's vector, so its values change with a purchase and it must not be kept
    // across a rebuild of the vector. Copy the record to keep the old prices.
    static const UpgradeKitchen* record(size_t group, int id) {
        for (const auto& u : GameData::getInstance()->upgradeVec[group])
            if (u.id == id) return &u;
        return nullptr;
    }
    // A record's place in its group is also its row in the list.
    static ssize_t indexOf(size_t group, int id) {
        const auto& g = GameData::getInstance()->upgradeVec[group];
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].id == id) return ssize_t(i);
        return -1;
    }
    static int saved(const std::string& key) { return ConfigXml::getProp("ABCD", key.c_str()); }
    static int achievement(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }
    // Effects started since `from` effects had been played.
    std::vector<std::string> effectsSince(size_t from) const {
        auto all = effectsPlayed();
        // The order is kept, so comparing with a whole list proves which sounds were played, in
        // what order, and that there were no others. std::min guards against a log shorter than
        // `from`.
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
    }
    // A hint is a child of the running scene and not of the upgrade screen, so it is counted
    // there.
    static size_t hintCount() {
        size_t n = 0;
        for (auto& c : tk::Director::getInstance()->getRunningScene()->getChildren())
            if (c->getTag() == HintLayer::kTag) ++n;
        return n;
    }
    tk::TableView* toolTable() { return screen()->toolList()->table(); }
    tk::TableView* saleTable() { return screen()->saleList()->table(); }
    tk::TableView* facilityTable() { return screen()->facilityList()->table(); }
};

TEST_F(UpgradeKitchenTest, OpensFromTheSideMenuOnTheToolsTabAndClosesBackToTheMap) {
    UpgradeKitchenLayer* s = open(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, UpgradeKitchenLayer::kTag);
    EXPECT_EQ(s->getLocalZOrder(), LevelAddButton::kScreenZ);
    EXPECT_EQ(all<tk::LayerColor>(s).size(), 1u) << "dimmed once it arrived";
    EXPECT_EQ(withImage(s, "cfsj_bg.png").size(), 1u);
    EXPECT_EQ(withImage(s, localized("cfsj_cfsj_%d.png")).size(), 1u);
    EXPECT_EQ(s->currentTab(), 0);
    EXPECT_EQ(s->multiplex()->getEnabledLayer(), 0);
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(s->tabButton(tab)->getSelectedIndex(), tab == 0 ? 1u : 0u);
    const tk::Size cellSize = KitchenList::cellSize();
    EXPECT_EQ(toolTable()->getViewSize().height, 4 * cellSize.height);
    EXPECT_EQ(toolTable()->getDataSource()->numberOfCellsInTableView(toolTable()), 10);
    // The ids 2001 to 2017 and 2501 to 2511 make 17 + 11 rows.
    EXPECT_EQ(saleTable()->getDataSource()->numberOfCellsInTableView(saleTable()), 28);
    EXPECT_EQ(facilityTable()->getDataSource()->numberOfCellsInTableView(facilityTable()), 2);

    // The map under the popup gets no touch.
    const size_t before = effectsPlayed().size();
    tapAt({320, 1300});
    EXPECT_TRUE(effectsSince(before).empty());

    auto closes = withImage(s, "public_ui_close.png");
    ASSERT_FALSE(closes.empty());
    tap(closes.front());
    // `before` was taken ahead of the blocked tap as well, so the single sound here belongs to the
    // close button.
    EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_djyx.mp3"});
    run(0.5);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

TEST_F(UpgradeKitchenTest, TabsSwitchTheListWithSoundAndParticleOnlyWhenTheTabChanges) {
    UpgradeKitchenLayer* s = open(12);
    ASSERT_NE(s, nullptr);
    // The screen opens on tab 0, so this order makes each tap a change and ends on tab 0, which
    // the repeated tap below needs.
    for (int tab : {1, 2, 0}) {
        SCOPED_TRACE(tab);
        const size_t before = effectsPlayed().size();
        tapTab(tab);
        EXPECT_EQ(s->currentTab(), tab);
        EXPECT_EQ(s->multiplex()->getEnabledLayer(), tab);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(s->tabButton(t)->getSelectedIndex(), t == tab ? 1u : 0u);
        EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_djyx.mp3"});
        EXPECT_FALSE(all<tk::ParticleSystem>(s).empty());
    }
    // The tab on show tapped again stays lit and does nothing else.
    run(2);
    const size_t before = effectsPlayed().size();
    tapTab(0);
    // A toggle flips when it is tapped, so the lit tab has to be set back to 1, or it would go
    // dark while its list is still shown.
    EXPECT_EQ(s->tabButton(0)->getSelectedIndex(), 1u);
    EXPECT_TRUE(effectsSince(before).empty());
    // A list shown again still takes taps (its listeners come back with it).
    tapTab(2);
    GameData::getInstance()->money = 50000;
    GameData::getInstance()->cash = 30;
    tap(button(cell(facilityTable(), indexOf(2, 3100)), 3100));
    EXPECT_EQ(record(2, 3100)->level, 2);
    EXPECT_EQ(saved("OOO_3100"), 2);
}

TEST_F(UpgradeKitchenTest, ToolEffectsReadInSecondsAndTheTopLevelShowsOnlyTheMaxBadge) {
    // Puts the five tools at levels 1 to 5, so that one list shows the whole ladder of effects:
    // next[i] is now[i + 1].
    for (int id = 5001; id <= 5005; ++id) setKey(("OOO_" + std::to_string(id)).c_str(), id - 5000);
    UpgradeKitchenLayer* s = open(200);
    ASSERT_NE(s, nullptr);
    const char* now[] = {"4s", "3s", "2s", "1s", "0.5s"};
    const char* next[] = {"3s", "2s", "1s", "0.5s", nullptr};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        tk::Node* c = cell(toolTable(), i);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(hasText(c, now[i]));
        // Row i is at level i + 1 and has as many full stars. The empty ones stay at five on each
        // of these rows, since the full ones are added to them and do not replace them.
        EXPECT_EQ(withImage(c, "cfsj_star_t.png").size(), size_t(i + 1));
        EXPECT_EQ(withImage(c, "cfsj_star_b.png").size(), 5u);
        EXPECT_EQ(withImage(c, "cfsj_logo_" + std::to_string(5001 + i) + ".png").front()->getScale(), 0.7f);
        if (next[i]) {
            EXPECT_TRUE(hasText(c, next[i]));
            EXPECT_NE(button(c, 5001 + i), nullptr);
            EXPECT_TRUE(withImage(c, localized("cfsj_max_%d.png")).empty());
            continue;
        }
        // Level 5: the badge and neither prices nor arrow nor button.
        EXPECT_EQ(withImage(c, localized("cfsj_max_%d.png")).size(), 1u);
        EXPECT_EQ(button(c, 5005), nullptr);
        for (const char* gone : {"cfsj_coin_ui.png", "cfsj_cash_ui.png", "cfsj_sjjt.png", "cfsj_sd.png"})
            EXPECT_TRUE(withImage(c, gone).empty()) << gone;
        EXPECT_EQ(texts(c).size(), 3u) << "name, description and the effect only";
    }
}

// The cells of the kitchenware and facilities lists in each language: the description lies between the
// name and the effect strip, the level stars (the lucky cat has seven) keep apart and clear of the
// prices, everything lies on the cell's background, and the facilities' descriptions read at their size.
class UpgradeKitchenCellTest : public UpgradeKitchenTest, public ::testing::WithParamInterface<int> {
protected:
    static tk::Label* labelWith(tk::Node* cell, const std::string& text) {
        for (auto* l : all<tk::Label>(cell))
            if (l->getString() == text) return l;
        return nullptr;
    }
};

TEST_P(UpgradeKitchenCellTest, DescriptionsFitAndStarsKeepClearOfThePrices) {
    setKey("ADD", GetParam());
    UpgradeKitchenLayer* s = open(15);
    ASSERT_NE(s, nullptr);
    // Half a unit of tolerance, so that rounding does not fail boxes that only touch.
    constexpr float kSlack = 0.5f;
    // A tab and its group in upgradeVec share the same number. The drinks and snacks, tab 1, are
    // left out.
    for (int tab : {0, 2}) {
        tapTab(tab);
        tk::TableView* table = tab == 0 ? toolTable() : facilityTable();
        const auto& group = GameData::getInstance()->upgradeVec[size_t(tab)];
        for (size_t i = 0; i < group.size(); ++i) {
            const UpgradeKitchen& u = group[i];
            SCOPED_TRACE(u.id);
            tk::Node* c = cell(table, ssize_t(i));
            ASSERT_NE(c, nullptr);
            tk::Label *name = labelWith(c, u.name), *text = labelWith(c, u.description);
            ASSERT_TRUE(name && text);
            const auto strip = withImage(c, "cfsj_sjb.png"), back = withImage(c, "cfsj_cell.png");
            ASSERT_EQ(strip.size(), 1u);
            ASSERT_EQ(back.size(), 1u);
            const tk::Rect t = text->getBoundingBox(), cellBox = back[0]->getBoundingBox();
            EXPECT_LE(t.getMaxY(), name->getBoundingBox().getMinY() + kSlack) << "under the name";
            EXPECT_GE(t.getMinY(), strip[0]->getBoundingBox().getMaxY() - kSlack) << "over the strip";
            if (tab == 2) {
                EXPECT_EQ(text->getScale(), 1.0f) << "the facilities' cell has room for it";
            }
            std::vector<tk::Rect> stars, prices;
            for (auto* n : withImage(c, "cfsj_star_b.png")) stars.push_back(n->getBoundingBox());
            for (const char* icon : {"cfsj_cash_ui.png", "cfsj_coin_ui.png"})
                for (auto* n : withImage(c, icon)) prices.push_back(n->getBoundingBox());
            EXPECT_EQ(stars.size(), size_t(u.maxLevel));
            // Without this check the loop over the prices could pass with nothing compared. It
            // holds because no item here is at its top level, where the prices are gone.
            EXPECT_FALSE(prices.empty());
            for (size_t a = 0; a < stars.size(); ++a) {
                for (size_t b = a + 1; b < stars.size(); ++b)
                    EXPECT_FALSE(stars[a].intersectsRect(stars[b])) << "stars " << a << " and " << b;
                for (const tk::Rect& p : prices) EXPECT_FALSE(stars[a].intersectsRect(p)) << "star " << a;
            }
            for (auto& child : c->getChildren()) {
                const tk::Rect b = child->getBoundingBox();
                // the pictures and texts (a menu spans the screen; its button sits on the strip's line)
                const bool drawn =
                    dynamic_cast<tk::Sprite*>(child.get()) || dynamic_cast<tk::Label*>(child.get());
                if (child.get() == back[0] || !drawn) continue;
                EXPECT_TRUE(b.getMinY() >= cellBox.getMinY() - kSlack &&
                            b.getMaxY() <= cellBox.getMaxY() + kSlack)
                    << imageOf(child.get()) << " leaves the cell's background";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, UpgradeKitchenCellTest, ::testing::Values(0, 1, 21, 9),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "language" + std::to_string(p.param);
                         });

TEST_F(UpgradeKitchenTest, LocksFollowTheOpenLevelAndForTheEventToolTheEventLevel) {
    struct Case {
        int levelMax, hdLevelMax;
        bool toolOpen, eventToolOpen;
    };
    // The first two rows open one tool and lock the other, which shows that each follows its own
    // counter. The third meets both needs exactly, 10 and 7.
    for (const Case& c : {Case{9, 30, false, true}, Case{200, 6, true, false}, Case{10, 7, true, true}}) {
        SCOPED_TRACE(std::to_string(c.levelMax) + "/" + std::to_string(c.hdLevelMax));
        // Each row needs a new game, so the fixture is torn down and set up by hand. The calls
        // stay in balance: gtest's own SetUp() came before the loop and its TearDown() follows
        // after the test.
        TearDown();
        SetUp();
        setKey("AAA_WSJ", c.hdLevelMax);
        UpgradeKitchenLayer* s = open(c.levelMax);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(GameData::getInstance()->hdLevelMax, c.hdLevelMax);
        tk::Node* tool = cell(toolTable(), indexOf(0, 5001));
        EXPECT_EQ(button(tool, 5001) != nullptr, c.toolOpen);
        EXPECT_EQ(withImage(tool, "cfsj_sd.png").size(), c.toolOpen ? 0u : 1u);
        EXPECT_EQ(withImage(tool, localized("cfsj_gq_%d.png")).size(), c.toolOpen ? 0u : 1u);
        EXPECT_EQ(hasText(tool, "10"), !c.toolOpen);
        EXPECT_TRUE(hasText(tool, "20000")) << "prices show while locked";

        tk::Node* event = cell(toolTable(), indexOf(0, 5006));
        EXPECT_EQ(button(event, 5006) != nullptr, c.eventToolOpen);
        EXPECT_EQ(withImage(event, localized("level_wsj_%d.png")).size(), c.eventToolOpen ? 0u : 1u);
        // The event lock has its own badge, and the one for normal levels must not appear beside
        // it.
        EXPECT_TRUE(withImage(event, localized("cfsj_gq_%d.png")).empty());
        EXPECT_EQ(hasText(event, "7"), !c.eventToolOpen);
    }
}

TEST_F(UpgradeKitchenTest, TheUnboughtFacilityIsDimmedAndCostsThirtyCashAndTenThousandCoins) {
    UpgradeKitchenLayer* s = open(15);
    ASSERT_NE(s, nullptr);
    tapTab(2);
    tk::Node* cat = cell(facilityTable(), indexOf(2, 3200));
    ASSERT_NE(cat, nullptr);
    // At level 0 the cat already shows the picture numbered 3201, dimmed to an opacity of 150.
    // After the purchase below the same picture is drawn at 255.
    auto icon = withImage(cat, "cfsj_logo_3201.png");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->getOpacity(), 150);
    EXPECT_EQ(icon[0]->getScale(), 1.0f);
    EXPECT_TRUE(hasText(cat, "0"));
    EXPECT_TRUE(hasText(cat, "5"));
    EXPECT_TRUE(hasText(cat, "30"));
    EXPECT_TRUE(hasText(cat, "10000"));
    EXPECT_TRUE(withImage(cat, "cfsj_star_t.png").empty());
    EXPECT_EQ(withImage(cat, "cfsj_star_b.png").size(), 7u);
    EXPECT_EQ(withImage(cat, "cfsj_logo_jb.png").size(), 1u);
    EXPECT_FALSE(hasText(cat, "0s")) << "facility effects have no unit";
    EXPECT_FALSE(hasText(cat, "5s"));
    tk::Node* phone = cell(facilityTable(), indexOf(2, 3100));
    EXPECT_EQ(withImage(phone, "cfsj_logo_3101.png").size(), 1u);
    EXPECT_EQ(withImage(phone, "cfsj_logo_dh.png").size(), 1u);

    GameData* gd = GameData::getInstance();
    gd->money = 10000;
    gd->cash = 30;
    tap(button(cell(facilityTable(), indexOf(2, 3200)), 3200));
    EXPECT_EQ(record(2, 3200)->level, 1);
    EXPECT_EQ(saved("OOO_3200"), 1);
    cat = cell(facilityTable(), indexOf(2, 3200));
    EXPECT_EQ(withImage(cat, "cfsj_logo_3201.png").front()->getOpacity(), 255);
    EXPECT_TRUE(hasText(cat, "10"));
    EXPECT_EQ(button(cat, 3200), nullptr) << "the next step needs level 35";
}

TEST_F(UpgradeKitchenTest, AnUpgradePaysBothPricesSavesTheLevelAndKeepsTheScroll) {
    UpgradeKitchenLayer* s = open(200);
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    // A copy, because the purchase replaces the prices in the record with those of the next step.
    const UpgradeKitchen last = *record(0, 5010);
    // The leftovers differ, 7 coins and 3 cash, so mixing up the two prices or balances would
    // show.
    gd->money = uint32_t(last.coinPrice) + 7;
    gd->cash = uint32_t(last.cashPrice) + 3;
    const tk::Vec2 top = toolTable()->getContentOffset();
    tk::Node* c = cell(toolTable(), 9);
    const tk::Vec2 offset = toolTable()->getContentOffset();
    // If the list had not moved, the later check that the offset is kept would prove nothing.
    ASSERT_NE(offset.y, top.y) << "scrolled down to the last tool";
    const size_t before = effectsPlayed().size();
    tap(button(c, 5010));

    EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_cjsj.mp3"});
    EXPECT_EQ(gd->money, 7u);
    EXPECT_EQ(gd->cash, 3u);
    EXPECT_EQ(saved("DDD"), 7) << "the balances are saved with the level";
    EXPECT_EQ(saved("EEE"), 3);
    EXPECT_EQ(saved("OOO_5010"), 2);
    EXPECT_EQ(achievement(5), last.coinPrice);
    EXPECT_EQ(achievement(7), last.cashPrice);
    const UpgradeKitchen* now = record(0, 5010);
    EXPECT_EQ(now->level, 2);
    EXPECT_EQ(now->coinPrice, 300000) << "the next step's price";
    EXPECT_EQ(toolTable()->getContentOffset(), offset);
    // cellAtIndex() and not cell(), which would scroll: the bought tool must still be in view
    // where the list stood.
    c = toolTable()->cellAtIndex(9);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(withImage(c, "cfsj_star_t.png").size(), 2u);
    EXPECT_TRUE(hasText(c, "300000"));
    EXPECT_TRUE(hasText(c, "2s"));
}

TEST_F(UpgradeKitchenTest, ShortOfCoinsOrCashNothingChangesAndTheHintShowsOnce) {
    struct Case {
        uint32_t money, cash;
    };
    // The first step of 5001 costs 20000 coins and 20 cash, and each row is short by one in one of
    // them. Both shortages raise the same hint.
    for (const Case& c : {Case{19999, 20}, Case{20000, 19}}) {
        SCOPED_TRACE(std::to_string(c.money) + "/" + std::to_string(c.cash));
        TearDown();
        SetUp();
        UpgradeKitchenLayer* s = open(10);
        ASSERT_NE(s, nullptr);
        GameData* gd = GameData::getInstance();
        gd->money = c.money;
        gd->cash = c.cash;
        const size_t before = effectsPlayed().size();
        tap(button(cell(toolTable(), 0), 5001));
        EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_djyx.mp3"});
        EXPECT_EQ(gd->money, c.money);
        EXPECT_EQ(gd->cash, c.cash);
        EXPECT_EQ(record(0, 5001)->level, 1);
        EXPECT_EQ(saved("OOO_5001"), 1);
        EXPECT_EQ(achievement(5), 0);
        ASSERT_EQ(hintCount(), 1u);
        auto* hint = dynamic_cast<HintLayer*>(
            tk::Director::getInstance()->getRunningScene()->getChildByTag(HintLayer::kTag));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getType(), HINT_NO_CASH);
        EXPECT_EQ(hint->getLocalZOrder(), HintLayer::kZ);
        // A second shortage while it shows adds nothing (the hint swallows the tap, and a direct call
        // finds it there).
        s->toolList()->menuCallback(button(cell(toolTable(), 0), 5001));
        EXPECT_EQ(hintCount(), 1u);
    }
}

TEST_F(UpgradeKitchenTest, ANewGameOwnsAndSellsTheFirstDrinkAndSnack) {
    UpgradeKitchenLayer* s = open(1);
    ASSERT_NE(s, nullptr);
    tapTab(1);
    for (int id : {2001, 2501}) {
        SCOPED_TRACE(id);
        // Two kinds of key work together: OOO_ holds the item's state, where 2 means bought, and
        // OAA_ holds whether it is switched on, 1 for on.
        EXPECT_EQ(saved("OOO_" + std::to_string(id)), 2);
        EXPECT_EQ(saved("OAA_" + std::to_string(id)), 1);
        tk::Node* c = cell(saleTable(), indexOf(1, id));
        ASSERT_NE(c, nullptr);
        tk::MenuItemToggle* on = inUseSwitch(c, id);
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->getSelectedIndex(), 1u);
        EXPECT_EQ(withImage(c, localized("scsj_ygm_%d.png")).size(), 1u);
        EXPECT_EQ(withImage(c, "cfsj_ygm_t.png").size(), 1u);
        EXPECT_EQ(button(c, id), nullptr);
        tk::Node* marker = c->getChildByTag(id + UpgradeKitchenTableView::kMarkerTag);
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->isVisible());
    }
    tk::Node* locked = cell(saleTable(), indexOf(1, 2002));
    EXPECT_EQ(withImage(locked, "cfsj_sd.png").size(), 1u);
    EXPECT_TRUE(hasText(locked, "17"));
    EXPECT_TRUE(hasText(locked, "5000"));
    EXPECT_EQ(inUseSwitch(locked, 2002), nullptr);
}

TEST_F(UpgradeKitchenTest, BuyingADrinkOwnsItWithoutSwitchingItOn) {
    UpgradeKitchenLayer* s = open(17);
    ASSERT_NE(s, nullptr);
    tapTab(1);
    GameData* gd = GameData::getInstance();
    // One coin short with just enough cash, so the item stays at state 1, open but not bought.
    gd->money = 4999;
    gd->cash = 10;
    tk::Node* c = cell(saleTable(), indexOf(1, 2002));
    ASSERT_NE(button(c, 2002), nullptr);
    tap(button(c, 2002));
    EXPECT_EQ(record(1, 2002)->state, 1);
    EXPECT_EQ(hintCount(), 1u);
    // The hint swallows touches, so the next tap would not reach the button while it is there.
    tk::Director::getInstance()->getRunningScene()->removeChildByTag(HintLayer::kTag);

    gd->money = 5000;
    const size_t before = effectsPlayed().size();
    tap(button(cell(saleTable(), indexOf(1, 2002)), 2002));
    EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_cjsj.mp3"});
    EXPECT_EQ(gd->money, 0u);
    EXPECT_EQ(gd->cash, 0u);
    EXPECT_EQ(achievement(5), 5000);
    EXPECT_EQ(achievement(7), 10);
    EXPECT_EQ(record(1, 2002)->state, 2);
    // Only one drink is on at this point, so the limit of two would allow a second. It stays off
    // because buying does not switch an item on.
    EXPECT_FALSE(record(1, 2002)->inUse);
    EXPECT_EQ(saved("OOO_2002"), 2);
    EXPECT_EQ(saved("OAA_2002"), 0);
    c = cell(saleTable(), indexOf(1, 2002));
    ASSERT_NE(inUseSwitch(c, 2002), nullptr);
    EXPECT_EQ(inUseSwitch(c, 2002)->getSelectedIndex(), 0u);
    EXPECT_EQ(button(c, 2002), nullptr);
    // A rebuild from the save agrees.
    gd->initUpgradeVec();
    EXPECT_EQ(record(1, 2002)->state, 2);
}

TEST_F(UpgradeKitchenTest, AThirdDrinkIsRefusedUntilAnotherIsSwitchedOff) {
    // A new game has 2001 bought and on. With 2005 on as well, the limit of two is reached before
    // the first tap.
    for (int id : {2003, 2005}) setKey(("OOO_" + std::to_string(id)).c_str(), 2);
    setKey("OAA_2005", 1);
    UpgradeKitchenLayer* s = open(50);
    ASSERT_NE(s, nullptr);
    tapTab(1);
    // Scrolls to the row and fetches the switch anew for each use, since the cells are refilled in
    // between.
    auto switchOf = [&](int id) { return inUseSwitch(cell(saleTable(), indexOf(1, id)), id); };

    size_t before = effectsPlayed().size();
    tap(switchOf(2003));
    // The tap first plays the ordinary button sound and then the refusal. The toggle flips with a
    // tap, so a refused one must be put back to 0.
    EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"mp3/sound_djyx.mp3", "mp3/sound_djwx.mp3"}));
    EXPECT_EQ(switchOf(2003)->getSelectedIndex(), 0u);
    run(0.1);
    EXPECT_FALSE(record(1, 2003)->inUse);
    EXPECT_EQ(saved("OAA_2003"), 0);

    // Off is applied a frame after the tap.
    tap(switchOf(2005));
    EXPECT_TRUE(record(1, 2005)->inUse);
    // Two frames, which leaves the delayed change time to run.
    run(2.0 / 60);
    EXPECT_FALSE(record(1, 2005)->inUse);
    EXPECT_EQ(saved("OAA_2005"), 0);
    EXPECT_EQ(switchOf(2005)->getSelectedIndex(), 0u);

    before = effectsPlayed().size();
    tap(switchOf(2003));
    run(2.0 / 60);
    EXPECT_EQ(effectsSince(before), std::vector<std::string>{"mp3/sound_djyx.mp3"});
    EXPECT_TRUE(record(1, 2003)->inUse);
    EXPECT_EQ(saved("OAA_2003"), 1);
    EXPECT_EQ(switchOf(2003)->getSelectedIndex(), 1u);
    // The snacks are counted apart: the first snack stays on beside two drinks.
    EXPECT_TRUE(record(1, 2501)->inUse);
    // Every record has one switch in the list, however often the cells were refilled.
    std::vector<int> tags;
    for (auto& t : s->saleList()->switches()) tags.push_back(t->getTag());
    std::sort(tags.begin(), tags.end());
    // In a sorted list equal tags stand side by side, so adjacent_find() reaching the end means
    // that no tag occurs twice.
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
}

TEST_F(UpgradeKitchenTest, SavedToolLevelsOutOfRangeAreRepairedOnTheScreen) {
    setKey("OOO_5001", 0);
    setKey("OOO_5002", 9);
    UpgradeKitchenLayer* s = open(200);
    ASSERT_NE(s, nullptr);
    // Opening brings the levels into the range 1 to 5, here 0 up to 1 and 9 down to 5, and the
    // corrected values are in the save too.
    EXPECT_EQ(saved("OOO_5001"), 1);
    EXPECT_EQ(saved("OOO_5002"), 5);
    EXPECT_EQ(withImage(cell(toolTable(), 0), "cfsj_star_t.png").size(), 1u);
    EXPECT_EQ(withImage(cell(toolTable(), 1), localized("cfsj_max_%d.png")).size(), 1u);
}

TEST_F(UpgradeKitchenTest, TheNextShiftCooksFasterAndSellsTheDrinksSwitchedOn) {
    // Bought but not on, as no OAA_ key is set for it.
    setKey("OOO_2002", 2);
    UpgradeKitchenLayer* s = open(20);
    ASSERT_NE(s, nullptr);
    GameData* gd = GameData::getInstance();
    gd->money = 20000;
    gd->cash = 20;
    tap(button(cell(toolTable(), 0), 5001));
    ASSERT_EQ(record(0, 5001)->level, 2);
    tapTab(1);
    tap(inUseSwitch(cell(saleTable(), indexOf(1, 2001)), 2001));
    // Switching off takes effect a frame later, so time has to pass before the records are
    // checked.
    run(2.0 / 60);
    tap(inUseSwitch(cell(saleTable(), indexOf(1, 2002)), 2002));
    run(2.0 / 60);
    ASSERT_FALSE(record(1, 2001)->inUse);
    ASSERT_TRUE(record(1, 2002)->inUse);

    // A stage that cooks on the first kitchenware.
    int level = 0;
    // Finds the first stage that uses tool 5001. The loop ends at the match without building
    // another stage, so cookMenuVec and needFoodVec still belong to that stage afterwards. `level`
    // stays 0 if none is found.
    for (int l = 2; l <= 20 && !level; ++l) {
        gd->initNeedFood(l, 1);
        gd->initNeedOther(l, 1);
        if (std::count(gd->cookMenuVec.begin(), gd->cookMenuVec.end(), 5001)) level = l;
    }
    ASSERT_NE(level, 0);
    EXPECT_TRUE(std::count(gd->needFoodVec.begin(), gd->needFoodVec.end(), 2002));
    EXPECT_FALSE(std::count(gd->needFoodVec.begin(), gd->needFoodVec.end(), 2001));

    for (int sheet : {11, 12, 13, 14, 15, 17, 19, 20, 21, 36, 39, 40, 44})
        ImageControl::initImageResourse(sheet);
    GameScene::startShift(level, 1);
    run(1.0 / 60);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    auto* shift = scene ? scene->getChildByTag<GameScene>(GameScene::kLayerTag) : nullptr;
    ASSERT_NE(shift, nullptr);
    auto* line = dynamic_cast<CookingLine*>(shift->getChildByTag(CookingLine::kTag));
    ASSERT_NE(line, nullptr);
    int wareLevel = 0;
    for (auto [id, lvl] : line->getWareLevels())
        if (id == 5001) wareLevel = lvl;
    EXPECT_EQ(wareLevel, 2);
    // Level 2 cooks in 3 seconds, the value the tools list shows as 3s.
    EXPECT_EQ(cookingTime(wareLevel), 3.0f);
    std::vector<int> drinks;
    for (auto& d : GameScene::gDrinkVec) drinks.push_back(dynamic_cast<FoodIngredients*>(d.get())->id);
    // 2001 was switched off and 2002 on, so the shift must hold that one drink alone.
    EXPECT_EQ(drinks, std::vector<int>{2002});
}

} // namespace
