/*
 * Checks how the autoplayer turns a tree of node records into facts it can act on. Each test adds
 * records to an AutoplayView, where add returns an index that later calls use as the parent, and
 * then runs a reader over the view. The readers range from image names and class records through
 * screen recognition to the sights of the shift and the telephone. Coordinates, tags, opacity and
 * parentage in the hand-made trees are chosen so that a reader relying on the wrong one gives a
 * wrong result.
 */
#include "host/autoplay/AutoplayScreen.h"
#include "host/autoplay/AutoplayShiftSight.h"
#include "host/autoplay/AutoplayView.h"
#include <gtest/gtest.h>

namespace {

NodeRecord rec(std::string cls, std::string image = "", tk::Rect box = {}, int tag = -1) {
    NodeRecord r;
    r.className = std::move(cls);
    r.image = std::move(image);
    r.box = box;
    r.tag = tag;
    return r;
}

// The name has to match from the prefix to the final .png, with numbers parted by underscores
// between them. One bad piece empties the whole list: food_12x.png gives nothing, not 12.
TEST(AutoplayerView, NumbersInImageNames) {
    struct Case {
        const char* image;
        const char* prefix;
        std::vector<int> want;
    } cases[] = {
        {"finish_1004_2.png", "finish_", {1004, 2}},
        {"finish2_2001.png", "finish2_", {2001}},
        {"finish2_2001.png", "finish_", {}}, // a drink is not a dish
        {"public_star_b_1.png", "public_star_", {}},
        {"public_star_3.png", "public_star_", {3}},
        {"food_101.png", "food_", {101}},
        {"food_.png", "food_", {}},
        {"food_12x.png", "food_", {}},
        {"food_101.png.bak", "food_", {}},
        {"", "food_", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbersInImage(c.image, c.prefix), c.want) << c.image;
        // the first number alone, read the same way without the list
        std::optional<int> first = c.want.empty() ? std::nullopt : std::optional(c.want[0]);
        EXPECT_EQ(firstNumberInImage(c.image, c.prefix), first) << c.image;
    }
}

TEST(AutoplayerView, ClassNamesGetTheirTypedRecord) {
    // The flags do not follow from the id. MenuItemSprite and StoreLayer both have the id Other,
    // yet one is a menu item and the other a map popup.
    struct Case {
        const char* name;
        AutoplayClass id;
        bool menuItem, mapPopup;
    } cases[] = {
        {"GameScene", AutoplayClass::GameScene, false, false},
        {"Guest", AutoplayClass::Guest, false, false},
        {"MenuItemToggle", AutoplayClass::MenuItemToggle, true, false},
        {"MenuItemSprite", AutoplayClass::Other, true, false},
        {"Menu", AutoplayClass::Menu, false, false},
        {"HallowmasLayer", AutoplayClass::HallowmasLayer, false, true},
        {"StoreLayer", AutoplayClass::Other, false, true},
        {"Store", AutoplayClass::Other, false, false}, // a prefix of a popup's name is not that popup
        {"GuestBook", AutoplayClass::Other, false, false},
        {"", AutoplayClass::Other, false, false},
    };
    for (const Case& c : cases) {
        const AutoplayClassInfo& info = AutoplayClassInfo::named(c.name);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.id, c.id) << c.name;
        EXPECT_EQ(info.menuItem, c.menuItem) << c.name;
        EXPECT_EQ(info.mapPopup, c.mapPopup) << c.name;
        // Addresses are compared, not contents. A lookup from a fresh string with the same text
        // has to return the very same object, also for names whose id is Other.
        EXPECT_EQ(&AutoplayClassInfo::named(std::string(c.name)), &info) << "one record per name";
    }
}

TEST(AutoplayerView, MenuItemShowingNeedsAnEnabledDrawnItem) {
    AutoplayView v;
    int root = v.add(rec("Scene"));
    // The same record is added twice, first disabled and then enabled, so both items carry the
    // same own image and only the enabled flag separates them.
    NodeRecord item = rec("MenuItemSprite", "closing_btn_2.png", {450, 300, 100, 60});
    item.enabled = false;
    int next = v.add(item, root);
    v.add(rec("Sprite", "closing_next_btn.png", {460, 310, 80, 40}), next);
    EXPECT_EQ(v.menuItemShowing("closing_next_btn.png"), -1) << "disabled";
    item.enabled = true;
    // The image searched for belongs to the child sprite, but the index returned is that of the
    // menu item around it, which is the node that can be pressed.
    int on = v.add(item, root);
    v.add(rec("Sprite", "closing_next_btn.png"), on);
    EXPECT_EQ(v.menuItemShowing("closing_next_btn.png"), on);
    EXPECT_EQ(v.menuItemShowing("closing_btn_2.png"), on) << "the item's own image counts too";
    // a disabled menu takes no touch, whatever its items say
    NodeRecord menu = rec("Menu");
    // Nothing is changed on the item itself. The refusal has to come from the Menu above it, so
    // the check must look at ancestors as well.
    menu.enabled = false;
    int off = v.add(menu, root);
    int inOff = v.add(rec("MenuItemSprite", "closing_level_btn.png"), off);
    EXPECT_FALSE(v.menusEnabled(inOff));
    EXPECT_EQ(v.menuItemShowing("closing_level_btn.png"), -1) << "its menu is disabled";
    // This item hangs directly below the scene with no Menu among its ancestors, and that counts
    // as enabled.
    EXPECT_TRUE(v.menusEnabled(on));
    NodeRecord hidden = rec("MenuItemImage", "gone.png");
    hidden.visible = false;
    v.add(hidden, root);
    EXPECT_EQ(v.menuItemShowing("gone.png"), -1);
}

TEST(AutoplayerScreen, RecognisedByTheClassesOnTheScene) {
    // Where several classes are present, the rows fix which one wins. ClosingLayer beats
    // PhoneLayer although it stands after it, and a popup such as FoodMenuLayer beats
    // CheckedLayer. HallowmasLayer is flagged as a map popup too, but alone it gives Events and
    // only a further popup turns the result into MapPopup.
    struct Case {
        std::vector<const char*> classes; // first is the root, the others its children
        AutoplayScreen want;
    } cases[] = {
        {{}, AutoplayScreen::None},
        {{"Scene", "TestLayer"}, AutoplayScreen::Unknown},
        {{"Scene", "WelcomeScene"}, AutoplayScreen::Title},
        {{"Scene", "LoadingScene"}, AutoplayScreen::Loading},
        {{"Scene", "LevelScene"}, AutoplayScreen::Map},
        {{"Scene", "LevelScene", "CheckedLayer"}, AutoplayScreen::Preview},
        {{"Scene", "LevelScene", "CheckedLayer", "FoodMenuLayer"}, AutoplayScreen::MapPopup},
        {{"Scene", "LevelScene", "HintLayer"}, AutoplayScreen::MapPopup},
        {{"Scene", "GameScene"}, AutoplayScreen::Shift},
        {{"Scene", "GameScene", "OverTimeLayer"}, AutoplayScreen::Overtime},
        {{"Scene", "GameScene", "ClosingLayer"}, AutoplayScreen::End},
        {{"Scene", "GameScene", "PhoneLayer"}, AutoplayScreen::Phone},
        {{"Scene", "GameScene", "PhoneLayer", "ClosingLayer"}, AutoplayScreen::End},
        {{"Scene", "LevelScene", "HallowmasLayer"}, AutoplayScreen::Events},
        {{"Scene", "LevelScene", "HallowmasLayer", "HintLayer"}, AutoplayScreen::MapPopup},
    };
    for (const Case& c : cases) {
        AutoplayView v;
        // The first class gets parent -1 and becomes the root at index 0, and all later ones are
        // attached to that index. An empty list leaves the view without nodes, which is the None
        // case.
        for (size_t i = 0; i < c.classes.size(); ++i) v.add(rec(c.classes[i]), i == 0 ? -1 : 0);
        // Calling back() on an empty vector is undefined, so the first row needs its own text.
        EXPECT_EQ(recognizeScreen(v), c.want) << (c.classes.empty() ? "empty" : c.classes.back());
    }
}

// A shift at one moment: a guest with a dish and a drink (the drink delivered), a station with
// seven portions, a selected drink, an ingredient in the tray, a failed dish on the pass, a pile.
class ShiftTree : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may add nodes below game without affecting
    // the others. The numbers used here are the ones the tests expect, so a change to a box, tag
    // or text has to be followed there.
    void SetUp() override {
        int scene = v.add(rec("Scene"));
        game = v.add(rec("GameScene"), scene);
        // The tag of the Guest node is its seat, here 2.
        int guest = v.add(rec("Guest", "", {}, 2), game);
        v.add(rec("Sprite", "guest_01_01.png", {200, 737, 120, 200}), guest);
        // The guest is tapped at the centre of this box: x 150 + 140/2 = 220 and y 900 + 120/2 =
        // 960.
        box = v.add(rec("Sprite", "xuyaokuang.png", {150, 900, 140, 120}), guest);
        v.add(rec("Sprite", "finish_1001_1.png", {210, 950, 60, 40}, 1001), box);
        v.add(rec("Sprite", "finish2_2001.png", {160, 940, 30, 40}, 2001), box);
        // In this tree a tick's tag is the tag of its want plus 1000: 3001 belongs to drink 2001,
        // and 2001 belongs to dish 1001. The tag 2001 therefore occurs on both the drink and the
        // dish's tick, and the image has to tell them apart.
        NodeRecord tick = rec("Sprite", "gs_tick.png", {150, 950, 20, 20}, 3001);
        v.add(tick, box);
        tick.tag = 2001;
        tick.opacity = 0; // the dish's tick is still hidden
        v.add(tick, box);
        // All five hearts stay in the tree and a lost one only turns transparent. Counting nodes
        // would give 5, while counting those with opacity left gives 5 - 2 = 3.
        for (int i = 0; i < 5; ++i) {
            NodeRecord heart = rec("Sprite", "gs_rw_x.png", {}, i);
            heart.opacity = i < 2 ? 0 : 255; // two hearts gone
            v.add(heart, box);
        }
        int station = v.add(rec("FoodIngredients"), game);
        v.add(rec("MenuItemImage", "food_101.png", {40, 614, 60, 60}, 101), station);
        NodeRecord stock = rec("Label");
        stock.text = "7";
        stock.font = "bmFont/gs_num1.fnt";
        v.add(stock, station);
        int drink = v.add(rec("FoodIngredients"), game);
        // A drink's station has the same class as an ingredient's. The picture inside separates
        // them: food_ leads to the ingredients and finish2_ to the drinks.
        NodeRecord toggle = rec("MenuItemToggle", "finish2_2001.png", {456, 585, 60, 60}, 2001);
        toggle.selected = true;
        v.add(toggle, drink);
        // This item has the same image and tag as the station's button, but it stands below a
        // BubbleFood. It has to land in the tray and must not add a second ingredient.
        int bubble = v.add(rec("BubbleFood", "bubble.png"), game);
        v.add(rec("MenuItemImage", "food_101.png", {20, 370, 40, 40}, 101), bubble);
        v.add(rec("BubbleFood", "bubble.png"), game);
        int dish = v.add(rec("FinishFood"), game);
        v.add(rec("Sprite", "finish_10000_1.png", {113, 354, 60, 60}), dish);
        int pile = v.add(rec("Harvest"), game);
        int button = v.add(rec("MenuItemImage", "hei.png", {470, 760, 80, 80}, 3), pile);
        v.add(rec("Sprite", "hei.png", {470, 760, 80, 80}), button); // the button's own picture
        NodeRecord marker = rec("Sprite", "hei.png");
        // An invisible marker must not hide the pile. This pile is expected in the result, at the
        // centre of its button: x 470 + 80/2 = 510.
        marker.visible = false;
        v.add(marker, pile);
        // a collected pile keeps its (disabled) button with its picture until the seat opens, but its
        // marker is gone
        int collected = v.add(rec("Harvest"), game);
        NodeRecord off = rec("MenuItemImage", "hei.png", {170, 760, 80, 80}, 1);
        off.enabled = false;
        int offButton = v.add(off, collected);
        v.add(rec("Sprite", "hei.png", {170, 760, 80, 80}), offButton);
        v.add(rec("MenuItemImage", "gs_kw_5001.png", {311, 358, 60, 60}, 5001), game);
        v.add(rec("MenuItemImage", "deleBtn.png", {110, 221, 60, 60}, 203), game);
        NodeRecord clock = rec("Label");
        // Read as minutes and seconds: 1 * 60 + 5 = 65 seconds left.
        clock.text = "01:05";
        v.add(clock, game);
    }
    AutoplayView v;
    // Indexes into v that SetUp fills in. As a parent, -1 would make a new node a root.
    int game = -1, box = -1;
};

TEST_F(ShiftTree, ReadsWhatAPlayerSees) {
    AutoplayShiftSight s = AutoplayShiftSight::read(v);
    ASSERT_EQ(s.guests.size(), 1u);
    const auto& g = s.guests[0];
    EXPECT_EQ(g.seat, 2);
    EXPECT_EQ(g.dish, 1001);
    EXPECT_EQ(g.second, 2001);
    EXPECT_FALSE(g.mainDone);
    EXPECT_TRUE(g.secondDone);
    EXPECT_EQ(g.hearts, 3);
    EXPECT_FLOAT_EQ(g.tap.x, 220);
    EXPECT_FLOAT_EQ(g.tap.y, 960);
    ASSERT_EQ(s.ingredients.size(), 1u);
    EXPECT_EQ(s.ingredients[0].id, 101);
    EXPECT_EQ(s.ingredients[0].stock, 7);
    ASSERT_EQ(s.drinks.size(), 1u);
    EXPECT_TRUE(s.drinks[0].selected);
    // Two BubbleFood nodes are in the tree, but only the one with an item inside contributes an
    // id.
    EXPECT_EQ(s.tray, std::vector<int>{101}) << "the empty slot adds nothing";
    EXPECT_EQ(s.passDish, 10000);
    ASSERT_EQ(s.piles.size(), 1u);
    EXPECT_FLOAT_EQ(s.piles[0].x, 510);
    ASSERT_EQ(s.kitchenware.size(), 1u);
    EXPECT_EQ(s.kitchenware[0].id, 5001);
    EXPECT_TRUE(s.binShown);
    EXPECT_FALSE(s.cooking);
    EXPECT_EQ(s.secondsLeft, 65);
}

TEST_F(ShiftTree, ReadsTheTelephoneDeliveriesAndCoins) {
    // The tree is read once before the additions, to show that the telephone, the coins and the
    // busy line come from the nodes added below and not from the fixture.
    AutoplayShiftSight before = AutoplayShiftSight::read(v);
    EXPECT_FALSE(before.phone.shown);
    EXPECT_EQ(before.coins, -1) << "no coin counter";
    EXPECT_EQ(before.busyLines(), 0);
    v.add(rec("MenuItemImage", "gs_dh_3102.png", {542, 313, 60, 60}, 201), game);
    int restocking = v.add(rec("FoodIngredients"), game);
    v.add(rec("MenuItemImage", "food_102.png", {140, 618, 60, 60}, 102), restocking);
    // The progress bar below the station is what marks it as restocking. Its button was not
    // disabled here, yet the ingredient is expected to be reported as not enabled.
    v.add(rec("Sprite", "short_progress_bar_buttom.png", {140, 640, 60, 10}), restocking);
    // the top bar: the star count and the clock use the same font as the coins, which stand left of
    // their icon
    auto label = [&](const char* text, tk::Rect box) {
        NodeRecord l = rec("Label", "", box);
        l.text = text;
        l.font = "bmFont/gs_num4.fnt";
        v.add(l, game);
    };
    label("2", {30, 1300, 20, 26});
    // This label ends at x 170 + 52 = 222, just short of the icon at 226, and shares its height.
    // The label "2" ends at x 50 and starts at y 1300, so the place relative to the icon picks
    // 135.
    label("135", {170, 1267, 52, 26});
    v.add(rec("Sprite", "gs_jb_logo.png", {226, 1269, 30, 30}), game);
    AutoplayShiftSight s = AutoplayShiftSight::read(v);
    EXPECT_TRUE(s.phone.shown);
    EXPECT_EQ(s.phone.lines, 2);
    EXPECT_FLOAT_EQ(s.phone.tap.x, 572);
    ASSERT_EQ(s.ingredients.size(), 2u);
    // Ingredients come in the order in which their stations were added: index 0 is the fixture's
    // 101 and index 1 is the new 102.
    EXPECT_TRUE(s.ingredients[1].restocking);
    EXPECT_FALSE(s.ingredients[1].enabled);
    EXPECT_FALSE(s.ingredients[0].restocking);
    EXPECT_EQ(s.busyLines(), 1);
    EXPECT_EQ(s.coins, 135);
    EXPECT_TRUE(s.kitchenware.size() == 1u) << "the telephone is not kitchenware";
}

// The phone screen over a shift: ingredient 101 (ticked), 102 (empty), a drink, the line counter and
// the three buttons, as the screen lays them out.
TEST(AutoplayerPhoneSight, ReadsCellsTicksPricesAndButtons) {
    AutoplayView v;
    int game = v.add(rec("GameScene"));
    v.add(rec("Sprite", "gs_jb_logo.png", {226, 1269, 30, 30}), game);
    // The coin counter is part of the shift below the phone layer, not of the layer itself, and
    // the phone reader still has to find it.
    NodeRecord coins = rec("Label", "", {170, 1267, 52, 26});
    coins.text = "95";
    coins.font = "bmFont/gs_num4.fnt";
    v.add(coins, game);
    // a station of the line itself is not a cell
    int lineStation = v.add(rec("FoodIngredients"), game);
    v.add(rec("MenuItemImage", "food_101.png", {40, 614, 60, 60}, 101), lineStation);
    int phone = v.add(rec("PhoneLayer"), game);
    int content = v.add(rec("Layer"), phone);
    // The point named at is the centre of a cell, and the nodes of the cell are placed around it.
    // The rows vary one state each: ticked, empty, and neither.
    struct Cell {
        int id;
        tk::Vec2 at;
        bool ticked, empty;
        int price;
        bool asStation; // the copy is a station node, or a plain picture
    } cells[] = {
        {101, {66, 828}, true, false, 30, true},
        {102, {167.6f, 828}, false, true, 30, false},
        {2001, {574, 825}, false, false, 15, false},
    };
    for (const Cell& c : cells) {
        v.add(rec("Sprite", "gez_bg.png", {c.at.x - 48, c.at.y - 70, 96, 140}), content);
        std::string image = c.id < 2000 ? "food_" + std::to_string(c.id) + ".png" : "finish2_2001.png";
        // A box of 60 by 60 around the centre, so the expected tap is the centre itself: for 101,
        // x 66 - 30 = 36 and 36 + 30 = 66.
        tk::Rect box{c.at.x - 30, c.at.y - 30, 60, 60};
        if (c.asStation) {
            int st = v.add(rec("FoodIngredients"), content);
            v.add(rec("MenuItemImage", image, box, c.id), st);
        } else {
            v.add(rec("Sprite", image, box), content);
        }
        NodeRecord tick = rec("Sprite", "public_dg.png", {c.at.x - 20, c.at.y - 20, 40, 40});
        // Each cell has a tick node, ticked or not. Only the opacity tells them apart, so finding
        // the node is not enough to call a cell marked.
        tick.opacity = c.ticked ? 255 : 0;
        v.add(tick, content);
        // The empty cover has the same rectangle as the background, so it can be matched to its
        // cell by position. There is no parent to go by, as the parts of all cells are siblings
        // below content.
        if (c.empty) v.add(rec("Sprite", "gezi2.png", {c.at.x - 48, c.at.y - 70, 96, 140}), content);
        // The label starts 72 below the centre while the background ends at 70, so it sticks out
        // by 2. Its own centre, 62 below, is inside; a demand that the whole label lie in the cell
        // would lose the price.
        NodeRecord price = rec("Label", "", {c.at.x + 4, c.at.y - 72, 20, 20});
        price.text = std::to_string(c.price);
        price.font = "bmFont/phone_num3.fnt";
        v.add(price, content);
    }
    // an unused cell has only its background
    v.add(rec("Sprite", "gez_bg.png", {370, 600, 96, 140}), content);
    NodeRecord lines = rec("Label", "", {300, 800, 40, 30});
    // Used lines stand before the slash and the maximum after it, giving 1 and 2.
    lines.text = "1/2";
    lines.font = "bmFont/dh_num.fnt";
    v.add(lines, content);
    int menu = v.add(rec("Menu"), content);
    v.add(rec("MenuItemImage", "public_ui_close.png", {570, 993, 48, 48}, 0), menu);
    int normal = v.add(rec("MenuItemImage", "dh_pt_an.png", {398, 292, 140, 80}, 1), menu);
    // The picture inside the button has no box of its own. The tap has to come from the button: x
    // 398 + 140/2 = 468.
    v.add(rec("Sprite", "dh_dd_0.png"), normal);
    v.add(rec("MenuItemImage", "dh_js_an.png", {102, 292, 140, 80}, 2), menu);

    AutoplayPhoneSight s = AutoplayPhoneSight::read(v);
    ASSERT_TRUE(s.shown);
    ASSERT_EQ(s.cells.size(), 3u);
    for (const Cell& c : cells) {
        const AutoplayPhoneSight::Cell* got = s.cell(c.id);
        // The lookup gives a pointer that is used right below, so a missing cell has to end the
        // test here.
        ASSERT_TRUE(got) << c.id;
        EXPECT_FLOAT_EQ(got->tap.x, c.at.x) << c.id;
        EXPECT_EQ(got->marked, c.ticked) << c.id;
        EXPECT_EQ(got->empty, c.empty) << c.id;
        EXPECT_EQ(got->price, c.price) << c.id;
    }
    EXPECT_EQ(s.linesUsed, 1);
    EXPECT_EQ(s.linesMax, 2);
    ASSERT_TRUE(s.close && s.normal && s.express);
    EXPECT_FLOAT_EQ(s.normal->x, 468);
    EXPECT_FLOAT_EQ(s.express->x, 172);
    EXPECT_EQ(s.coins, 95);
    EXPECT_FALSE(AutoplayPhoneSight::read(AutoplayView()).shown);
    // the line's own stations are read without the screen's copies
    AutoplayShiftSight line = AutoplayShiftSight::read(v);
    // Ingredient 101 has two stations in this tree, one on the line and one below the PhoneLayer.
    // Only the first may count.
    EXPECT_EQ(line.ingredients.size(), 1u);
}

TEST_F(ShiftTree, GuestWithoutABoxCannotBeServed) {
    // arriving (box not up yet) or leaving (box taken away): nothing to read
    AutoplayView hiddenBox;
    int g = hiddenBox.add(rec("Guest", "", {}, 1));
    NodeRecord b = rec("Sprite", "xuyaokuang.png", {0, 0, 10, 10});
    // The box and the dish below it are still in the tree. Opacity 0 alone has to keep the guest
    // out of the list.
    b.opacity = 0;
    int boxAt = hiddenBox.add(b, g);
    hiddenBox.add(rec("Sprite", "finish_1001_1.png"), boxAt);
    EXPECT_TRUE(AutoplayShiftSight::read(hiddenBox).guests.empty());
}

TEST_F(ShiftTree, SingleWantTickWithoutTagMarksTheDish) {
    AutoplayView one;
    int g = one.add(rec("Guest", "", {}, 4));
    int b = one.add(rec("Sprite", "xuyaokuang_0.png", {0, 0, 10, 10}), g);
    one.add(rec("Sprite", "finish_1003_2.png"), b);
    // This tick keeps the default tag -1, so no tag links it to a want. With a single want in the
    // box it can only mean the dish.
    one.add(rec("Sprite", "gs_tick.png"), b);
    AutoplayShiftSight s = AutoplayShiftSight::read(one);
    ASSERT_EQ(s.guests.size(), 1u);
    EXPECT_EQ(s.guests[0].dish, 1003);
    EXPECT_TRUE(s.guests[0].mainDone);
    // A want that does not exist counts as done, so the two flags together mean a finished order
    // for one want as well as for two.
    EXPECT_TRUE(s.guests[0].secondDone) << "no second want";
}

} // namespace

TEST(AutoplayerView, SubtreeQueriesInAndOutOfTreeOrder) {
    // the same tree twice: added in tree order (as a capture does), and with a late child of the first
    // branch, so the first branch's items are no longer one run
    for (bool late : {false, true}) {
        AutoplayView v;
        int root = v.add(rec("Scene"));
        int a = v.add(rec("Layer"), root);
        int a1 = v.add(rec("Sprite", "x.png"), a);
        int b = v.add(rec("Layer"), root);
        int b1 = v.add(rec("Sprite", "x.png"), b);
        // Indexes follow the order of adding: root 0, a 1, a1 2, b 3, b1 4. The late child gets 5,
        // so the items below a are 2 and 5 with the other branch between them, and a subtree can
        // no longer be read as one range.
        int a2 = late ? v.add(rec("Sprite", "x.png"), a) : -1;
        std::vector<int> underA =
            v.findAll([](const AutoplayView::Item& it) { return it.image == "x.png"; }, a);
        std::vector<int> wantA = late ? std::vector<int>{a1, a2} : std::vector<int>{a1};
        EXPECT_EQ(underA, wantA) << (late ? "late child" : "tree order");
        EXPECT_EQ(v.findAll([](const AutoplayView::Item& it) { return it.image == "x.png"; }, b),
                  std::vector<int>{b1});
        // The arguments are the item and then the supposed ancestor. The relation reaches over
        // several levels, and it does not hold in reverse or between branches.
        EXPECT_TRUE(v.isInside(a1, root));
        EXPECT_FALSE(v.isInside(b1, a));
        EXPECT_FALSE(v.isInside(a, a1));
        EXPECT_EQ(v.topmostImage("x.png", a), late ? a2 : a1);
        // The item added last wins. With the late child that is a2 at index 5, ahead of b1 at 4,
        // although its parent a was added before b.
        EXPECT_EQ(v.topmostImage("x.png"), late ? a2 : b1);
    }
}
