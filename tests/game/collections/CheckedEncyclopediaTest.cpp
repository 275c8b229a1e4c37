/*
 * Shows the card of a single encyclopedia entry and checks what the first showing records, what
 * the card displays and how it moves. Cards are added to the running scene, which the fixture
 * starts, and time is advanced by hand with run. Creating and showing a card for an uncollected
 * entry changes the player's data, so later lookups through entry see the new state. The last test
 * swaps the scene to compare the close button outside and inside a shift.
 */
#include "collections/CheckedEncyclopedia.h"
#include "../shift/ShiftFixture.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Label.h"
#include "framework/Utils.h"

namespace {

class CheckedEncyclopediaTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        // show adds its card to the running scene, so there has to be one before a test begins.
        tk::Director::getInstance()->runWithScene(tk::Scene::create());
        run(1.0 / 60);
    }
    // An unknown id yields an empty static model, so the returned reference stays valid. A test
    // that depends on a real entry checks its id first.
    static const BkModel& entry(int id) {
        for (const auto& g : GameData::getInstance()->bkVec)
            for (const auto& b : g)
                if (b.id == id) return b;
        static BkModel none;
        return none;
    }
    // Once added, the card is kept alive by the scene, and the plain pointer is good only until
    // the card is removed. Tests that look at it afterwards hold a RefPtr.
    CheckedEncyclopedia* show(int id) {
        auto card = CheckedEncyclopedia::create(entry(id));
        CheckedEncyclopedia* raw = card;
        tk::Director::getInstance()->getRunningScene()->addChild(card, 100);
        return raw;
    }
    // The node itself is included, then its children depth first.
    template <class T> static std::vector<T*> all(tk::Node* node) {
        std::vector<T*> out;
        if (auto* t = dynamic_cast<T*>(node)) out.push_back(t);
        for (auto& c : node->getChildren())
            for (auto* t : all<T>(c)) out.push_back(t);
        return out;
    }
    static std::vector<std::string> texts(tk::Node* node) {
        std::vector<std::string> out;
        for (auto* l : all<tk::Label>(node)) out.push_back(l->getString());
        return out;
    }
    static int count(tk::Node* node, const std::string& image) {
        int n = 0;
        for (auto* s : all<tk::Sprite>(node)) n += s->getImageName() == image;
        return n;
    }
};

TEST_F(CheckedEncyclopediaTest, TheFirstShowingCollectsTheEntryOnce) {
    const BkModel& bk = entry(101);
    ASSERT_EQ(bk.id, 101);
    ASSERT_FALSE(bk.collected);
    // The counter is compared with the number collected beforehand, so the test does not depend on
    // that being zero.
    int before = CheckedEncyclopedia::collectedCount();
    auto* card = show(101);
    EXPECT_TRUE(entry(101).collected);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "APP_101"), 1);
    EXPECT_EQ(achievement(16), before + 1);
    EXPECT_EQ(all<tk::Armature>(card).size(), 1u); // the "new!" badge
    card->removeFromParent();

    auto* again = show(101);
    EXPECT_EQ(achievement(16), before + 1);
    EXPECT_TRUE(all<tk::Armature>(again).empty());
    // collect reports whether something new was collected: false for an entry already held, and
    // false for an id that does not exist.
    EXPECT_FALSE(CheckedEncyclopedia::collect(101));
    EXPECT_FALSE(CheckedEncyclopedia::collect(99999));
}

TEST_F(CheckedEncyclopediaTest, TheCardShowsStarsAndBonuses) {
    auto* card = show(101);
    const BkModel& bk = entry(101);
    // The first three values of an entry are its stars, its coin bonus and its heart bonus.
    EXPECT_EQ(count(card, "bk_star.png"), bk.values[0]);
    auto shown = texts(card);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "$+" + std::to_string(bk.values[1])), shown.end());
    bool heartShown =
        std::find(shown.begin(), shown.end(), "#+" + std::to_string(bk.values[2])) != shown.end();
    EXPECT_EQ(heartShown, bk.values[2] != 0);

    // With id 101 the card would find the player's own entry and show its hearts. The unknown id
    // makes the changed copy count.
    BkModel noHearts = bk;
    noHearts.id = 99999; // not in the player's groups: the card shows the copy it was given
    noHearts.values[2] = 0;
    auto plain = CheckedEncyclopedia::create(noHearts);
    // rfind with position 0 tests the start of the text only, giving 0 when the label begins with
    // "#+".
    for (const auto& t : texts(plain)) EXPECT_NE(t.rfind("#+", 0), 0u) << t;
}

TEST_F(CheckedEncyclopediaTest, ItSlidesInAndOutAndCloseRemovesIt) {
    auto* card = show(102);
    // Without this reference the card could be destroyed on removal, and the final getParent would
    // read a dead object.
    tk::RefPtr<CheckedEncyclopedia> keep(card);
    EXPECT_GT(card->content()->getPositionY(), 0);
    run(0.3);
    EXPECT_FLOAT_EQ(card->content()->getPositionY(), 0);
    // Takes the sounds made so far out of the way, so the next reading holds the close click
    // alone.
    sounds();
    card->menuCallback(card->content()->getChildByTag(CheckedEncyclopedia::kCloseTag)->getChildByTag(0));
    EXPECT_EQ(sounds(), std::vector<std::string>{"mp3/sound_djyx.mp3"});
    run(0.3);
    EXPECT_EQ(card->getParent(), nullptr);
}

// Outside a shift the close button pops in place once the card has slid in; inside a shift it does not pop.
TEST_F(CheckedEncyclopediaTest, TheCloseButtonPopsInPlaceOnlyOutsideAShift) {
    auto* card = show(102);
    tk::RefPtr<CheckedEncyclopedia> keep(card);
    auto* item = card->content()->getChildByTag(CheckedEncyclopedia::kCloseTag)->getChildByTag(0);
    ASSERT_NE(item, nullptr);
    bool midPop = false;
    // The pop starts at some point after the slide, so the frames are stepped one by one until the
    // button is caught shrunken with an action running, for two seconds at most.
    for (int frame = 0; frame < 120 && !midPop; ++frame) {
        run(1.0 / 60);
        midPop = item->getScale() < 0.99f && item->getNumberOfRunningActions() > 0;
    }
    ASSERT_TRUE(midPop);
    const auto& size = item->getContentSize();
    // Measured in the middle of the pop: the centre must hold its place while the scale changes,
    // which it would not do if the button scaled about a corner.
    tk::Vec2 c = item->convertToWorldSpace({size.width / 2, size.height / 2});
    EXPECT_NEAR(c.x, Utils::setAbsolutePos(506, 962).x, 0.5f);
    EXPECT_NEAR(c.y, 962, 0.5f);

    auto shiftLike = tk::Scene::create();
    // An empty layer under this tag is enough for the card to take the scene for a shift.
    shiftLike->addChild(tk::Layer::create(), 0, CheckedEncyclopedia::kShiftLayerTag);
    tk::Director::getInstance()->replaceScene(shiftLike);
    run(1.0 / 60);
    auto* inShift = show(102);
    tk::RefPtr<CheckedEncyclopedia> hold(inShift);
    auto* close = inShift->content()->getChildByTag(CheckedEncyclopedia::kCloseTag)->getChildByTag(0);
    // One second of frames goes well past the 0.3 seconds of the slide, so a pop that merely
    // started late would be seen too.
    for (int frame = 0; frame < 60; ++frame) {
        run(1.0 / 60);
        EXPECT_EQ(close->getNumberOfRunningActions(), 0) << frame;
        EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
    }
}

} // namespace
