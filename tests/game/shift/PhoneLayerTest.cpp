/*
 * Exercises the phone screen from which a shift orders new portions for its stations, first
 * through its rules for marking, prices and payment, then by taps in a running shift. startShift()
 * sets coins and lines, open() taps the telephone, tapCell() marks a station and press() chooses
 * normal delivery, express or close. A mark takes one of phoneMax lines; a normal order keeps the
 * line until its portions arrive, express gives it back at once, and closing frees it. Money and
 * the line count live in the shared player state, the stations in static lists of the shift.
 */
#include "shift/PhoneLayer.h"
#include "ShiftFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "framework/NewGuideLayer.h"
#include "shift/CookingLine.h"
#include "shift/FoodIngredients.h"
#include "shift/PhoneRules.h"

#include <algorithm>
#include <set>

namespace {

// A free cell is marked only while used is below max and nothing is on its way to the station. A
// marked cell gives its line back even when every line is taken or a delivery is running; only a
// count of 0, with no line to return, refuses it, which keeps the unsigned count from going below
// zero.
TEST(PhoneRulesTest, MarkingTakesAFreeLineAndGivesItBack) {
    struct Case {
        bool marked;
        uint32_t used, max;
        bool delivering;
        PhoneMark want;
    } cases[] = {
        {false, 0, 1, false, PhoneMark::Mark},  {false, 1, 1, false, PhoneMark::Refuse},
        {false, 3, 4, false, PhoneMark::Mark},  {false, 4, 4, false, PhoneMark::Refuse},
        {true, 1, 1, false, PhoneMark::Unmark}, {true, 0, 1, false, PhoneMark::Refuse},
        {false, 0, 2, true, PhoneMark::Refuse}, {true, 1, 2, true, PhoneMark::Unmark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marked << " " << c.used << "/" << c.max << " " << c.delivering);
        EXPECT_EQ(phoneMark(c.marked, c.used, c.max, c.delivering), c.want);
    }
}

// Normal orders look at the shift's coins alone: 30 is paid with 30 there and 0 of the player's
// own. An express order of 30 comes to 60, and both purses must hold that much, so 59 in either
// refuses it. A sum of 0 is refused however full the purses are.
TEST(PhoneRulesTest, AnOrderIsPaidFromTheShiftAndExpressAlsoNeedsOwnCoins) {
    EXPECT_EQ(phoneOrderSum({}), 0);
    EXPECT_EQ(phoneOrderSum({30, 15, 50}), 95);
    EXPECT_EQ(phoneOrderAmount(30, false), 30);
    EXPECT_EQ(phoneOrderAmount(30, true), 60);
    struct Case {
        int sum;
        bool express;
        int shiftMoney;
        uint32_t money;
        bool paid;
    } cases[] = {
        {30, false, 30, 0, true},    {30, false, 29, 1000, false}, {30, false, 20, 0, false},
        {30, true, 60, 60, true},    {30, true, 59, 1000, false},  {30, true, 1000, 59, false},
        {0, false, 100, 100, false}, {0, true, 100, 100, false},   {15, false, 15, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sum << (c.express ? " express " : " normal ") << c.shiftMoney << " " << c.money);
        EXPECT_EQ(phoneCanPay(c.sum, c.express, c.shiftMoney, c.money), c.paid);
    }
}

// The percentage is the part of nine portions that is gone: 6 left gives 3/9, about 33.3, and 0
// left gives 100. More than nine is held at 0 instead of going negative.
TEST(PhoneRulesTest, TheFillBarShowsTheShareUsedUp) {
    EXPECT_FLOAT_EQ(phoneFillPercent(9), 0);
    EXPECT_NEAR(phoneFillPercent(6), 100.f / 3, 1e-4);
    EXPECT_FLOAT_EQ(phoneFillPercent(0), 100);
    EXPECT_FLOAT_EQ(phoneFillPercent(18), 0) << "a station refilled over 9 shows an empty bar";
}

// The phone screen inside a real shift, driven by real taps on the telephone, the cells and the
// buttons.
class PhoneLayerTest : public ShiftFixture {
protected:
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static tk::Vec2 centre(const tk::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static void tap(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 1, p);
        d->dispatchTouch(tk::TouchPhase::Ended, 1, p);
    }
    // A level-2 shift that teaches nothing, with coins earned and the telephone of `phoneMax` lines.
    GameScene* startShift(int shiftMoney, uint32_t phoneMax = 1, int phoneLevel = 1) {
        auto* s = start(2, 1);
        auto* gd = GameData::getInstance();
        // Written after start(), so nothing the start of a shift sets can replace these values.
        // The 1000 own coins are enough for the express orders here, and the test about a short
        // purse lowers them itself.
        gd->guideClip = false;
        gd->guideCook = false;
        gd->shiftMoney = shiftMoney;
        gd->money = 1000;
        gd->phoneMax = phoneMax;
        gd->phoneLevel = phoneLevel;
        return s;
    }
    static tk::Node* telephone() {
        auto* menu = shift()->getBaseLayer()->getChildByTag(GameScene::kTelephoneTag);
        return menu ? menu->getChildByTag(GameScene::kTelephoneTag) : nullptr;
    }
    static PhoneLayer* phone() { return childOf<PhoneLayer>(shift()); }
    // Taps the telephone and lets the screen slide in.
    PhoneLayer* open() {
        tap(centre(telephone()));
        run(0.5);
        return phone();
    }
    static FoodIngredients* food(size_t i) {
        return dynamic_cast<FoodIngredients*>(GameScene::gFoodVec.at(i).get());
    }
    static size_t cellOf(PhoneLayer* p, const FoodIngredients* s) {
        // Each check mark carries its station's slot number as tag, and checkMarks and cellAreas
        // run in parallel, so the index found here serves both. With no match the test is marked
        // as failed and 0 returned, so that the caller can go on.
        for (size_t i = 0; i < p->checkMarks.size(); ++i)
            if (p->checkMarks[i]->getTag() == s->slot) return i;
        ADD_FAILURE() << "no cell for slot " << s->slot;
        return 0;
    }
    void tapCell(PhoneLayer* p, const FoodIngredients* s) { tap(centre(p->cellAreas[cellOf(p, s)])); }
    static bool marked(PhoneLayer* p, const FoodIngredients* s) {
        // The mark is there whether set or not; its opacity tells the state, 255 when marked and 0
        // when not.
        return p->checkMarks[cellOf(p, s)]->getOpacity() == 255;
    }
    static tk::Node* button(PhoneLayer* p, int tag) {
        for (const auto& c : p->content()->getChildren())
            if (dynamic_cast<tk::Menu*>(c.get()) && c->getTag() == tag) return c->getChildByTag(tag);
        return nullptr;
    }
    void press(PhoneLayer* p, int tag) {
        tk::Node* b = button(p, tag);
        ASSERT_NE(b, nullptr) << tag;
        tap(centre(b));
    }
};

TEST_F(PhoneLayerTest, OpensOverTheShiftWithEveryStationInItsCell) {
    startShift(100);
    auto* gd = GameData::getInstance();
    // One empty station and one half used.
    food(0)->stock = 0;
    food(1)->stock = 3;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), PhoneLayer::kZOrder);
    EXPECT_FLOAT_EQ(p->content()->getPositionY(), 0) << "slid in";
    size_t stations = GameScene::gFoodVec.size() + GameScene::gDrinkVec.size() + GameScene::gSnackVec.size();
    EXPECT_EQ(p->checkMarks.size(), stations);
    EXPECT_EQ(p->cellAreas.size(), stations);
    int cellBacks = 0, empties = 0;
    std::vector<tk::ProgressTimer*> bars;
    std::vector<tk::Vec2> locks;
    for (const auto& c : p->content()->getChildren()) {
        auto* sprite = dynamic_cast<tk::Sprite*>(c.get());
        if (sprite && sprite->getImageName() == "gez_bg.png") ++cellBacks;
        if (sprite && sprite->getImageName() == "gez_lock.png") locks.push_back(sprite->getPosition());
        if (sprite && sprite->getImageName() == "gezi2.png") ++empties;
        if (auto* bar = dynamic_cast<tk::ProgressTimer*>(c.get())) bars.push_back(bar);
    }
    EXPECT_EQ(cellBacks, kPhoneCells);
    EXPECT_EQ(empties, 1);
    ASSERT_EQ(bars.size(), stations);
    EXPECT_FALSE(bars[0]->isVisible()) << "an empty station shows no bar";
    // Three portions left of nine: (9 - 3) / 9 is about 66.7 percent used. The bars are expected
    // in station order, ingredients first.
    EXPECT_NEAR(bars[1]->getPercentage(), 600.f / 9, 1e-3);
    EXPECT_FLOAT_EQ(bars[2]->getPercentage(), 0);
    // Marks are transparent, tagged with the slot, and the cells stand where the slots say.
    for (size_t i = 0; i < p->checkMarks.size(); ++i) {
        auto* mark = p->checkMarks[i];
        EXPECT_EQ(mark->getOpacity(), 0);
        EXPECT_NEAR(centre(mark).x, centre(p->cellAreas[i]).x, 0.5);
        // Slots count from 1 and cells from 0, so slot 1 stands in cells[0].
        EXPECT_EQ(p->cellAreas[i]->getPosition(), p->cells[size_t(mark->getTag() - 1)]);
        EXPECT_FALSE(p->cellAreas[i]->isVisible());
    }
    // The slots the line has no station for are locked, and only those.
    std::set<int> slots;
    for (auto* mark : p->checkMarks) slots.insert(mark->getTag());
    EXPECT_EQ(locks.size(), size_t(kPhoneCells) - slots.size());
    for (int slot : slots)
        EXPECT_EQ(std::count(locks.begin(), locks.end(), p->cells[size_t(slot - 1)]), 0) << "slot " << slot;
    EXPECT_EQ(p->lineLabel->getString(), "0/1");
    // The count is changed without telling the screen, and the label still follows within 0.15 s
    // of frames. It reads the player state as it goes and needs no call from the code that takes
    // or frees a line.
    gd->phoneUsed = 1;
    run(0.15);
    EXPECT_EQ(p->lineLabel->getString(), "1/1") << "the line count follows the player state";
    gd->phoneUsed = 0;
    // The shift underneath takes no touch while the screen is up.
    food(2)->stock = 9;
    tap(centre(food(2)->getButton()));
    EXPECT_EQ(food(2)->stock, 9);
}

TEST_F(PhoneLayerTest, WithOneLineASecondMarkIsRefusedUntilTheFirstIsTakenBack) {
    startShift(100);
    auto* gd = GameData::getInstance();
    auto* p = open();
    ASSERT_NE(p, nullptr);
    sounds();
    tapCell(p, food(0));
    EXPECT_TRUE(marked(p, food(0)));
    EXPECT_EQ(gd->phoneUsed, 1u);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djyx.mp3"));
    tapCell(p, food(1));
    EXPECT_FALSE(marked(p, food(1)));
    EXPECT_EQ(gd->phoneUsed, 1u);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3"));
    tapCell(p, food(0));
    EXPECT_FALSE(marked(p, food(0)));
    EXPECT_EQ(gd->phoneUsed, 0u);
    tapCell(p, food(1));
    EXPECT_TRUE(marked(p, food(1)));
    EXPECT_EQ(gd->phoneUsed, 1u);
    EXPECT_EQ(p->markedCount(), 1);
}

TEST_F(PhoneLayerTest, NormalDeliveryRefillsAfterTheTelephonesTimeAndOnlyThenFreesTheLine) {
    struct Case {
        int phoneLevel;
        float seconds;
    };
    for (Case c : {Case{1, 4}, Case{2, 3}, Case{3, 2}, Case{4, 1}}) {
        SCOPED_TRACE(c.phoneLevel);
        startShift(100, 1, c.phoneLevel);
        auto* gd = GameData::getInstance();
        auto* station = food(0);
        station->stock = 2;
        auto* p = open();
        ASSERT_NE(p, nullptr);
        tapCell(p, station);
        sounds();
        press(p, PhoneLayer::kNormalTag);
        EXPECT_TRUE(contains(sounds(), "mp3/sound_ddh.mp3"));
        EXPECT_EQ(gd->shiftMoney, 70) << "an ingredient costs 30";
        EXPECT_TRUE(gd->shiftMoneyDirty);
        EXPECT_FALSE(station->orderMark);
        EXPECT_EQ(gd->phoneUsed, 1u) << "the line stays busy while the order is on its way";
        run(0.3);
        EXPECT_EQ(phone(), nullptr) << "the screen slid out and went";
        EXPECT_EQ(station->stock, 2);
        EXPECT_FALSE(station->enabled);
        // No free line: the telephone only refuses.
        sounds();
        tap(centre(telephone()));
        run(0.3);
        EXPECT_EQ(phone(), nullptr);
        EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3"));
        // With the two runs of 0.3 s before, this stops 0.1 s short of the delivery: for level 1,
        // 0.6 + 3.3 = 3.9 of 4 s. The next 0.2 s pass it. Changing one of the runs above means
        // changing the 0.7 too.
        run(c.seconds - 0.7);
        EXPECT_EQ(station->stock, 2) << "not before the delivery time";
        run(0.2);
        EXPECT_EQ(station->stock, 2 + kRestockPortions);
        EXPECT_TRUE(station->enabled);
        EXPECT_EQ(gd->phoneUsed, 0u);
        EXPECT_NE(open(), nullptr) << "the line is free again";
    }
}

TEST_F(PhoneLayerTest, ExpressCostsTheFeeOnTopAndRefillsAtOnce) {
    startShift(100);
    auto* gd = GameData::getInstance();
    auto* station = food(0);
    station->stock = 0;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    tapCell(p, station);
    press(p, PhoneLayer::kExpressTag);
    // These checks run before any frame, so the payment, the refill and the release of the line
    // must all happen within the press itself. The 60 is what an ingredient of 30 costs by
    // express.
    EXPECT_EQ(gd->shiftMoney, 100 - 60);
    EXPECT_EQ(gd->money, 1000u) << "paid from the shift, not from the player's coins";
    EXPECT_EQ(station->stock, kRestockPortions);
    EXPECT_TRUE(station->enabled);
    EXPECT_EQ(gd->phoneUsed, 0u) << "express holds no line";
    run(0.3);
    EXPECT_EQ(station->getButton()->getOpacity(), 255);
    EXPECT_EQ(phone(), nullptr);
    EXPECT_NE(open(), nullptr);
}

TEST_F(PhoneLayerTest, ExpressIsRefusedWhenThePlayersOwnCoinsFallShort) {
    startShift(100);
    auto* gd = GameData::getInstance();
    // One coin below the 60 an express ingredient costs, while the shift's 100 would cover it, so
    // only the player's own coins can cause the refusal.
    gd->money = 59;
    auto* p = open();
    tapCell(p, food(0));
    sounds();
    press(p, PhoneLayer::kExpressTag);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3"));
    EXPECT_EQ(gd->shiftMoney, 100);
    EXPECT_EQ(food(0)->stock, kStationStock);
    EXPECT_FALSE(food(0)->orderMark);
    EXPECT_TRUE(marked(p, food(0))) << "the marks stay";
    run(0.3);
    EXPECT_EQ(phone(), p);
}

TEST_F(PhoneLayerTest, DrinksAndSnacksCostTheirSaleValueTimesThreeAndTen) {
    auto* gd = GameData::getInstance();
    ASSERT_GE(gd->upgradeVec.size(), 2u);
    bool drink = false, snack = false;
    // This has to run before startShift(), since the shift takes its stations from these upgrades;
    // row 1 is the one for level 2. The first upgrade of family 1, the drinks, and the first of
    // family 2, the snacks, are kept and everything else in the row is switched off, which gives
    // exactly one station of each.
    for (UpgradeKitchen& u : gd->upgradeVec[1]) {
        bool want = (u.family == 1 && !drink) || (u.family == 2 && !snack);
        u.inUse = want;
        if (!want) continue;
        u.effectValue = 5;
        (u.family == 1 ? drink : snack) = true;
    }
    ASSERT_TRUE(drink && snack);
    startShift(100, 2);
    ASSERT_EQ(GameScene::gDrinkVec.size(), 1u);
    ASSERT_EQ(GameScene::gSnackVec.size(), 1u);
    auto* d = dynamic_cast<FoodIngredients*>(GameScene::gDrinkVec.front().get());
    auto* s = dynamic_cast<FoodIngredients*>(GameScene::gSnackVec.front().get());
    auto* p = open();
    ASSERT_NE(p, nullptr);
    // The price under each cell.
    auto priceAt = [&](const FoodIngredients* st) -> std::string {
        // The price label is found by its place: 14 to the right of the cell's position and 62
        // below it, give or take half a unit. Moving the price in the layer means changing these
        // offsets; without a match the empty string fails the comparison.
        tk::Vec2 cell = p->cells[size_t(st->slot - 1)];
        for (const auto& c : p->content()->getChildren())
            if (auto* l = dynamic_cast<tk::Label*>(c.get()))
                if (std::abs(l->getPositionX() - (cell.x + 14)) < 0.5f &&
                    std::abs(l->getPositionY() - (cell.y - 62)) < 0.5f)
                    return l->getString();
        return "";
    };
    EXPECT_EQ(priceAt(d), "15");
    EXPECT_EQ(priceAt(s), "50");
    EXPECT_EQ(priceAt(food(0)), "30");
    tapCell(p, d);
    tapCell(p, s);
    EXPECT_EQ(gd->phoneUsed, 2u);
    press(p, PhoneLayer::kNormalTag);
    // The drink's 5 * 3 = 15 and the snack's 5 * 10 = 50 are paid in one sum of 65. The portions
    // wait in pendingRestock until the delivery.
    EXPECT_EQ(gd->shiftMoney, 100 - 65);
    EXPECT_EQ(d->pendingRestock, kRestockPortions);
    EXPECT_EQ(s->pendingRestock, kRestockPortions);
    run(4.1);
    EXPECT_EQ(gd->phoneUsed, 0u) << "each delivery frees its own line";
}

TEST_F(PhoneLayerTest, AnOrderTheShiftCannotPayChangesNothing) {
    startShift(20);
    auto* gd = GameData::getInstance();
    auto* station = food(0);
    station->stock = 0;
    auto* p = open();
    tapCell(p, station);
    // Both buttons are tried on the same screen and the same mark. That works only because a
    // refusal leaves coins, stock, mark and the busy line as they were; 20 coins are short of 30
    // and of 60 alike.
    for (int tag : {PhoneLayer::kNormalTag, PhoneLayer::kExpressTag}) {
        SCOPED_TRACE(tag);
        sounds();
        press(p, tag);
        EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3"));
        EXPECT_FALSE(contains(sounds(), "mp3/sound_ddh.mp3"));
        EXPECT_EQ(gd->shiftMoney, 20);
        EXPECT_EQ(station->stock, 0);
        EXPECT_EQ(station->pendingRestock, 0);
        EXPECT_FALSE(station->orderMark);
        EXPECT_TRUE(marked(p, station));
        EXPECT_EQ(gd->phoneUsed, 1u);
    }
    run(0.3);
    EXPECT_EQ(phone(), p) << "the screen stays for another try";
}

TEST_F(PhoneLayerTest, OrderingWithNothingMarkedIsRefused) {
    startShift(100);
    auto* p = open();
    for (int tag : {PhoneLayer::kNormalTag, PhoneLayer::kExpressTag}) {
        sounds();
        press(p, tag);
        EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3")) << tag;
    }
    EXPECT_EQ(GameData::getInstance()->shiftMoney, 100);
    run(0.3);
    EXPECT_EQ(phone(), p);
}

TEST_F(PhoneLayerTest, ClosingWithTwoMarkedFreesBothLines) {
    startShift(100, 2);
    auto* gd = GameData::getInstance();
    auto* p = open();
    tapCell(p, food(0));
    tapCell(p, food(1));
    EXPECT_EQ(gd->phoneUsed, 2u);
    sounds();
    press(p, PhoneLayer::kCloseTag);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djyx.mp3"));
    EXPECT_EQ(gd->phoneUsed, 0u);
    EXPECT_EQ(gd->shiftMoney, 100);
    // The cells take no more touches on the way out.
    tapCell(p, food(2));
    EXPECT_EQ(gd->phoneUsed, 0u);
    run(0.3);
    EXPECT_EQ(phone(), nullptr);
    EXPECT_EQ(food(0)->stock, kStationStock);
    // Gone with the screen: a tap where a cell stood reaches the shift again.
    auto* d = tk::Director::getInstance()->getEventDispatcher();
    // Counted with no phone screen up. A full opening and closing must come back to this number; a
    // listener left behind could go on taking taps meant for the shift.
    size_t listeners = d->listenerCount();
    EXPECT_NE(open(), nullptr);
    press(phone(), PhoneLayer::kCloseTag);
    run(0.3);
    EXPECT_EQ(d->listenerCount(), listeners) << "the cell listener leaves with the screen";
}

// A second order of a station whose first is still on its way would be paid and replace the first
// one's portions, and one line would never come back.
TEST_F(PhoneLayerTest, AStationWithADeliveryOnItsWayCannotBeOrderedAgain) {
    // Two lines are needed: the first delivery keeps one busy, and with a single line the
    // telephone would not open for the second try.
    startShift(100, 2, 1);
    auto* gd = GameData::getInstance();
    auto* station = food(0);
    auto* p = open();
    tapCell(p, station);
    press(p, PhoneLayer::kNormalTag);
    run(0.3);
    p = open();
    ASSERT_NE(p, nullptr);
    sounds();
    // One line is still free, so it is the delivery on its way, not the line count, that refuses
    // the mark.
    tapCell(p, station);
    EXPECT_FALSE(marked(p, station));
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djwx.mp3"));
    EXPECT_EQ(gd->phoneUsed, 1u);
    press(p, PhoneLayer::kCloseTag);
    // At least 0.3 + 0.5 + 4 s have passed since the order, well beyond the 4 s of a level 1
    // telephone. One refill and one charge of 30 must be all that came of it.
    run(4);
    EXPECT_EQ(station->stock, kStationStock + kRestockPortions);
    EXPECT_EQ(gd->phoneUsed, 0u);
    EXPECT_EQ(gd->shiftMoney, 70);
}

// The phone lesson with a station that has nothing to point at (its delivery is on its way) ends as
// the screen opens, so the shift does not stay held.
TEST_F(PhoneLayerTest, APhoneLessonWithNoCellToPointAtLetsTheShiftGoOn) {
    auto* s = startShift(100, 2);
    auto* gd = GameData::getInstance();
    gd->guideClip = true;
    auto* station = food(0);
    station->stock = 1;
    tap(centre(station->getButton())); // the last portion goes to the tray and brings the lesson
    ASSERT_EQ(station->stock, 0);
    ASSERT_TRUE(GameScene::gIsGuideing);
    ASSERT_NE(s->getChildByTag(GameScene::kTutorialTag), nullptr);
    // An order placed before is still on its way.
    station->addCount(kRestockPortions, false);
    // The order is made by hand, without the phone screen, so the line it would hold has to be
    // counted by hand as well. With phoneMax 2 one stays free and the telephone still opens.
    gd->phoneUsed = 1;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getChildByTag(NewGuideLayer::kTag), nullptr);
    // -1 stands for no cell to point at. The guide layer is then absent and gIsGuideing must be
    // cleared, otherwise the shift would wait for a tap on a cell that nobody is shown.
    EXPECT_EQ(p->guideCell, -1);
    EXPECT_FALSE(GameScene::gIsGuideing);
    EXPECT_NE(p->cellListener, nullptr) << "the cells answer the player";
}

} // namespace
