/*
 * Checks the offer of more time shown over a running shift: what each button costs, what is
 * reported back, that touches do not reach the shift below, and where the buttons stand while they
 * pop. Choices are made by calling choose() with a button's tag, and the layer answers through the
 * callback given to create(), which the fixture records in choices. A purchase or a close ends the
 * offer, while a refused purchase leaves it open.
 */
#include "ShiftFixture.h"
#include "framework/Utils.h"

namespace {

class OverTimeLayerTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        start(2, 1);
    }
    // The shift owns the layer once it is added, so the returned pointer is good only until the
    // offer is removed.
    OverTimeLayer* offer() {
        auto layer = OverTimeLayer::create([this](int c) { choices.push_back(c); });
        OverTimeLayer* raw = layer;
        shift()->addChild(layer, 50);
        run(0.2);
        return raw;
    }
    std::vector<int> choices;
};

TEST_F(OverTimeLayerTest, BuyingTimeNeedsTheCash) {
    struct Case {
        uint32_t cash;
        int tag;
        bool bought;
        // The short offer costs 6 and the long one 10: 5 and 9 are each one coin short, while 12
        // pays for the long one and leaves 2.
        uint32_t left;
    } cases[] = {{5, 1, false, 5}, {6, 1, true, 0}, {9, 2, false, 9}, {12, 2, true, 2}};
    auto* gd = GameData::getInstance();
    for (const auto& c : cases) {
        // Puts tag and cash into one number for the failure text: tag 2 with 12 cash reads 212.
        SCOPED_TRACE(c.tag * 100 + int(c.cash));
        choices.clear();
        gd->cash = c.cash;
        // This tally of spent cash carries over from case to case, so only its growth is compared:
        // 12 down to 2 adds 10, a refusal adds 0.
        int spent = achievement(7);
        // A bought offer removes itself, and this reference keeps it alive for the getParent()
        // check.
        tk::RefPtr<OverTimeLayer> o = offer();
        sounds();
        o->choose(c.tag);
        auto heard = sounds();
        EXPECT_EQ(gd->cash, c.left);
        EXPECT_EQ(choices, c.bought ? std::vector<int>{c.tag} : std::vector<int>{});
        EXPECT_EQ(achievement(7), spent + (c.bought ? int(c.cash - c.left) : 0));
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), c.bought ? "mp3/sound_djyx.mp3" : "mp3/sound_djwx.mp3");
        run(0.3);
        EXPECT_EQ(o->getParent() != nullptr, !c.bought); // a refusal keeps the offer open
        if (o->getParent()) o->removeFromParent();
    }
}

TEST_F(OverTimeLayerTest, ClosingReportsZeroOnceAndSwallowsTouches) {
    auto* o = offer();
    auto* dispatcher = tk::Director::getInstance()->getEventDispatcher();
    int routed = 0;
    // A route on the shift underneath acts as the detector: it would count the touch if the offer
    // let it through.
    shift()->setTouchRoute(GameScene::ROUTE_FINISH_TO_GUEST, [&routed](tk::Vec2) { ++routed; });
    dispatcher->dispatchTouch(tk::TouchPhase::Began, 0, {100, 200});
    dispatcher->dispatchTouch(tk::TouchPhase::Ended, 0, {100, 200});
    EXPECT_EQ(routed, 0);
    o->choose(OverTimeLayer::kCloseTag);
    // The first choice settles the offer; a second close and even another button must add nothing
    // to choices.
    o->choose(OverTimeLayer::kCloseTag);
    o->choose(OverTimeLayer::kLongTag);
    EXPECT_EQ(choices, std::vector<int>{0});
    run(0.3);
    EXPECT_EQ(overtime(), nullptr);
}

} // namespace

namespace {

// Gathers the menu items at any depth, parents before children. The pointers own nothing and are
// good only while the tree stays as it is.
void collectItems(tk::Node* node, std::vector<tk::Node*>& out) {
    if (dynamic_cast<tk::MenuItem*>(node)) out.push_back(node);
    for (const auto& c : node->getChildren()) collectItems(c.get(), out);
}

// The offer buttons pop about their own centres, so mid-pop they already stand at their places.
TEST_F(OverTimeLayerTest, ButtonsPopWhereTheyStand) {
    auto layer = OverTimeLayer::create([](int) {});
    OverTimeLayer* raw = layer;
    shift()->addChild(layer, 50);
    std::vector<tk::Node*> items;
    bool midPop = false;
    // Steps single frames for at most two seconds and stops inside the pop, seen as a short button
    // below full size with an action still running.
    for (int frame = 0; frame < 120 && !midPop; ++frame) {
        run(1.0 / 60);
        items.clear();
        collectItems(raw, items);
        for (auto* item : items)
            if (item->getTag() == OverTimeLayer::kShortTag && item->getScale() < 0.99f &&
                item->getNumberOfRunningActions() > 0)
                midPop = true;
    }
    ASSERT_TRUE(midPop) << "the buttons pop after the slide";
    const struct {
        int tag;
        float y;
    } places[] = {{OverTimeLayer::kShortTag, 745}, {OverTimeLayer::kLongTag, 605}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.tag);
        auto it = std::find_if(items.begin(), items.end(), [&](tk::Node* n) { return n->getTag() == p.tag; });
        ASSERT_NE(it, items.end());
        const auto& size = (*it)->getContentSize();
        // The centre is taken through the item's current scale. A button 200 wide that grew from
        // its left edge would have its centre 50 units off at half size, far beyond the 0.5
        // allowed.
        tk::Vec2 c = (*it)->convertToWorldSpace({size.width / 2, size.height / 2});
        EXPECT_NEAR(c.x, Utils::setAbsolutePos(320, p.y).x, 0.5f);
        EXPECT_NEAR(c.y, p.y, 0.5f);
    }
}

} // namespace
