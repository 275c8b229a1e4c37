/*
 * Checks the capsule machine from its plain rules up to its screens. The first tests call the
 * CapsuleRules functions on small pools built by hand. The fixture tests then store coins and
 * owned counts, enter a real map at level 16 and tap through the machine, the reveal and the
 * collection book. A draw takes the coins and picks the capsule at the tap, runs the machine for
 * about three seconds, and records a new capsule when the reveal appears. Saved keys, the records
 * in GameData, achievement progress and played sounds are compared along the way.
 */
#include "../map/MapFixture.h"

#include "collections/CapsuleRules.h"
#include "collections/GashapoCollectLayer.h"
#include "collections/GashapoLayer.h"
#include "collections/ShowGashapo.h"
#include "collections/TableViewGashapo.h"
#include "data/AchievementData.h"
#include "data/ContentTables.h"
#include "data/StarTables.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/Utils.h"
#include "map/LevelAddButton.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace CapsuleRules;

// Only the id is set and the other fields keep their defaults. Order is kept, so tests can compare
// addresses by index.
std::vector<NdModel> poolOf(std::initializer_list<int> ids) {
    std::vector<NdModel> pool;
    for (int id : ids) {
        NdModel m;
        m.id = id;
        pool.push_back(m);
    }
    return pool;
}

// The thousands digit is the group and the rest is the number within it: 2011 becomes 2 * 100 + 11
// = 211. The text is padded to three digits, so 7 reads 007.
TEST(CapsuleRulesTest, CatalogueNumbersJoinTheGroupAndTheNumber) {
    const std::pair<int, const char*> cases[] = {
        {2011, "211"}, {3008, "308"}, {1005, "105"}, {1028, "128"}, {2001, "201"}, {7, "007"}, {0, "000"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(catalogueText(id), text) << id;
    EXPECT_EQ(catalogueNumber(2011), 211);
}

TEST(CapsuleRulesTest, DrawCostsAndTheCoinsTheyNeed) {
    EXPECT_EQ(drawCost(kSmallDraw), 500);
    EXPECT_EQ(drawCost(kLargeDraw), 1500);
    // An unknown kind of draw costs 0, and canDraw refuses a cost of 0 whatever the balance, so
    // such a draw can't happen for free.
    EXPECT_EQ(drawCost(0), 0);
    EXPECT_EQ(drawCost(3), 0);
    struct Case {
        uint32_t money;
        int cost;
        bool ok;
    };
    // The limit is inclusive: exactly 500 coins pay for a 500 draw, and 499 do not.
    const Case cases[] = {{499, 500, false},  {500, 500, true},   {1499, 1500, false},
                          {1500, 1500, true}, {100000, 0, false}, {0, 500, false}};
    for (const Case& c : cases) EXPECT_EQ(canDraw(c.money, c.cost), c.ok) << c.money << " " << c.cost;
}

TEST(CapsuleRulesTest, EveryEntryHasItsShareOfTheUnitRangeAndNothingFallsOutside) {
    const auto pool = poolOf({1, 2, 3, 4, 5});
    for (size_t i = 0; i < pool.size(); ++i) {
        // Each of five entries owns a fifth of the range. For i = 2 the two values are 0.4 and
        // 0.5998, and both must give the third entry. Addresses are compared, because pick returns
        // a pointer into the pool it was given.
        EXPECT_EQ(pick(pool, double(i) / 5), &pool[i]) << i;
        EXPECT_EQ(pick(pool, (double(i) + 0.999) / 5), &pool[i]) << i;
    }
    EXPECT_EQ(pick(pool, 1.0), &pool.back()); // a generator that rounds up stays inside
    EXPECT_EQ(pick(pool, -0.5), &pool.front());
    EXPECT_EQ(pick({}, 0.5), nullptr);

    tk::Random random;
    // A fixed seed makes the 200 draws the same on every run, so the check that all five ids turn
    // up can't fail by chance.
    random.seed(7);
    EXPECT_EQ(draw({}, random), nullptr);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(draw(pool, random)->id);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(CapsuleRulesTest, RowsOfTwoAndTheOwnedCount) {
    // An odd capsule takes a row of its own, so 11 capsules need 6 rows.
    const std::pair<int, int> rows[] = {{20, 10}, {11, 6}, {8, 4}, {1, 1}, {0, 0}};
    for (const auto& [capsules, count] : rows) EXPECT_EQ(rowCount(capsules), count) << capsules;

    std::vector<std::vector<NdModel>> groups = {poolOf({1001, 1002}), poolOf({2001})};
    groups[0][1].owned = 3;
    // Three copies of 1002 count as one, since ownedCount counts different capsules and not
    // copies.
    EXPECT_EQ(ownedCount(groups), 1);
    EXPECT_TRUE(markOwned(groups, 2001));
    EXPECT_EQ(groups[1][0].owned, 1);
    EXPECT_FALSE(markOwned(groups, 2001)); // a duplicate changes nothing
    EXPECT_FALSE(markOwned(groups, 1002));
    EXPECT_EQ(groups[0][1].owned, 3);
    // An id that is in no group is refused in the same way as a duplicate, with false.
    EXPECT_FALSE(markOwned(groups, 9999));
    EXPECT_EQ(ownedCount(groups), 2);
}

// The real map of a player at level 16 (the machine's button shows above level 15, the book's in the
// side menu above 14) with the capsule screens registered as start-up registers them.
class GashapoTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerCapsuleScreens();
        registered.push_back(GashapoLayer::kTag);
        registered.push_back(GashapoCollectLayer::kTag);
    }
    LevelScene* enterWith(uint32_t money, std::initializer_list<std::pair<int, int>> owned = {}) {
        // Coins and owned counts must be stored before enter, because the game data the screens
        // show is read from these keys.
        setKey("DDD", int(money));
        for (const auto& [id, count] : owned) setKey(("AQQ_" + std::to_string(id)).c_str(), count);
        return enter(16);
    }
    static tk::MenuItem* item(GashapoLayer* m, int tag) {
        // The button is a menu that wraps the item to be tapped. The result is null if the menu is
        // missing or empty, or if its first child is not a menu item.
        tk::Menu* menu = m->button(tag);
        return menu && !menu->getChildren().empty()
                   ? dynamic_cast<tk::MenuItem*>(menu->getChildren()[0].get())
                   : nullptr;
    }
    GashapoLayer* openMachine() {
        LevelScene* m = map();
        if (!m) return nullptr;
        for (auto* it : all<tk::MenuItem>(m))
            if (imageOf(it) == "level_ndj.png") tap(it);
        // Looks the machine up after the tap instead of assuming it opened, so a missing button
        // shows as null in the calling test.
        return machine();
    }
    static GashapoLayer* machine() {
        LevelScene* m = map();
        // Searches the map afresh on each call. After a close this gives null, while a pointer
        // kept from before must no longer be used.
        return m ? m->getChildByTag<GashapoLayer>(GashapoLayer::kTag) : nullptr;
    }
    static ShowGashapo* reveal(GashapoLayer* m) {
        auto found = all<ShowGashapo>(m);
        return found.empty() ? nullptr : found.front();
    }
    GashapoCollectLayer* openBook() {
        if (!tapSideMenu(LevelAddButton::kCapsules)) return nullptr;
        // Gives the book time to slide in before it is used.
        run(0.5);
        return map()->getChildByTag<GashapoCollectLayer>(GashapoCollectLayer::kTag);
    }
    static int saved(const std::string& key) { return ConfigXml::getProp("ABCD", key.c_str()); }
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        // -1 tells a missing record from one whose progress is still 0.
        return -1;
    }
    void markSounds() { soundMark = effectsPlayed().size(); }
    int played(const std::string& file) const {
        auto e = effectsPlayed();
        // Counts only what was played since markSounds. The min keeps the start inside the list:
        // with a mark of 5 and only 3 effects it starts at 3 and counts nothing, where 5 would lie
        // past the end.
        return int(std::count(e.begin() + std::ptrdiff_t(std::min(soundMark, e.size())), e.end(), file));
    }
    bool looping(const std::string& file) const {
        for (const auto& [id, e] : audio->effects())
            if (e.file == file && e.loop) return true;
        return false;
    }
    static const NdModel* record(int id) {
        // The pointer leads into the live ndGroupVec, so reading owned through it gives the
        // current count.
        for (const auto& g : GameData::getInstance()->ndGroupVec)
            for (const NdModel& m : g)
                if (m.id == id) return &m;
        return nullptr;
    }
    static std::vector<std::pair<int, int>> everyCapsule(int count) {
        std::vector<std::pair<int, int>> out;
        for (const auto& row : ContentTables::get().capsules) out.push_back({row.id, count});
        return out;
    }
    LevelScene* enterOwningAll(uint32_t money, int count) {
        // Writes the keys itself, because enterWith takes an initializer list and the full
        // catalogue is only known at run time.
        setKey("DDD", int(money));
        for (const auto& [id, c] : everyCapsule(count)) setKey(("AQQ_" + std::to_string(id)).c_str(), c);
        return enter(16);
    }
    size_t soundMark = 0;
};

// A weight is the number of times a capsule is repeated in the pool, so an even pick over the
// entries gives the right odds. Capsule 1005 has 20 of 218 entries, about 9 percent, and 1014 has
// 2, just under 1 percent.
TEST_F(GashapoTest, ThePoolsHoldEachCapsuleByItsWeight) {
    enterWith(0);
    const GameData* gd = GameData::getInstance();
    ASSERT_EQ(gd->ndPoolA.size(), 218u);
    ASSERT_EQ(gd->ndPoolB.size(), 190u);
    std::map<int, int> a, b;
    for (const NdModel& m : gd->ndPoolA) {
        // Pools 1 and 2 feed the small draw, pools 3 and 4 the large one. The drawing tests below
        // rely on the same split.
        EXPECT_TRUE(m.pool == 1 || m.pool == 2) << m.id;
        ++a[m.id];
    }
    for (const NdModel& m : gd->ndPoolB) {
        EXPECT_TRUE(m.pool == 3 || m.pool == 4) << m.id;
        ++b[m.id];
    }
    EXPECT_EQ(a[1005], 20);
    EXPECT_EQ(a[1014], 2); // pool 2, grade 5
    EXPECT_EQ(a[1001], 4);
    EXPECT_EQ(b[1013], 2);
    EXPECT_EQ(b[1002], 10); // pool 3, grade 5
    EXPECT_EQ(b[1012], 20);
}

TEST_F(GashapoTest, TheMapButtonOpensTheMachineWithTheBalanceAndItsButtons) {
    enterWith(1234);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, GashapoLayer::kTag);
    EXPECT_EQ(m->balance()->getString(), "1234");
    ASSERT_NE(m->machine(), nullptr);
    EXPECT_EQ(m->machine()->getTag(), GashapoLayer::kMachineTag);
    for (int tag = 0; tag < 4; ++tag) ASSERT_NE(item(m, tag), nullptr) << tag;

    // The machine swallows what would reach the map under it.
    markSounds();
    tapAt(Utils::setAbsolutePos(320, 700));
    EXPECT_EQ(machine(), m);
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 0);

    tap(item(m, GashapoLayer::kClose));
    EXPECT_EQ(machine(), nullptr); // at once, no slide
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
}

// The balance in the machine's coin box, short and long: a long one shrinks to end before the add button.
class GashapoBalanceTest : public GashapoTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(GashapoBalanceTest, ALargeBalanceShrinksToEndBeforeTheAddButton) {
    const uint32_t money = GetParam();
    enterWith(money);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    tk::Node* add = nullptr;
    for (auto& c : m->getChildren())
        if (imageOf(c.get()) == "nd_add.png") add = c.get();
    ASSERT_NE(add, nullptr);
    // Bounding boxes are in the parent's coordinates, so this comparison needs the label and the
    // add button to share a parent.
    EXPECT_LT(m->balance()->getBoundingBox().getMaxX(), add->getBoundingBox().getMinX());
    // Checks both directions at once: 999999 must keep its full size, and 1124456 must not.
    EXPECT_EQ(m->balance()->getScale() == 1.0f, money < 1000000) << "only a long amount shrinks";
}

INSTANTIATE_TEST_SUITE_P(Balances, GashapoBalanceTest, ::testing::Values(7u, 999999u, 1124456u, 99999999u));

TEST_F(GashapoTest, TooFewCoinsRefuseTheDrawWithTheClickAlone) {
    enterWith(1499);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    markSounds();
    tap(item(m, GashapoLayer::kLarge));
    // Longer than the three seconds a draw takes, so a draw started by mistake would have shown
    // its reveal by now.
    run(4);
    EXPECT_FALSE(m->drawing());
    EXPECT_EQ(reveal(m), nullptr);
    EXPECT_EQ(GameData::getInstance()->money, 1499u);
    EXPECT_EQ(m->balance()->getString(), "1499");
    EXPECT_EQ(played("mp3/sound_djwx.mp3"), 1);
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 0);
    EXPECT_EQ(played("mp3/sound_ndgd.mp3"), 0);
    EXPECT_EQ(map()->getChildByTag(LevelScene::kHintTag), nullptr); // no shortage hint here

    // The small draw still fits twice; 499 coins are one short of a third.
    tap(item(m, GashapoLayer::kSmall));
    // The coins go at the tap: 1499 - 500 = 999, and after the second draw 499.
    EXPECT_EQ(GameData::getInstance()->money, 999u);
    run(3.1);
    // Closes the reveal, which must be gone before the machine's buttons can be tapped again.
    tapAt(Utils::setAbsolutePos(320, 700));
    tap(item(m, GashapoLayer::kSmall));
    run(3.1);
    tapAt(Utils::setAbsolutePos(320, 700));
    EXPECT_EQ(GameData::getInstance()->money, 499u);
    markSounds();
    tap(item(m, GashapoLayer::kSmall));
    EXPECT_FALSE(m->drawing());
    EXPECT_EQ(GameData::getInstance()->money, 499u);
    EXPECT_EQ(played("mp3/sound_djwx.mp3"), 1);
}

TEST_F(GashapoTest, ASmallDrawOfTheLastCoinsRunsTheMachineThenRevealsANewCapsule) {
    enterWith(500);
    // Taken before the draw, so the check below measures only the 500 coins spent here.
    const int spentBefore = progress(5);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    markSounds();
    tap(item(m, GashapoLayer::kSmall));
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(gd->money, 0u);
    EXPECT_EQ(m->balance()->getString(), "0");
    EXPECT_EQ(progress(5), spentBefore + 500);
    EXPECT_TRUE(m->drawing());
    EXPECT_TRUE(m->machine()->getAnimation()->isPlaying());
    for (int tag = 0; tag < 4; ++tag) EXPECT_FALSE(m->button(tag)->isEnabled()) << tag;
    EXPECT_TRUE(looping("mp3/sound_ndgd.mp3"));
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
    // The capsule is already chosen while the machine still runs. The id is kept to prove that the
    // reveal shows this one and does not draw again.
    const int id = m->drawn().id;
    EXPECT_TRUE(m->drawn().pool == 1 || m->drawn().pool == 2) << id;
    // The coins reach the file with the next full save, not now.
    EXPECT_EQ(saved("DDD"), 500);

    // The reveal must come between 2.9 and 3.1 seconds after the tap.
    run(2.9);
    EXPECT_EQ(reveal(m), nullptr);
    run(0.2);
    ShowGashapo* r = reveal(m);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(m->drawing());
    EXPECT_FALSE(looping("mp3/sound_ndgd.mp3"));
    for (int tag = 0; tag < 4; ++tag) EXPECT_TRUE(m->button(tag)->isEnabled()) << tag;
    EXPECT_EQ(r->capsule().id, id);
    EXPECT_TRUE(r->isNew());
    // Unlike the coins, the new capsule is in the file as soon as the reveal is up.
    EXPECT_EQ(saved("AQQ_" + std::to_string(id)), 1);
    ASSERT_NE(record(id), nullptr);
    EXPECT_EQ(record(id)->owned, 1);
    EXPECT_EQ(progress(17), 1);
    EXPECT_EQ(all<tk::Armature>(r).size(), 1u); // "new!"
    EXPECT_EQ(played("mp3/sound_tgxx.mp3"), 1);

    // The halo turns a step a frame; a tap anywhere goes back to the machine.
    const float turned = r->halo()->getRotation();
    frame();
    EXPECT_FLOAT_EQ(r->halo()->getRotation(), turned + ShowGashapo::kHaloStep);
    tapAt(Utils::setAbsolutePos(100, 1300));
    // No time has passed since the tap, so the reveal must go at once, without a slide.
    EXPECT_EQ(reveal(m), nullptr);
    EXPECT_EQ(machine(), m);
}

TEST_F(GashapoTest, ADuplicateShowsTheRevealAndChangesNothing) {
    // With every capsule owned, whichever one is drawn is a duplicate, and the test needs no fixed
    // seed. Two copies of each also show that a duplicate does not reset the count to 1.
    enterOwningAll(500, 2);
    // Two copies of each would make 78, so the achievement counts different capsules.
    EXPECT_EQ(progress(17), 39);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    tap(item(m, GashapoLayer::kSmall));
    run(3.1);
    ShowGashapo* r = reveal(m);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isNew());
    EXPECT_TRUE(all<tk::Armature>(r).empty());
    EXPECT_EQ(saved("AQQ_" + std::to_string(r->capsule().id)), 2);
    EXPECT_EQ(record(r->capsule().id)->owned, 2);
    EXPECT_EQ(progress(17), 39);
}

TEST_F(GashapoTest, LargeDrawsComeFromTheRarePoolAndTapsDuringADrawAreIgnored) {
    // Exactly three large draws: 4500 falls to 3000, 1500 and 0.
    enterWith(4500);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    // A set, because two of the three draws may give the same capsule, which counts once for the
    // achievement and stays stored as 1.
    std::set<int> owned;
    for (int i = 0; i < 3; ++i) {
        tap(item(m, GashapoLayer::kLarge));
        EXPECT_TRUE(m->drawn().pool == 3 || m->drawn().pool == 4) << m->drawn().id;
        const uint32_t left = 4500 - 1500 * uint32_t(i + 1);
        EXPECT_EQ(GameData::getInstance()->money, left);
        tap(item(m, GashapoLayer::kLarge)); // disabled while the machine runs
        tap(item(m, GashapoLayer::kClose));
        EXPECT_EQ(GameData::getInstance()->money, left);
        EXPECT_EQ(machine(), m);
        owned.insert(m->drawn().id);
        run(3.1);
        ASSERT_NE(reveal(m), nullptr);
        // Sends the reveal away so that the next round's tap reaches the machine.
        tapAt(Utils::setAbsolutePos(320, 700));
    }
    EXPECT_EQ(progress(17), int(owned.size()));
    for (int id : owned) EXPECT_EQ(saved("AQQ_" + std::to_string(id)), 1) << id;
}

TEST_F(GashapoTest, TheCoinBoxOpensTheStoreOnItsCoinPageInsteadOfTheMachine) {
    stand_in(TopInformation::kStoreTag);
    enterWith(100);
    GashapoLayer* m = openMachine();
    ASSERT_NE(m, nullptr);
    markSounds();
    tap(item(m, GashapoLayer::kCoinBox));
    EXPECT_EQ(machine(), nullptr);
    EXPECT_EQ(made[TopInformation::kStoreTag], (std::vector<int>{TopInformation::kCoinPage}));
    EXPECT_NE(map()->getChildByTag(TopInformation::kStoreTag), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, GashapoLayer::kTag); // the store reopens the machine
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
}

TEST_F(GashapoTest, TheBookShowsOwnedCapsulesInTwosOnThreeTabs) {
    enterWith(0, {{2011, 1}, {3008, 1}, {1001, 1}});
    GashapoCollectLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, GashapoCollectLayer::kTag);
    EXPECT_EQ(book->currentTab(), 0);
    const int rows[] = {10, 6, 4};
    for (int tab = 0; tab < 3; ++tab) {
        TableViewGashapo* list = book->list(tab);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->numberOfCellsInTableView(list->table()), rows[tab]) << tab;
        // Index 1 is the lit state of a tab button, and only the first tab is lit when the book
        // opens.
        EXPECT_EQ(book->tabButton(tab)->getSelectedIndex(), tab == 0 ? 1 : 0);
    }

    // Group 1 ends on a row of one: capsule 10 of 11 and nothing beside it.
    TableViewGashapo* group1 = book->list(1);
    // Indices start at 0, so 10 is the eleventh and last capsule and 11 gives null. Row 5 would
    // hold 10 and 11, which is why it has a single child.
    EXPECT_NE(group1->oneCell(10), nullptr);
    EXPECT_EQ(group1->oneCell(11), nullptr);
    auto last = group1->tableCellAtIndex(group1->table(), 5);
    EXPECT_EQ(last->getChildrenCount(), 1u);

    // An owned capsule: number, picture, badge, its grade in stars and its name; others the box only.
    auto owned = group1->oneCell(6); // 2011: pool 2, grade 3
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(imageOf(owned.get()), "ndtj_box_1.png");
    std::vector<std::string> labels;
    for (auto* l : all<tk::Label>(owned.get())) labels.push_back(l->getString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "211"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), record(2011)->name), labels.end());
    int stars = 0, badges = 0, pictures = 0;
    for (auto* n : all<tk::Node>(owned.get())) {
        // Each comparison adds 1 or 0, so the sums count the nodes with that picture. The three
        // stars match the capsule's grade of 3.
        stars += imageOf(n) == "ndtj_xx.png";
        badges += imageOf(n) == "ndtj_lv_2.png";
        pictures += imageOf(n) == "nd_ui_2011.png";
    }
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(badges, 1);
    EXPECT_EQ(pictures, 1);
    auto locked = group1->oneCell(0);
    EXPECT_EQ(imageOf(locked.get()), "ndtj_box_0.png");
    EXPECT_EQ(locked->getChildrenCount(), 0u);
    auto rare = book->list(2)->oneCell(7);
    // Adds to the texts gathered for 2011. The 308 looked for next can still only come from this
    // cell, as the earlier number was 211.
    for (auto* l : all<tk::Label>(rare.get())) labels.push_back(l->getString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "308"), labels.end());
}

TEST_F(GashapoTest, TabsSwitchTheListAndCloseSlidesOut) {
    enterWith(0);
    GashapoCollectLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    markSounds();
    tap(book->tabButton(2));
    EXPECT_EQ(book->currentTab(), 2);
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(book->tabButton(tab)->getSelectedIndex(), tab == 2 ? 1 : 0);
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);
    // Only the list of the current tab hangs in the multiplex. The others have no parent but are
    // still kept by the book, so list(0) can be asked for its parent.
    EXPECT_EQ(book->list(2)->getParent(), book->multiplex());
    EXPECT_EQ(book->list(0)->getParent(), nullptr);
    tap(book->tabButton(2)); // the lit tab again: stays, no sound
    EXPECT_EQ(book->tabButton(2)->getSelectedIndex(), 1);
    EXPECT_EQ(played("mp3/sound_djyx.mp3"), 1);

    tap(book->closeMenu()->getChildren().front().get());
    // The book slides out and needs this wait, where the machine is gone straight after the tap.
    run(0.5);
    EXPECT_EQ(map()->getChildByTag(GashapoCollectLayer::kTag), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

} // namespace
