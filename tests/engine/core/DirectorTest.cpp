/*
 * Steps the Director by hand and checks how it switches scenes, pauses, maps the frame to design
 * coordinates and resets. mainLoop takes the elapsed time in microseconds, and a scene change
 * asked for during a run takes effect in the next frame, so tests call a change, run a frame and
 * then compare. The scenes write their lifecycle calls into the fixture's log, which makes the
 * order of those calls the main thing tested. The Director is one shared object, so each test
 * starts and ends with a reset.
 */
#include "engine/core/Director.h"
#include "engine/action/ActionManager.h"
#include "engine/action/MoveBy.h"
#include "engine/core/EventDispatcher.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

class DirectorTest : public testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        Director::reset();
        // One test changes the frame size, so a fixed size is put back for whatever runs next.
        Director::getInstance()->setFrameSize({1080, 2340});
    }
    // Fetched once and still used after Director::reset, so a reset has to clear this object in
    // place and not replace it.
    Director* d = Director::getInstance();
    std::vector<std::string> log; // outlives the scenes: TearDown's reset still logs into it
};

// A scene that writes its lifecycle into a shared log and keeps a 1 s timer.
class LogScene : public Scene {
public:
    // The log pointer must be set before the scene runs, since the lifecycle methods use it
    // unchecked. The timer captures a raw pointer because a counted handle inside the scene's own
    // timer could keep the scene alive.
    static RefPtr<LogScene> create(std::string name, std::vector<std::string>* log) {
        RefPtr<LogScene> s(new LogScene());
        s->init();
        s->setName(std::move(name));
        s->log_ = log;
        s->schedule([p = s.get()](float) { ++p->ticks; }, 1.0f, "tick");
        return s;
    }
    // Each override calls the base class first, so an entry means the base step has already
    // finished.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ".finish");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(getName() + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(getName() + ".cleanup");
    }
    int ticks = 0;

private:
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(DirectorTest, SceneStackTransitionsInOrder) {
    auto a = LogScene::create("A", &log);
    auto b = LogScene::create("B", &log);
    auto c = LogScene::create("C", &log);

    d->runWithScene(a);
    EXPECT_EQ(log, (Log{"A.enter", "A.finish"})) << "the first scene runs at once";
    EXPECT_EQ(d->getRunningScene(), a.get());

    log.clear();
    // Pushing only queues B. A stays the running scene until the next mainLoop makes the switch.
    d->pushScene(b);
    EXPECT_TRUE(log.empty()) << "switching waits for the frame";
    EXPECT_EQ(d->getRunningScene(), a.get());
    d->mainLoop(16'667);
    EXPECT_EQ(log, (Log{"A.exit", "B.enter", "B.finish"})) << "a pushed-over scene is not cleaned up";
    EXPECT_EQ(d->getSceneCount(), 2u);
    EXPECT_TRUE(a->isScheduled("tick"));

    log.clear();
    // B is replaced for good, so it gets cleanup after exit and loses its timer. The count stays
    // 2: A below, C on top.
    d->replaceScene(c);
    d->mainLoop(16'667);
    EXPECT_EQ(log, (Log{"B.exit", "B.cleanup", "C.enter", "C.finish"}));
    EXPECT_FALSE(b->isScheduled("tick"));
    EXPECT_EQ(d->getSceneCount(), 2u);

    log.clear();
    d->popScene();
    d->mainLoop(16'667);
    EXPECT_EQ(log, (Log{"C.exit", "C.cleanup", "A.enter", "A.finish"}));
    EXPECT_EQ(d->getRunningScene(), a.get());
    EXPECT_EQ(d->getSceneCount(), 1u);
    EXPECT_FALSE(d->isEnded());

    log.clear();
    d->popScene();
    EXPECT_TRUE(d->isEnded()) << "popping the last scene ends the app";
}

// A sees 1.5 s, then 1 s in the frame that makes the switch, then 1 s after the pop: 3.5 s and 3
// ticks. If covered time counted, it would be 7.5 s and 7 ticks.
TEST_F(DirectorTest, PushedSceneKeepsItsTimeWhileCovered) {
    auto a = LogScene::create("A", &log);
    auto b = LogScene::create("B", &log);
    d->runWithScene(a);
    d->mainLoop(1'500'000);
    EXPECT_EQ(a->ticks, 1);
    d->pushScene(b);
    for (int i = 0; i < 5; ++i) d->mainLoop(1'000'000);
    EXPECT_EQ(a->ticks, 2) << "only the frame that switched ran A";
    d->popScene();
    // A frame of zero length carries out the pending pop without moving A's timer on.
    d->mainLoop(0);
    d->mainLoop(1'000'000);
    EXPECT_EQ(a->ticks, 3);
}

TEST_F(DirectorTest, ChangesWithinOneFrameCollapse) {
    auto a = LogScene::create("A", &log);
    auto b = LogScene::create("B", &log);
    auto c = LogScene::create("C", &log);
    d->runWithScene(a);
    log.clear();
    // push then pop before any frame: nothing changes for A
    d->pushScene(b);
    // B never entered, so it gets cleanup without an exit, and A is neither left nor entered
    // again.
    d->popScene();
    d->mainLoop(16'667);
    EXPECT_EQ(log, (Log{"B.cleanup"}));
    EXPECT_EQ(d->getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());

    log.clear();
    // push then replace: the pushed scene never ran; A stays below, not cleaned up
    auto b2 = LogScene::create("B2", &log);
    d->pushScene(b2);
    // The replace takes B2's place and not A's. A is therefore only covered by C: it exits, keeps
    // its timer and still counts as the second scene on the stack.
    d->replaceScene(c);
    d->mainLoop(16'667);
    EXPECT_EQ(log, (Log{"B2.cleanup", "A.exit", "C.enter", "C.finish"}));
    EXPECT_TRUE(a->isScheduled("tick"));
    EXPECT_EQ(d->getSceneCount(), 2u);
}

TEST_F(DirectorTest, PopToRootSceneCleansEveryPoppedScene) {
    auto a = LogScene::create("A", &log);
    d->runWithScene(a);
    auto b = LogScene::create("B", &log);
    auto c = LogScene::create("C", &log);
    d->pushScene(b);
    d->mainLoop(0);
    d->pushScene(c);
    d->mainLoop(0);
    log.clear();
    d->popToRootScene();
    d->mainLoop(0);
    // B had already exited when C covered it, so only cleanup is left for it, while the running C
    // gets both steps.
    EXPECT_EQ(log, (Log{"B.cleanup", "C.exit", "C.cleanup", "A.enter", "A.finish"}));
    EXPECT_EQ(d->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotInput) {
    auto scene = Scene::create();
    d->runWithScene(scene);
    auto n = Node::create();
    Node* np = n.get();
    scene->addChild(std::move(n));
    int ticks = 0, touches = 0;
    np->schedule([&](float) { ++ticks; }, 0.5f, "t");
    np->runAction(MoveBy::create(1.0f, {100, 0}));
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, np);

    d->pause();
    // These ten frames add up to 1 s, enough for two ticks and the whole move if the pause did not
    // hold.
    for (int i = 0; i < 10; ++i) d->mainLoop(100'000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(np->getPositionX(), 0);
    d->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, {5, 5});
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(d->getTotalFrames(), 10u) << "frames still run (and draw) while paused";

    d->resume();
    // One frame of 1 s fires the 0.5 s timer twice and completes the move. The paused second is
    // not made up, or there would be four ticks.
    d->mainLoop(1'000'000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(np->getPositionX(), 100);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    auto scene = Scene::create();
    d->runWithScene(scene);
    int ticks = 0, draws = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    d->setDrawHook([&](Scene&) { ++draws; });
    d->stopAnimation();
    d->mainLoop(16'667);
    EXPECT_EQ(ticks + draws, 0);
    // Unlike pause, which still counts and draws frames, a stopped animation skips the frame
    // altogether.
    EXPECT_EQ(d->getTotalFrames(), 0u);
    d->startAnimation();
    d->mainLoop(16'667);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(draws, 1);
    // The hook refers to a local variable, so it must be gone before the test body returns.
    d->setDrawHook(nullptr);
}

// The design height is fixed at 1385 and the width follows the frame's shape: 1080 x 2340 gives
// 1385 * 1080 / 2340, about 639.2. Frame coordinates start at the top left with y down, design
// coordinates at the bottom left with y up, so the frame's (0, 0) becomes (0, 1385).
TEST_F(DirectorTest, FixedHeightViewFollowsTheFrame) {
    struct Case {
        Size frame;
        float visibleWidth, scale;
    };
    const Case cases[] = {
        {{1080, 2340}, 1385.0f * 1080 / 2340, 1385.0f / 2340},
        {{720, 1280}, 1385.0f * 720 / 1280, 1385.0f / 1280},
        {{640, 1385}, 640, 1},
    };
    for (const Case& c : cases) {
        d->setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(d->getVisibleSize().width, c.visibleWidth);
        EXPECT_FLOAT_EQ(d->getVisibleSize().height, 1385);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
        EXPECT_FLOAT_EQ(d->getContentScaleFactor(), c.scale);
        Vec2 topLeft = d->frameToDesign({0, 0});
        Vec2 bottomRight = d->frameToDesign({c.frame.width, c.frame.height});
        EXPECT_FLOAT_EQ(topLeft.x, 0);
        EXPECT_FLOAT_EQ(topLeft.y, 1385);
        EXPECT_NEAR(bottomRight.x, c.visibleWidth, 1e-3f);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3f);
    }
    testing::internal::CaptureStderr();
    d->setFrameSize({0, 100});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("positive"), std::string::npos);
    EXPECT_EQ(d->getFrameSize(), Size(640, 1385)) << "a bad size changes nothing";
}

TEST_F(DirectorTest, ResetDropsEverythingAndRunsHooks) {
    // The hook outlives this test, so its counter is static and it is registered only once.
    // Repeating the test in one process would otherwise add a second hook, and one reset would
    // count twice.
    static int hookRuns = 0;
    static bool registered = false;
    if (!registered) {
        Director::addResetHook([] { ++hookRuns; });
        registered = true;
    }
    auto a = LogScene::create("A", &log);
    d->runWithScene(a);
    auto n = Node::create();
    // This node is in no scene, so its action has to be dropped by the reset itself and not by a
    // scene's cleanup.
    n->runAction(MoveBy::create(5, {1, 1}));
    d->getEventDispatcher()->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
    d->pause();
    log.clear();
    int before = hookRuns;
    Director::reset();
    EXPECT_EQ(log, (Log{"A.exit", "A.cleanup"}));
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getSceneCount(), 0u);
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_EQ(d->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d->getEventDispatcher()->listenerCount(), 0u);
    EXPECT_FALSE(d->isPaused());
    EXPECT_EQ(hookRuns, before + 1);
}

TEST_F(DirectorTest, BadSceneCallsAreRefused) {
    testing::internal::CaptureStderr();
    d->runWithScene(nullptr);
    d->replaceScene(nullptr);
    d->pushScene(nullptr);
    d->popScene();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d->getSceneCount(), 0u);
    // Popping an empty stack is refused with a message, whereas popping the last scene ends the
    // app.
    EXPECT_FALSE(d->isEnded());
    for (const char* what : {"runWithScene", "replaceScene", "pushScene", "popScene"})
        EXPECT_NE(err.find(what), std::string::npos) << what;
}
