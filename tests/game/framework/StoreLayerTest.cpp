#include "../map/MapFixture.h"

#include "data/AchievementData.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/HintLayer.h"
#include "framework/ScreenRegistry.h"
#include "framework/StoreLayer.h"
#include "framework/StorePage.h"
#include "framework/StoreRules.h"

#include <algorithm>

namespace {

TEST(StoreRulesTest, ItemsOfBothPagesWithTheirPricesAndRibbons) {
    struct Row {
        int tag, cash, amount;
        const char* bonus;
    };
    // Three of the coin items give 100 coins per cash; the two with a bonus image give more, such
    // as 250000 for 2000.
    const std::vector<Row> coins{{202, 60, 6000, nullptr},
                                 {203, 300, 30000, nullptr},
                                 {204, 600, 60000, nullptr},
                                 {205, 1000, 113700, "cz_percent_12.png"},
                                 {206, 2000, 250000, "cz_percent_20.png"}};
    const std::vector<Row> power{
        {302, 10, 3, nullptr}, {303, 20, 6, nullptr}, {304, 25, 15, "cz_percent_50.png"}};
    for (const auto& [page, rows] : {std::pair{kStoreCoinPage, coins}, std::pair{kStorePowerPage, power}}) {
        auto items = storeItems(page);
        ASSERT_EQ(items.size(), rows.size()) << page;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].tag);
            EXPECT_EQ(items[i].tag, rows[i].tag);
            EXPECT_EQ(items[i].cash, rows[i].cash);
            EXPECT_EQ(items[i].amount, rows[i].amount);
            EXPECT_STREQ(items[i].bonus ? items[i].bonus : "", rows[i].bonus ? rows[i].bonus : "");
            // Compares addresses, not contents: a lookup by tag has to return the very entry that
            // the page lists.
            EXPECT_EQ(storeItem(rows[i].tag), &items[i]);
        }
    }
    EXPECT_TRUE(storeItems(0).empty());
    EXPECT_TRUE(storeItems(3).empty());
    EXPECT_EQ(storeItem(201), nullptr);
    EXPECT_EQ(storeItem(0), nullptr);

    // The hint for missing cash asks for page 0; only 2 is the power page.
    const std::pair<int, int> pages[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}};
    for (const auto& [asked, shown] : pages) EXPECT_EQ(storePage(asked), shown) << asked;
}

// The whole text has to be a number. "6 0" and "60.5" are not read as 6 or 60, and 99999999999,
// too large for a 32-bit int, is refused instead of wrapping to some other price.
TEST(StoreRulesTest, APriceIsReadOnlyFromWholePositiveText) {
    const std::pair<const char*, int> cases[] = {
        {"60", 60},
        {"2000", 2000},
        {"", kStoreMissingPrice},
        {"0", kStoreMissingPrice},
        {"-10", kStoreMissingPrice},
        {"6 0", kStoreMissingPrice},
        {"60.5", kStoreMissingPrice},
        {"x60", kStoreMissingPrice},
        {"99999999999", kStoreMissingPrice},
    };
    for (const auto& [text, price] : cases) EXPECT_EQ(storePriceFromText(text), price) << '"' << text << '"';
}

TEST(StoreRulesTest, WhenAnExchangeGoesAhead) {
    struct Coins {
        int price;
        uint32_t cash, money;
        int coins;
        bool ok;
    };
    // The last two rows sit on either side of the unsigned limit. Holding 4294967290 less 6000
    // would leave room, but from 4294961296 another 6000 makes 4294967296, which wraps to 0 and is
    // refused; one coin fewer ends exactly on 4294967295 and is allowed.
    const Coins coins[] = {
        {2000, 2000, 0, 250000, true},
        {2000, 1999, 0, 250000, false},
        {60, 1000000, 5, 6000, true},
        {kStoreMissingPrice, 1000, 0, 6000, false},
        {0, 1000, 0, 6000, false},
        {60, 60, 4294967295u - 5999, 6000, false}, // the coin count would wrap
        {60, 60, 4294967295u - 6000, 6000, true},
    };
    for (const Coins& c : coins)
        EXPECT_EQ(canBuyCoins(c.price, c.cash, c.money, c.coins), c.ok)
            << c.price << " " << c.cash << " " << c.money;

    struct Power {
        int price;
        uint32_t cash;
        int power, powerMax;
        bool ok;
    };
    // Only power equal to the maximum refuses. 12 of 10 may still buy, so the check is for
    // equality and not for having reached the maximum.
    const Power power[] = {
        {10, 10, 5, 10, true},  {10, 9, 5, 10, false},  {10, 1000, 10, 10, false}, // full refuses
        {25, 25, 12, 10, true}, {20, 100, 0, 10, true}, {kStoreMissingPrice, 100, 0, 10, false},
    };
    for (const Power& p : power)
        EXPECT_EQ(canBuyPower(p.price, p.cash, p.power, p.powerMax), p.ok)
            << p.price << " " << p.cash << " " << p.power << "/" << p.powerMax;
}

TEST(StoreRulesTest, ThePopupTheStoreGivesBack) {
    struct Case {
        int returnLayer;
        bool some;
        int z, arg;
    };
    const Case cases[] = {
        {70000, false, 0, 0}, {0, false, 0, 0},     {70011, false, 0, 0}, {2006, false, 0, 0},
        {70001, true, 10, 0}, {70002, true, 10, 7}, {70003, true, 10, 0}, {70004, true, 10, 0},
        {70007, true, 16, 0}, {70008, true, 10, 0}, {70010, true, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnLayer);
        // The 7 is the level to hand on. Of the popups here only 70002 gets it as its argument;
        // the others get 0.
        auto back = storeReturn(c.returnLayer, 7);
        ASSERT_EQ(back.has_value(), c.some);
        // An empty result that was expected has no fields to compare.
        if (!back) continue;
        EXPECT_EQ(back->tag, c.returnLayer);
        EXPECT_EQ(back->z, c.z);
        EXPECT_EQ(back->arg, c.arg);
    }
}

// The real map with the store registered as start-up registers it; the store is opened through the
// currency bar's pills as a player opens it.
class StoreLayerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // Another test in this process may have registered every screen; no tutorial pointer here.
        ScreenRegistry::add(LevelScene::kTutorialTag, nullptr);
        registerStoreScreen();
        registered.push_back(StoreLayer::kTag);
    }
    void TearDown() override {
        // The switcher is kept by ScreenRegistry and not by the fixture, so it would stay set
        // after the test unless it is cleared here.
        ScreenRegistry::setStorePageSwitcher(nullptr);
        MapFixture::TearDown();
    }
    // Cash goes to "EEE" and coins to "DDD", both written before the map is entered so that they
    // are in place when it loads.
    LevelScene* enterWith(int cash, int money = 0) {
        setKey("EEE", cash);
        setKey("DDD", money);
        return enter(6);
    }
    // Hidden items are skipped, so the result can be handed to tap, which insists on a visible
    // node.
    static tk::MenuItem* itemWithTag(tk::Node* root, int tag) {
        for (auto* it : all<tk::MenuItem>(root))
            if (it->getTag() == tag && it->isVisible()) return it;
        return nullptr;
    }
    // A pill of the currency bar (1 cash, 2 coins, 3 power), then the slide-in.
    StoreLayer* openWithPill(int pill) {
        tap(itemWithTag(TopInformation::getInstance(), pill));
        run(0.5);
        return store();
    }
    // Looks among the map's direct children, so a store opened on the shift layer is not found
    // here; the test for that case keeps its own pointer.
    static StoreLayer* store() {
        LevelScene* m = map();
        return m ? m->getChildByTag<StoreLayer>(StoreLayer::kTag) : nullptr;
    }
    // The buy button of an item on the page shown.
    void buy(int tag) {
        StoreLayer* s = store();
        ASSERT_NE(s, nullptr);
        // Searches just the page in front, so an item of the other page gives null and fails
        // inside tap.
        tap(itemWithTag(s->page(s->currentPage()), tag));
    }
    // Hints hang on the running scene, above the map. The cast gives null if some other node
    // carries the tag.
    static HintLayer* hint() {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<HintLayer*>(scene->getChildByTag(HintLayer::kTag)) : nullptr;
    }
    void closeStore() {
        tap(itemWithTag(store(), StoreLayer::kClose));
        run(0.5);
    }
    // Tests compare this with a value read before the purchase, so the starting progress does not
    // matter. -1 means there is no such record.
    static int progress(int tag) {
        for (const auto& a : AchievementData::getInstance()->records())
            if (a.id == tag) return a.progress;
        return -1;
    }
    static int saved(const char* key) { return ConfigXml::getProp("ABCD", key); }
    static std::vector<std::string> images(tk::Node* root) {
        std::vector<std::string> out;
        for (auto* n : all<tk::Node>(root))
            if (!imageOf(n).empty()) out.push_back(imageOf(n));
        return out;
    }
    static size_t count(const std::vector<std::string>& v, const std::string& s) {
        return size_t(std::count(v.begin(), v.end(), s));
    }
};

} // namespace

TEST_F(StoreLayerTest, PillsOpenTheirPageAndTabsSwitchIt) {
    enterWith(100);
    StoreLayer* s = openWithPill(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getLocalZOrder(), StoreLayer::kZ);
    EXPECT_EQ(s->currentPage(), kStoreCoinPage);
    EXPECT_EQ(s->tab(kStoreCoinPage)->getSelectedIndex(), 1u);
    EXPECT_EQ(s->tab(kStorePowerPage)->getSelectedIndex(), 0u);
    // The store covers nothing of its own: returnLayer stays with the map.
    EXPECT_EQ(GameData::getInstance()->returnLayer, 70000);

    // Five boxes with their pictures and prices; ribbons on the two largest.
    StorePage* coins = s->page(kStoreCoinPage);
    // The page in front has a parent and the other one has none: switching detaches a page instead
    // of hiding it, as the checks after the tab tap show.
    ASSERT_EQ(coins->getParent() != nullptr, true);
    const auto shown = images(coins);
    EXPECT_EQ(count(shown, "cz_gz.png"), 5u);
    EXPECT_EQ(count(shown, "cz_coin_4.png"), 1u);
    EXPECT_EQ(count(shown, "cz_yh.png"), 2u);
    EXPECT_EQ(count(shown, "cz_percent_12.png"), 1u);
    EXPECT_EQ(count(shown, "cz_percent_20.png"), 1u);
    EXPECT_EQ(count(shown, "cs_sm_2_" + std::to_string(GameData::getInstance()->language) + ".png"), 1u);
    for (const StoreItem& item : storeItems(kStoreCoinPage))
        EXPECT_EQ(coins->priceLabel(item.tag)->getString(), std::to_string(item.cash));

    // The power tab shows the power page; tapping the lit tab again keeps it.
    tap(s->tab(kStorePowerPage));
    frame();
    EXPECT_EQ(s->currentPage(), kStorePowerPage);
    EXPECT_EQ(s->page(kStorePowerPage)->getParent() != nullptr, true);
    EXPECT_EQ(s->page(kStoreCoinPage)->getParent(), nullptr);
    EXPECT_EQ(s->tab(kStorePowerPage)->getSelectedIndex(), 1u);
    EXPECT_EQ(s->tab(kStoreCoinPage)->getSelectedIndex(), 0u);
    EXPECT_FALSE(all<tk::ParticleSystem>(s).empty());
    tap(s->tab(kStorePowerPage));
    EXPECT_EQ(s->tab(kStorePowerPage)->getSelectedIndex(), 1u);
    EXPECT_EQ(s->currentPage(), kStorePowerPage);

    // With the store open, the coin pill turns it back instead of opening a second one.
    tap(itemWithTag(TopInformation::getInstance(), 2));
    frame();
    // The same pointer proves that the open store changed its page and was not replaced.
    EXPECT_EQ(store(), s);
    EXPECT_EQ(s->currentPage(), kStoreCoinPage);
    EXPECT_EQ(s->tab(kStoreCoinPage)->getSelectedIndex(), 1u);

    // The power pill opens a new store on its page.
    closeStore();
    ASSERT_EQ(store(), nullptr);
    s = openWithPill(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->currentPage(), kStorePowerPage);
    EXPECT_EQ(count(images(s->page(kStorePowerPage)), "cz_gz.png"), 3u);
}

TEST_F(StoreLayerTest, CoinsForCashSavedWithTheAchievementsAndTheBar) {
    enterWith(2000, 50);
    // Read before the purchase, because the records may already hold progress; the checks below
    // look at the difference.
    const int spent = progress(7), earned = progress(6);
    openWithPill(2);
    buy(206);
    GameData* gd = GameData::getInstance();
    EXPECT_EQ(gd->cash, 0u); // exactly 2000 cash buys the largest pile
    // The 50 coins already held plus 250000 from item 206.
    EXPECT_EQ(gd->money, 250050u);
    EXPECT_EQ(saved("EEE"), 0);
    EXPECT_EQ(saved("DDD"), 250050);
    EXPECT_EQ(progress(7), spent + 2000);
    EXPECT_EQ(progress(6), earned + 250000);
    EXPECT_EQ(TopInformation::getInstance()->lbMoney->getString(), "250050");
    EXPECT_EQ(TopInformation::getInstance()->lbCash->getString(), "0");
    EXPECT_EQ(hint(), nullptr);
}

TEST_F(StoreLayerTest, TwoTapsWithinHalfASecondBuyOnce) {
    enterWith(130);
    openWithPill(1);
    GameData* gd = GameData::getInstance();
    buy(202);
    buy(202); // 2 frames later
    // 130 less one price of 60. A second purchase was affordable, so it is the half-second wait
    // that stopped it and not the balance.
    EXPECT_EQ(gd->cash, 70u);
    EXPECT_EQ(gd->money, 6000u);
    run(0.5);
    buy(202);
    EXPECT_EQ(gd->cash, 10u);
    EXPECT_EQ(gd->money, 12000u);
    // A page shown again takes a tap at once.
    StoreLayer* s = store();
    tap(s->tab(kStorePowerPage));
    tap(s->tab(kStoreCoinPage));
    run(0.1);
    // Exactly the price of item 202. Only a short time has passed since the page came back, so a
    // wait carried over from the earlier purchase would leave the 60 unspent.
    gd->cash = 60;
    buy(202);
    EXPECT_EQ(gd->cash, 0u);
}

TEST_F(StoreLayerTest, ShortCashChangesNothingAndShowsTheCashHintOnce) {
    // One cash short of item 202, which costs 60.
    enterWith(59, 10);
    openWithPill(1);
    GameData* gd = GameData::getInstance();
    const int spent = progress(7);
    buy(202);
    EXPECT_EQ(gd->cash, 59u);
    EXPECT_EQ(gd->money, 10u);
    EXPECT_EQ(saved("EEE"), 59);
    EXPECT_EQ(progress(7), spent);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->getType(), HINT_NO_CASH);
    EXPECT_EQ(hint()->getLocalZOrder(), HintLayer::kZ);
    HintLayer* first = hint();
    // The hint swallows taps; the store's purchase is called directly under it.
    run(0.6);
    auto* button = dynamic_cast<tk::MenuItem*>(itemWithTag(store()->page(kStoreCoinPage), 202));
    ASSERT_NE(button, nullptr);
    // Calls the button directly, past the touch handling. More than half a second has gone by, so
    // the purchase is really tried again and has to find the hint already there.
    button->activate();
    EXPECT_EQ(hint(), first);
    // Counts the children one by one, since a lookup by tag returns a single node and would not
    // reveal a second hint.
    size_t hints = 0;
    for (auto& c : tk::Director::getInstance()->getRunningScene()->getChildren())
        hints += c->getTag() == HintLayer::kTag;
    EXPECT_EQ(hints, 1u);
}

TEST_F(StoreLayerTest, PowerSellsUnlessExactlyFull) {
    struct Case {
        int power, powerMax;
        uint32_t cash;
        int tag;
        int powerAfter;
        uint32_t cashAfter;
        bool hinted;
    };
    // Power is added without a cap: 5 plus 15 ends at 20 of 10, and 12 plus 6 at 18. Refusals come
    // from being exactly full, 10 of 10, or from 19 cash against a price of 20.
    const Case cases[] = {
        {5, 10, 10, 302, 8, 0, false},     {5, 10, 25, 304, 20, 0, false}, // may end above the maximum
        {10, 10, 100, 302, 10, 100, true}, {12, 10, 20, 303, 18, 0, false}, {0, 10, 19, 303, 0, 19, true},
    };
    // The map and store are opened once; each case then overwrites power, maximum and cash in
    // memory before it buys.
    enterWith(0);
    openWithPill(3);
    GameData* gd = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.power) + "/" +
                     std::to_string(c.powerMax));
        gd->power = c.power;
        gd->powerMax = c.powerMax;
        gd->cash = c.cash;
        buy(c.tag);
        EXPECT_EQ(gd->power, c.powerAfter);
        EXPECT_EQ(gd->cash, c.cashAfter);
        EXPECT_EQ(hint() != nullptr, c.hinted);
        if (!c.hinted) {
            EXPECT_EQ(saved("FFF"), c.powerAfter);
            EXPECT_EQ(saved("EEE"), int(c.cashAfter));
        }
        // A hint left in place would swallow the next case's tap, and the half second after it
        // lets the wait between purchases run out.
        if (HintLayer* h = hint()) h->removeFromParent();
        run(0.5);
    }
}

TEST_F(StoreLayerTest, ClosingGivesTheMapBackTheCoveredPopup) {
    struct Case {
        int tag, z, arg;
    };
    const Case cases[] = {{70003, 10, 0}, {70001, 10, 0}, {70002, 10, 6},
                          {70007, 16, 0}, {70004, 10, 0}, {70009, 10, 0}};
    for (const Case& c : cases) stand_in(c.tag);
    enterWith(0);
    GameData* gd = GameData::getInstance();
    gd->level = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The popup is added by hand and not through the registry, so the one entry expected in
        // made later must come from the store's return. returnLayer is set to match, as the store
        // goes by it.
        map()->addChild(tk::Layer::create(), c.z, c.tag);
        gd->returnLayer = c.tag;
        ASSERT_NE(openWithPill(2), nullptr);
        EXPECT_EQ(map()->getChildByTag(c.tag), nullptr); // the bar took it away
        closeStore();
        EXPECT_EQ(store(), nullptr);
        // Exactly one popup was made, with the right argument: for 70002 that is 6, the level set
        // above, and for the others 0.
        ASSERT_EQ(made[c.tag], std::vector<int>{c.arg});
        tk::Node* back = map()->getChildByTag(c.tag);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getLocalZOrder(), c.z);
        // Clears the map for the next case, which expects no popup but its own.
        back->removeFromParent();
    }

    // Over the bare map nothing comes back.
    gd->returnLayer = 70000;
    // Counted before the store opens; the same number after closing means that neither the store
    // nor a popup stayed behind.
    const size_t children = map()->getChildren().size();
    openWithPill(1);
    closeStore();
    EXPECT_EQ(map()->getChildren().size(), children);

    // A popup that cannot be made again (its maker fails): the map is in front and says so.
    registered.push_back(70010);
    ScreenRegistry::add(70010, [](int) { return tk::RefPtr<tk::Node>(); });
    gd->returnLayer = 70010;
    openWithPill(1);
    closeStore();
    EXPECT_EQ(store(), nullptr);
    // Back to 70000, the value for the bare map, so the failed popup is not still named as being
    // in front.
    EXPECT_EQ(gd->returnLayer, 70000);
}

TEST_F(StoreLayerTest, AStoreInTheShiftGivesNothingBack) {
    stand_in(70003);
    enterWith(0);
    GameData::getInstance()->returnLayer = 70003;
    auto shift = tk::Layer::create();
    // The shift layer is a child of the scene, not of the map. A store closed there must leave
    // popup 70003 unmade even though returnLayer names it.
    tk::Director::getInstance()->getRunningScene()->addChild(shift, 0, TopInformation::kShiftLayerTag);
    auto s = ScreenRegistry::make(StoreLayer::kTag, kStorePowerPage);
    ASSERT_NE(s, nullptr);
    shift->addChild(s, StoreLayer::kZ, StoreLayer::kTag);
    run(0.5);
    tap(itemWithTag(s, StoreLayer::kClose));
    run(0.5);
    EXPECT_EQ(shift->getChildByTag(StoreLayer::kTag), nullptr);
    EXPECT_TRUE(made[70003].empty());
}

TEST_F(StoreLayerTest, ShortageHintsOpenTheStoreOverThePopupAndItComesBack) {
    stand_in(70001);
    enterWith(0);
    GameData* gd = GameData::getInstance();
    gd->levelMax = 3; // the one-button form of the power hint
    map()->addChild(tk::Layer::create(), 10, 70001);
    gd->returnLayer = 70001;

    ASSERT_TRUE(HintLayer::showOnce(HINT_NO_CASH));
    run(0.6);
    tap(itemWithTag(hint(), 2));
    EXPECT_EQ(hint(), nullptr); // at once
    // The popup has to give way as the store opens; closing the store at the end brings it back.
    EXPECT_EQ(map()->getChildByTag(70001), nullptr);
    StoreLayer* s = store();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getLocalZOrder(), StoreLayer::kZ);
    EXPECT_EQ(s->currentPage(), kStoreCoinPage);

    // A power hint over the open store turns it to the power page.
    run(0.5);
    ASSERT_TRUE(HintLayer::showOnce(HINT_NO_POWER));
    run(0.6);
    tap(itemWithTag(hint(), 3));
    EXPECT_EQ(hint(), nullptr);
    // The second hint reuses the open store, so returnLayer's popup is not covered a second time.
    EXPECT_EQ(store(), s);
    EXPECT_EQ(s->currentPage(), kStorePowerPage);

    closeStore();
    // One popup made in all, although two hints led to the store before it closed.
    EXPECT_EQ(made[70001].size(), 1u);
    EXPECT_NE(map()->getChildByTag(70001), nullptr);
}
