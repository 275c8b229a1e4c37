/*
 * Covers the encyclopedia from its layout arithmetic up to the full screen on a map. The fixture
 * registers the encyclopedia and the store, enterWith saves the collected entries and enters a
 * level, and openFromSideMenu then taps the screen open, so the two are called in that order. The
 * tests look at boxes either by asking a list to build them or by finding them in the table for
 * tapping. Tapping a collected box leads to a card laid over the scene, and returnLayer is
 * followed throughout to see which screen holds the map.
 */
#include "../map/MapFixture.h"

#include "collections/CheckedEncyclopedia.h"
#include "collections/EncyclopediaLayer.h"
#include "collections/EncyclopediaRules.h"
#include "collections/EncyclopediaTableView.h"
#include "data/AchievementData.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/StoreLayer.h"
#include "framework/Utils.h"
#include "map/LevelAddButton.h"

#include <algorithm>
#include <set>

namespace {

// Rows are rounded up, so 4 entries need 2 rows, and zero or fewer need none. For a row 496 wide
// with boxes of 160, the centres are 160 / 2 = 80, 496 / 2 = 248 and 496 - 80 = 416.
TEST(EncyclopediaRulesTest, RowsOfThreeAndWhereEachBoxSits) {
    const std::pair<int, int> rows[] = {{21, 7}, {9, 3}, {1, 1}, {3, 1}, {4, 2}, {0, 0}, {-2, 0}};
    for (const auto& [entries, count] : rows)
        EXPECT_EQ(EncyclopediaRules::rowCount(entries), count) << entries;
    EXPECT_FLOAT_EQ(EncyclopediaRules::boxX(0, 496, 160), 80);
    EXPECT_FLOAT_EQ(EncyclopediaRules::boxX(1, 496, 160), 248);
    EXPECT_FLOAT_EQ(EncyclopediaRules::boxX(2, 496, 160), 416);
}

TEST(EncyclopediaRulesTest, BonusesSideBySideOrTheCoinsAloneInTheMiddle) {
    struct Case {
        std::array<int, 6> values;
        std::vector<std::pair<std::string, float>> shown;
    };
    // Both bonuses have to be non-zero to stand side by side. With 0 coins and 5 hearts the coins
    // still appear alone, as "$+0", and the hearts are left out. The x is a fraction of the box's
    // width.
    const Case cases[] = {
        {{3, 65, 7, 28, 999, 3}, {{"$+65", 0.33f}, {"#+7", 0.67f}}},
        {{2, 35, 0, 28, 999, 8}, {{"$+35", 0.5f}}},
        {{1, 0, 5, 28, 999, 1}, {{"$+0", 0.5f}}},
    };
    for (const Case& c : cases) {
        auto texts = EncyclopediaRules::bonusTexts(c.values);
        // An ASSERT, because the loop below uses the same index on both lists.
        ASSERT_EQ(texts.size(), c.shown.size()) << c.values[1];
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.shown[i].first);
            EXPECT_FLOAT_EQ(texts[i].x, c.shown[i].second);
        }
    }
}

// The real map of a player at level 20 with the encyclopedia and the store registered as start-up
// registers them.
class EncyclopediaTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerEncyclopediaScreen();
        // The store is needed by the test that opens it over the encyclopedia through the top bar.
        registerStoreScreen();
        registered.push_back(EncyclopediaLayer::kTag);
        registered.push_back(StoreLayer::kTag);
    }
    // Levels played (no first-shift pointer over the side menu) and these entries collected.
    LevelScene* enterWith(std::initializer_list<int> collected) {
        starsThrough(5);
        // Saved under "APP_" and the id, for example APP_101, before the level is entered, so that
        // the entries count as collected when the boxes are built.
        for (int id : collected) setKey(("APP_" + std::to_string(id)).c_str(), 1);
        return enter(20);
    }
    EncyclopediaLayer* openFromSideMenu() {
        if (!tapSideMenu(LevelAddButton::kEncyclopedia)) return nullptr;
        run(0.6); // slid in and bounced
        return screen();
    }
    static EncyclopediaLayer* screen() {
        LevelScene* m = map();
        return m ? m->getChildByTag<EncyclopediaLayer>(EncyclopediaLayer::kTag) : nullptr;
    }
    // The whole running scene is searched, since the card is a child of the scene and not of the
    // encyclopedia screen. Null means that no card is open.
    static CheckedEncyclopedia* card() {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        auto found = all<CheckedEncyclopedia>(scene);
        return found.empty() ? nullptr : found.front();
    }
    // The box of an entry: its row is made by the list as the table asks for it.
    static tk::Node* boxOf(EncyclopediaTableView* list, int index) {
        // Three boxes to a row: index 4 is row 1, box 1. Null comes back when the table has no
        // cell for the row or the row has fewer boxes.
        tk::TableViewCell* cell = list->table()->cellAtIndex(index / 3);
        if (!cell) return nullptr;
        const auto& boxes = cell->getChildren();
        return size_t(index % 3) < boxes.size() ? boxes[size_t(index % 3)].get() : nullptr;
    }
    static std::vector<std::string> texts(tk::Node* root) {
        std::vector<std::string> out;
        for (auto* l : all<tk::Label>(root)) out.push_back(l->getString());
        return out;
    }
    static int count(tk::Node* root, const std::string& image) {
        int n = 0;
        for (auto* node : all<tk::Node>(root)) n += imageOf(node) == image;
        return n;
    }
    static tk::Label* labelWith(tk::Node* root, const std::string& text) {
        for (auto* l : all<tk::Label>(root))
            if (l->getString() == text) return l;
        return nullptr;
    }
    // -1 marks an id without a record, which cannot be confused with a counter at 0.
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }
    // The pointer leads into the live data and is not const, so a test can change an entry before
    // its box is built.
    static BkModel* record(int id) {
        for (auto& g : GameData::getInstance()->bkVec)
            for (auto& b : g)
                if (b.id == id) return &b;
        return nullptr;
    }
    // Counts over all effects so far. Tests take a number first and compare the difference.
    size_t plays(const std::string& file) const {
        auto e = effectsPlayed();
        return size_t(std::count(e.begin(), e.end(), file));
    }
};

TEST_F(EncyclopediaTest, TheSideMenuOpensItOnTheFirstTabWithAGridOfEachGroup) {
    enterWith({101, 204, 305});
    EncyclopediaLayer* e = openFromSideMenu();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getLocalZOrder(), EncyclopediaLayer::kZ);
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag);
    EXPECT_EQ(e->currentTab(), 0);
    EXPECT_EQ(e->list(0)->getParent(), e->multiplex());
    // The groups hold 21, 9 and 9 entries, which at three to a row makes 7, 3 and 3 rows.
    const ssize_t rows[] = {7, 3, 3};
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        EncyclopediaTableView* list = e->list(tab);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->group(), tab);
        EXPECT_EQ(list->numberOfCellsInTableView(list->table()), rows[tab]);
        // Index 1 is the lit face of a tab toggle, so exactly one tab is lit at a time.
        EXPECT_EQ(e->tabButton(tab)->getSelectedIndex(), tab == 0 ? 1u : 0u);
    }

    // Sized from the mask: rows (w - 4) x (h - 4) / 3, three rows in view centred at (320, 572).
    auto mask = tk::Sprite::create("baike_view_mask.png");
    ASSERT_NE(mask, nullptr);
    const tk::Size m = mask->getContentSize();
    EncyclopediaTableView* group1 = e->list(1);
    EXPECT_FLOAT_EQ(group1->rowSize().width, m.width - 4);
    EXPECT_FLOAT_EQ(group1->rowSize().height, (m.height - 4) / 3);
    const tk::Size view = group1->table()->getViewSize();
    EXPECT_FLOAT_EQ(view.height, m.height - 4);
    const tk::Vec2 centre = Utils::setAbsolutePos(320, 572);
    // The table's position is its lower left corner, so half the view is added to compare centres.
    EXPECT_NEAR(group1->table()->getPositionX() + view.width / 2, centre.x, 0.01);
    EXPECT_NEAR(group1->table()->getPositionY() + view.height / 2, centre.y, 0.01);

    // Group 1: nine entries, three full rows; boxes flush left, centred and flush right.
    for (ssize_t row = 0; row < 3; ++row) {
        // The row is requested straight from the list, so it need not be scrolled into view.
        auto cell = group1->tableCellAtIndex(group1->table(), row);
        ASSERT_EQ(cell->getChildrenCount(), 3u) << row;
        const auto& boxes = cell->getChildren();
        const float w = boxes[0]->getContentSize().width;
        EXPECT_FLOAT_EQ(boxes[0]->getPositionX(), w / 2);
        EXPECT_FLOAT_EQ(boxes[1]->getPositionX(), group1->rowSize().width / 2);
        EXPECT_FLOAT_EQ(boxes[2]->getPositionX(), group1->rowSize().width - w / 2);
        for (const auto& b : boxes) EXPECT_FLOAT_EQ(b->getPositionY(), group1->rowSize().height / 2);
    }
    // Nine entries have indexes 0 to 8, so 9 is the first one past the end and gives no box.
    EXPECT_EQ(group1->countCell(9), nullptr);
    EXPECT_EQ(e->list(0)->tableCellAtIndex(e->list(0)->table(), 6)->getChildrenCount(), 3u); // 19-21
}

TEST_F(EncyclopediaTest, CollectedEntriesShowPictureNameStarsAndBonusesTheOthersAClosedBox) {
    enterWith({101, 204});
    // An entry without a heart bonus (the table has none): its coins stand alone in the middle.
    record(204)->values[2] = 0;
    EncyclopediaLayer* e = openFromSideMenu();
    ASSERT_NE(e, nullptr);

    auto first = e->list(0)->countCell(0); // 101: 3 stars, 65 coins, 7 hearts
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(imageOf(first.get()), "bk_box_yk.png");
    const tk::Size s = first->getContentSize();
    EXPECT_EQ(count(first.get(), "bk_star_s.png"), 3);
    // The picture, and over it an unseen, smaller button of the same picture.
    tk::Node* picture = nullptr;
    // Only direct children are looked at. The button shows the same picture, so the scales of 0.55
    // and 0.4 checked below are what tell the two apart.
    for (const auto& c : first->getChildren())
        if (imageOf(c.get()) == "baike_101.png") picture = c.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.55f);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 0.55f * s.height);
    tk::MenuItem* button = itemWithTag(first.get(), 101);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(imageOf(button), "baike_101.png");
    EXPECT_FLOAT_EQ(button->getScale(), 0.4f);
    // Fully transparent, yet it still takes taps: the card test opens its card through this very
    // button.
    EXPECT_EQ(button->getDisplayedOpacity(), 0);
    tk::Label* coins = labelWith(first.get(), "$+65");
    tk::Label* hearts = labelWith(first.get(), "#+7");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(hearts, nullptr);
    // The fractions 0.33 and 0.67 of bonusTexts, turned into positions by the width of the box.
    EXPECT_FLOAT_EQ(coins->getPositionX(), 0.33f * s.width);
    EXPECT_FLOAT_EQ(hearts->getPositionX(), 0.67f * s.width);
    EXPECT_FLOAT_EQ(coins->getPositionY(), 0.05f * s.height);
    tk::Label* name = labelWith(first.get(), record(101)->name);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(record(101)->name.empty());
    EXPECT_FLOAT_EQ(name->getPositionY(), 0.91f * s.height);

    auto plain = e->list(1)->countCell(3); // 204
    ASSERT_NE(plain, nullptr);
    tk::Label* alone = labelWith(plain.get(), "$+35");
    ASSERT_NE(alone, nullptr);
    EXPECT_FLOAT_EQ(alone->getPositionX(), 0.5f * plain->getContentSize().width);
    for (const auto& t : texts(plain.get())) EXPECT_NE(t.rfind("#+", 0), 0u) << t;
    EXPECT_EQ(count(plain.get(), "bk_star_s.png"), 2);

    // An entry that is not in the game still gets a closed box, unlike an index past the end of
    // its group, which gives none.
    for (auto [tab, index] :
         {std::pair{0, 1}, {0, 5}, {1, 0}, {2, 8}}) { // 102, 106 (not in the game), 201, 309
        auto closed = e->list(tab)->countCell(index);
        ASSERT_NE(closed, nullptr);
        EXPECT_EQ(imageOf(closed.get()), "bk_box_wk.png");
        // Without children there is no button either, so a closed box cannot open a card or give
        // away its entry.
        EXPECT_EQ(closed->getChildrenCount(), 0u);
    }
}

TEST_F(EncyclopediaTest, ACollectedEntryOpensItsCardAboveTheScreenAndClosingItLeavesTheScreen) {
    enterWith({101, 103});
    EncyclopediaLayer* e = openFromSideMenu();
    ASSERT_NE(e, nullptr);
    // Achievement 16 counts collected entries, and here it matches the two seeded by enterWith. It
    // is kept to show that opening a card does not raise it.
    const int collected = progress(16);
    EXPECT_EQ(collected, 2);
    // Taken after the side menu was used, so only clicks made on the screen itself are compared.
    const size_t clicks = plays("mp3/sound_djyx.mp3");

    tk::Node* closed = boxOf(e->list(0), 1); // 102: a closed box, nothing to tap
    ASSERT_NE(closed, nullptr);
    tap(closed);
    run(0.5);
    EXPECT_EQ(card(), nullptr);

    tk::Node* box = boxOf(e->list(0), 2); // 103
    ASSERT_NE(box, nullptr);
    tap(itemWithTag(box, 103));
    CheckedEncyclopedia* c = card();
    ASSERT_NE(c, nullptr);
    // The card hangs on the scene above the screen, so closing it need not touch the screen below.
    EXPECT_EQ(c->getParent(), tk::Director::getInstance()->getRunningScene());
    EXPECT_EQ(c->getLocalZOrder(), EncyclopediaTableView::kCardZ);
    EXPECT_EQ(c->model().id, 103);
    EXPECT_EQ(plays("mp3/sound_djyx.mp3"), clicks + 1);
    run(0.6);
    // Shown again: nothing is written or counted twice.
    EXPECT_EQ(progress(16), collected);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "APP_103"), 1);
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag);

    tap(itemWithTag(c->content(), CheckedEncyclopedia::kCloseTag));
    run(0.6);
    EXPECT_EQ(card(), nullptr);
    // The same object as before, so the screen stayed open under the card and was not built anew.
    EXPECT_EQ(screen(), e);
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag);
}

TEST_F(EncyclopediaTest, TabsSwitchTheGridWithTheirParticleAndCloseGivesTheMapBack) {
    enterWith({});
    EncyclopediaLayer* e = openFromSideMenu();
    ASSERT_NE(e, nullptr);
    const size_t clicks = plays("mp3/sound_djyx.mp3");
    // The screen opens on tab 0, so starting with 2 and ending on 0 makes all three taps a real
    // change. That is why three clicks are expected below.
    for (int tab : {2, 1, 0}) {
        SCOPED_TRACE(tab);
        tap(e->tabButton(tab));
        EXPECT_EQ(e->currentTab(), tab);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(e->tabButton(t)->getSelectedIndex(), t == tab ? 1u : 0u);
        EXPECT_EQ(e->list(tab)->getParent(), e->multiplex());
        // The particle belongs at the tapped tab, whose centre is at x 125, 320 or 515.
        const tk::Vec2 at = Utils::setAbsolutePos(tab == 0 ? 125 : tab == 1 ? 320 : 515, 1035);
        bool sparkled = false;
        // Other particle systems may be on the screen, so one at the right place is enough. The
        // small tolerance allows for float rounding.
        for (auto* p : all<tk::ParticleSystem>(e))
            sparkled |=
                std::abs(p->getPositionX() - at.x) < 0.01f && std::abs(p->getPositionY() - at.y) < 0.01f;
        EXPECT_TRUE(sparkled);
    }
    EXPECT_EQ(plays("mp3/sound_djyx.mp3"), clicks + 3);
    // A toggle would normally flip off when tapped again, so the lit tab has to be kept lit on
    // purpose.
    tap(e->tabButton(0)); // the lit tab again: stays, no sound
    EXPECT_EQ(e->tabButton(0)->getSelectedIndex(), 1u);
    EXPECT_EQ(plays("mp3/sound_djyx.mp3"), clicks + 3);

    tap(e->closeMenu()->getChildren().front().get());
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag); // until it is gone
    run(0.6);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);
}

TEST_F(EncyclopediaTest, TheStoreOpenedOverItGivesItBack) {
    enterWith({101});
    ASSERT_NE(openFromSideMenu(), nullptr);
    tap(itemWithTag(TopInformation::getInstance(), 1)); // the cash pill
    run(0.6);
    LevelScene* m = map();
    ASSERT_NE(m->getChildByTag(StoreLayer::kTag), nullptr);
    EXPECT_EQ(screen(), nullptr); // the bar took it away
    // While the store is open, returnLayer still names the encyclopedia, and that is the screen
    // expected back once the store closes.
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag);

    tap(itemWithTag(m->getChildByTag(StoreLayer::kTag), StoreLayer::kClose));
    run(0.6);
    EXPECT_EQ(m->getChildByTag(StoreLayer::kTag), nullptr);
    // Looked up afresh, because the earlier screen was taken off the map and its pointer must not
    // be used again.
    EncyclopediaLayer* back = screen();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLocalZOrder(), EncyclopediaLayer::kZ);
    EXPECT_EQ(GameData::getInstance()->returnLayer, EncyclopediaLayer::kTag);
    // The rebuilt screen still shows entry 101 as collected.
    EXPECT_EQ(imageOf(back->list(0)->countCell(0).get()), "bk_box_yk.png");
}

TEST_F(EncyclopediaTest, EveryEntryTellsItsOwnStoryInEachLanguage) {
    ASSERT_NE(enterWith({}), nullptr);
    const ReadJson* text = ReadJson::getInstance();
    for (int language : {0, 1, 21, 9}) {
        SCOPED_TRACE(language);
        // A new set for each language, so a story may match one in another language but not a
        // second one in its own.
        std::set<std::string> seen;
        size_t entries = 0;
        for (const auto& group : GameData::getInstance()->bkVec)
            for (const BkModel& bk : group) {
                // The key is made from the entry's id, as in bkfy_content_101.
                const std::string story =
                    text->getStringByKey("bkfy_content_" + std::to_string(bk.id), language);
                EXPECT_FALSE(story.empty()) << bk.id;
                seen.insert(story);
                ++entries;
            }
        // The groups hold 21 + 9 + 9 entries. Without this check, empty groups would let the test
        // pass with no story read.
        EXPECT_EQ(entries, 39u);
        // A set drops duplicates, so the sizes agree only when no two entries share a text.
        EXPECT_EQ(seen.size(), entries);
    }
}

} // namespace
