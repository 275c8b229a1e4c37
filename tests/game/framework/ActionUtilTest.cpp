/*
 * Runs the motions of ActionUtil on bare nodes in a live scene and checks when each one ends and
 * what it leaves behind. Time moves only when a test steps the director's main loop, so every wait
 * is exact and no test sleeps. The largest test is driven by a table: each row starts one motion,
 * looks at the node just before the expected end and again just after it. Further tests cover
 * motions that loop, the easing of a plain move, the fade of one motion under different delays,
 * and a frame animation that removes its sprite.
 */
#include "framework/ActionUtil.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class ActionUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is reset before the scene is made, so actions and nodes of an earlier test
        // can't reach this one. The scene must be running for the main loop to step the actions of
        // its nodes.
        tk::Director::reset();
        scene = tk::Scene::create();
        tk::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The fixture gives up its own reference first, so it holds no scene across the director's
        // reset.
        scene.reset();
        tk::Director::reset();
    }
    // Frames of 1 ms, so the end of each motion is found to within a frame.
    static void advance(tk::Micros total) {
        // The last frame takes what is left: a total of 2500 runs frames of 1000, 1000 and 500
        // microseconds. A total of zero or less runs no frame at all.
        while (total > 0) {
            tk::Micros dt = std::min<tk::Micros>(1000, total);
            tk::Director::getInstance()->mainLoop(dt);
            total -= dt;
        }
    }
    // The added half rounds to the nearest microsecond. The float 0.7f is a little under 0.7 and
    // gives about 699999.99, which a bare cast would cut to 699999; with the half it becomes
    // 700000.
    static tk::Micros us(float seconds) { return tk::Micros(double(seconds) * 1e6 + 0.5); }

    tk::RefPtr<tk::Scene> scene;
};

ActionUtil* au() {
    return ActionUtil::getInstance();
}

// One row of the table: how the node starts, which motion runs on it, and what must hold once its
// time is up.
struct Motion {
    const char* name;
    // Rows that start at 2 show that a motion works relative to the node's own scale: boxInAct,
    // boxOutAct and tickAction must end at 2 again and not at 1.
    float startScale;
    uint8_t startOpacity;
    // Every row is handed the counting call-back, but a lambda that leaves its second parameter
    // unnamed doesn't pass it on, and such a row expects 0 calls.
    std::function<void(tk::Node*, ActionUtil::Callback)> start;
    float total;          // seconds until the last step ends
    bool removed;         // the node leaves its parent at the end
    float scaleX, scaleY; // at the end
    // Left empty, this skips the position check; the opacity below works the same way.
    std::optional<tk::Vec2> position;
    std::optional<uint8_t> opacity;
    int callbacks; // call-backs heard at the end (0 where the motion takes none)
};

// Walks the whole table with one fresh node per row. To add a motion, add a row with its total
// time; a wrong total fails either as "ended early" or as "still running".
TEST_F(ActionUtilTest, EveryMotionEndsOnTimeInItsFinalState) {
    const tk::Vec2 home(100, 100);
    const Motion motions[] = {
        {"layerAction", 1, 255,
         [](tk::Node* n, auto) {
             au()->layerAction(n, {10, 20});
         },
         0.1f, false, 1, 1, tk::Vec2(10, 20), 255, 0},
        {"layerAction+delay+cb", 1, 255,
         [](tk::Node* n, auto cb) {
             // The delay adds to the move: 0.2 s of waiting and 0.1 s of moving make the 0.3 s of
             // this row.
             au()->layerAction(n, {10, 20}, cb, 0.2f);
         },
         0.3f, false, 1, 1, tk::Vec2(10, 20), 255, 1},
        {"inOrOutAction in", 1, 255,
         [](tk::Node* n, auto cb) {
             // Going in, the node ends on the given point at full opacity. The 0.1 s delay comes
             // on top of the 0.3 s motion, which makes 0.4 s.
             au()->inOrOutAction(n, 0.3f, {50, 60}, 2, true, cb, 0.1f);
         },
         0.4f, false, 1, 1, tk::Vec2(50, 60), 255, 1},
        {"inOrOutAction out below", 1, 255,
         [](tk::Node* n, auto cb) {
             // Going out with direction 3, the node ends 50 under the given point, so y goes from
             // 60 to 10 while x stays 50, and it ends fully transparent.
             au()->inOrOutAction(n, 0.3f, {50, 60}, 3, false, cb, 0);
         },
         0.3f, false, 1, 1, tk::Vec2(50, 10), 0, 1},
        {"inOrOutAction out left", 1, 255,
         [](tk::Node* n, auto cb) {
             // Direction 4 shifts the end by 50 to the left instead: x goes from 50 to 0 and y
             // stays 60.
             au()->inOrOutAction(n, 0.2f, {50, 60}, 4, false, cb, 0);
         },
         0.2f, false, 1, 1, tk::Vec2(0, 60), 0, 1},
        {"giveAction", 1, 255,
         [](tk::Node* n, auto) {
             au()->giveAction({300, 400}, n);
         },
         0.3f, false, 0.3f, 0.3f, tk::Vec2(300, 400), 0, 0},
        {"foodAction", 1, 255, [](tk::Node* n, auto) { au()->foodAction(n); }, 0.17f, false, 1, 1, home, 255,
         0},
        {"buttonAction settle", 1, 255, [](tk::Node* n, auto) { au()->buttonAction(n, false); }, 0.3f, false,
         1, 1, home, 255, 0},
        {"goalPopAction", 1, 0, [](tk::Node* n, auto) { au()->goalPopAction(0.1f, n); }, 0.4310f, false, 1, 1,
         home, 255, 0},
        {"bubbleAction", 1, 255, [](tk::Node* n, auto) { au()->bubbleAction(n, 0.2f, 0); }, 0.481f, false, 1,
         1, home, 255, 0},
        {"bubbleActionQuick", 1, 255, [](tk::Node* n, auto) { au()->bubbleActionQuick(n); }, 0.1404f, false,
         1, 1, home, 255, 0},
        {"bubbleActionBig", 1, 255, [](tk::Node* n, auto) { au()->bubbleActionBig(n); }, 0.281f, false, 1, 1,
         home, 255, 0},
        {"starAction", 1, 0, [](tk::Node* n, auto) { au()->starAction(n, 0.1f); }, 0.45f, false, 1, 1, home,
         255, 0},
        {"foodTroughAction", 1, 255,
         [](tk::Node* n, auto cb) {
             // The 2 passed here doesn't show in the final scale, which must be 1. In upFoodAct
             // and touchFoodAct below, the 2 is the scale the node ends at.
             au()->foodTroughAction(n, {200, 300}, 2, 0.1f, cb);
         },
         0.34f, false, 1, 1, tk::Vec2(200, 300), 255, 1},
        {"upFoodAct", 1, 255, [](tk::Node* n, auto cb) { au()->upFoodAct(n, 2, 0.1f, cb); }, 0.502f, false, 2,
         2, home, 255, 1},
        {"touchFoodAct", 1, 255, [](tk::Node* n, auto) { au()->touchFoodAct(n, 2); }, 0.167f, false, 2, 2,
         home, 255, 0},
        {"boxInAct", 2, 0, [](tk::Node* n, auto) { au()->boxInAct(n); }, 0.335f, false, 2, 2, home, 255, 0},
        {"boxOutAct", 2, 255, [](tk::Node* n, auto cb) { au()->boxOutAct(n, cb); }, 0.332f, false, 2, 2, home,
         0, 1},
        {"syjAct", 1, 255, [](tk::Node* n, auto cb) { au()->syjAct(n, cb); }, 0.402f, false, 1, 1, home, 255,
         1},
        {"guestInAct", 1, 255, [](tk::Node* n, auto) { au()->guestInAct(n); }, 0.4f, false, 1, 1, home, 255,
         0},
        {"guestOutAct", 1, 255, [](tk::Node* n, auto cb) { au()->guestOutAct(n, cb); }, 0.184f, false, 1, 1,
         home, 0, 1},
        {"startLogoAct", 1, 255, [](tk::Node* n, auto) { au()->startLogoAct(n); }, 2.2f, false, 0.85f, 0.85f,
         home, 0, 0},
        {"jumpInAction remove", 1, 255, [](tk::Node* n, auto) { au()->jumpInAction(n, {5, 6}, true, 0.5f); },
         0.07f, true, 0.5f, 0.5f, tk::Vec2(5, 6), 255, 0},
        {"jumpInAction stay", 1, 255, [](tk::Node* n, auto) { au()->jumpInAction(n, {5, 6}, false, 0.5f); },
         0.07f, false, 0.5f, 0.5f, tk::Vec2(5, 6), 255, 0},
        {"jumpForGuestAction", 1, 255, [](tk::Node* n, auto) { au()->jumpForGuestAction(n, {7, 8}); }, 0.12f,
         true, 1.08f, 1.08f, tk::Vec2(7, 8), 255, 0},
        {"removeBox", 1, 255, [](tk::Node* n, auto) { au()->removeBox(n); }, 0.2f, true, 0.3f, 0.3f, home, 0,
         0},
        {"heartAction blink", 1, 255, [](tk::Node* n, auto) { au()->heartAction(n, true); }, 0.91f, false, 1,
         1, home, 255, 0},
        {"heartAction fade", 1, 255, [](tk::Node* n, auto) { au()->heartAction(n, false); }, 0.31f, false, 1,
         1, home, 0, 0},
        {"tickAction", 2, 255, [](tk::Node* n, auto cb) { au()->tickAction(n, cb); }, 0.234f, false, 2, 2,
         home, 255, 1},
        {"moveUpAction", 1, 255, [](tk::Node* n, auto cb) { au()->moveUpAction(n, cb, 0.1f); }, 1.1f, true, 1,
         1, tk::Vec2(100, 100 + ActionUtil::kMoveUpRise), 0, 1},
        {"catAction", 1, 255, [](tk::Node* n, auto) { au()->catAction(n); }, 0.46f, false, 1, 1, home, 255,
         0},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        // This handle keeps the node usable after a motion with `removed` set has taken it out of
        // the scene, since the checks below still read its scale, position and opacity.
        auto node = tk::Node::create();
        node->setPosition(home);
        node->setScale(m.startScale);
        node->setOpacity(m.startOpacity);
        scene->addChild(node);
        // Declared inside the loop, so each row counts its own call-backs from zero.
        int calls = 0;
        m.start(node, [&] { ++calls; });

        // Stops 2 ms short of the expected end. For a total of 0.07 s this is 68 ms, where the
        // motion must still be running, the node must still be in the scene and no call-back may
        // have come.
        advance(us(m.total) - 2000);
        EXPECT_EQ(node->getParent(), scene.get()) << "removed early";
        EXPECT_GT(node->getNumberOfRunningActions(), 0u) << "ended early";
        EXPECT_EQ(calls, 0);

        // Three more milliseconds lead to 1 ms past the expected end, 71 ms in the same example.
        // Together the two stops pin the end to a window of 3 ms, which leaves room for the 1 ms
        // frames.
        advance(3000);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "still running";
        // Compares both ways: a node that should leave must have no parent, and one that should
        // stay must still have its parent.
        EXPECT_EQ(node->getParent() == nullptr, m.removed);
        EXPECT_FLOAT_EQ(node->getScaleX(), m.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), m.scaleY);
        if (m.position) {
            // Compared with a small tolerance, because the end point may be reached by adding up
            // many small float steps.
            EXPECT_NEAR(node->getPositionX(), m.position->x, 1e-3);
            EXPECT_NEAR(node->getPositionY(), m.position->y, 1e-3);
        }
        if (m.opacity) {
            EXPECT_EQ(node->getOpacity(), *m.opacity);
        }
        EXPECT_EQ(calls, m.callbacks);
        // Clears the scene for the next row. Nodes that their motion has removed are already out
        // of it.
        node->removeFromParent();
    }
}

// Looping motions have no end to check, so they are sampled at the end of several loops, where
// scale and height must be back at the same values each time.
TEST_F(ActionUtilTest, LoopingMotionsComeBackToTheirStartAndKeepGoing) {
    struct Loop {
        const char* name;
        std::function<void(tk::Node*)> start;
        // For the button's pulse this is 0.27 s of lead-in plus one loop of 1 s, so 1.27 s. The
        // other rows have no lead-in and use the same number as for the period.
        float first;  // when the first pass (and any lead-in) ends
        float period; // one loop
        float scale;  // at each loop's end
    };
    const Loop loops[] = {
        {"buttonAction pulse", [](tk::Node* n) { au()->buttonAction(n, true); }, 0.27f + 1.0f, 1.0f, 1.05f},
        {"repeatButtonFunc", [](tk::Node* n) { au()->repeatButtonFunc(n); }, 1.0f, 1.0f, 1.05f},
        {"bubbleForeverAction", [](tk::Node* n) { au()->bubbleForeverAction(n); }, 0.681f, 0.681f, 1.0f},
        {"seatUpDownAction", [](tk::Node* n) { au()->seatUpDownAction(n); }, 0.7f, 0.7f, 1.0f},
    };
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.name);
        auto node = tk::Node::create();
        node->setPosition(40, 50);
        scene->addChild(node);
        l.start(node);
        advance(us(l.first));
        // Samples three loop ends in a row: 1.27, 2.27 and 3.27 s for the button's pulse. A loop
        // that drifts, or that adds to its scale on each pass, fails on a later sample even when
        // the first one is right.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(node->getScale(), l.scale, 1e-3) << i;
            EXPECT_NEAR(node->getPositionY(), 50, 1e-3) << i; // the seat's bob nets to zero
            EXPECT_GT(node->getNumberOfRunningActions(), 0u);
            advance(us(l.period));
        }
        node->removeFromParent();
    }
}

TEST_F(ActionUtilTest, LayerActionWithoutDelayOrCallbackIsOneMove) {
    auto node = tk::Node::create();
    scene->addChild(node);
    au()->layerAction(node, {0, 500});
    // Half of the move's 0.1 s; the second half follows below and ends exactly at the full time.
    advance(50'000);
    // Easing in: halfway through the time it has covered less than half the way.
    EXPECT_LT(node->getPositionY(), 250);
    EXPECT_GT(node->getPositionY(), 0);
    advance(50'000);
    EXPECT_EQ(node->getPosition(), tk::Vec2(0, 500));
    // Nothing may trail the move when neither a delay nor a call-back is given, so the node is
    // idle as soon as it arrives.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Compares three delays to show that the appearance after the delay isn't the same for each: at
// 0.07 s the node jumps to full opacity, while at 0.1 s and at 0 it fades in over several frames.
TEST_F(ActionUtilTest, BubbleActionFadesInstantlyOnlyForDelaySevenHundredths) {
    struct Case {
        float delay;
        bool opaqueRightAfterDelay;
    };
    for (Case c : {Case{0.07f, true}, Case{0.1f, false}, Case{0, false}}) {
        SCOPED_TRACE(c.delay);
        auto node = tk::Node::create();
        scene->addChild(node);
        au()->bubbleAction(node, c.delay, 40);
        // The third argument is the opacity during the wait. It must hold before any frame has
        // run.
        EXPECT_EQ(node->getOpacity(), 40); // set at once
        // Three milliseconds past the delay an instant change is complete, while a fade has only
        // begun and is still under 255.
        advance(us(c.delay) + 3000);
        EXPECT_EQ(node->getOpacity() == 255, c.opaqueRightAfterDelay);
        // Long enough for the rest: the table above has this motion end 0.281 s after its delay
        // (0.481 s with a delay of 0.2 s).
        advance(us(0.3f));
        EXPECT_EQ(node->getOpacity(), 255);
        node->removeFromParent();
    }
}

TEST_F(ActionUtilTest, SmokePlaysItsFramesThenLeaves) {
    // One white 16 by 16 texture, four bytes a pixel, serves for all frames. The frames are
    // therefore told apart by their objects in the cache and not by their pixels.
    auto tex =
        tk::Texture2D::createWithPixels(std::vector<uint8_t>(16 * 16 * 4, 255), 16, 16, false, "smog.png");
    ASSERT_TRUE(tex);
    auto* cache = tk::SpriteFrameCache::getInstance();
    for (int i = 1; i <= ActionUtil::kSmogFrames; ++i) {
        std::string name = "smog_" + std::to_string(i) + ".png";
        // The frames must be in the cache under these names, counted from 1, before the animation
        // starts, as the sprite is later compared with them by name.
        cache->addSpriteFrame(tk::SpriteFrame::createWithTexture(tex, name), name);
    }
    auto smoke = tk::Sprite::create();
    scene->addChild(smoke);
    au()->smogAnimation(smoke);
    for (int i = 1; i <= ActionUtil::kSmogFrames; ++i) {
        // The first step is only 1 ms, so that every sample falls just inside its frame: at 1 ms
        // for frame 1, 51 ms for frame 2, 101 ms for frame 3. Sampling on the multiples of 50 ms
        // would land on the switch itself.
        advance(i == 1 ? 1000 : 50'000);
        ASSERT_TRUE(smoke->getSpriteFrame());
        EXPECT_EQ(smoke->getSpriteFrame(), cache->getSpriteFrameByName("smog_" + std::to_string(i) + ".png"));
    }
    // The last frame is also shown for its full 50 ms before the sprite leaves the scene.
    advance(50'000);
    EXPECT_EQ(smoke->getParent(), nullptr);
}

} // namespace
