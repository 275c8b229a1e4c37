/*
 * Sends touches and keys straight into the EventDispatcher and compares what its listeners log. A
 * touch begins by asking the listeners in priority order; those that answer true claim it and get
 * its later phases, and a claimer that swallows keeps it from the listeners after it. Node
 * listeners also depend on their node: its place in the drawing order, whether it is running, and
 * its removal. Touches are told apart by id, so a test must end a touch or use another id before
 * starting an unrelated one.
 */
#include "engine/core/EventDispatcher.h"
#include "engine/core/Director.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

using Log = std::vector<std::string>;

// Gives each test a running scene on a freshly reset Director. The dispatcher pointer is taken
// once and used across resets, including those made inside a test.
class EventDispatcherTest : public testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }

    Node* addNode(Node* parent, int z) {
        auto n = Node::create();
        // The raw pointer is taken before the handle is moved away. The parent then owns the node,
        // so the result is good only while the node stays in the tree.
        Node* p = n.get();
        parent->addChild(std::move(n), z);
        return p;
    }
    // A listener that logs every phase under `name` and answers began with `claim`.
    RefPtr<EventListenerTouchOneByOne> probe(const std::string& name, bool claim, bool swallow = false) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is captured by copy because the listener lives on after probe returns.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        return l;
    }
    // A listener that refuses the touch logs one entry for a tap, one that claims it logs two.
    void tap(Vec2 p = {10, 10}) {
        ed->dispatchTouch(TouchPhase::Began, 1, p);
        ed->dispatchTouch(TouchPhase::Ended, 1, p);
    }

    RefPtr<Scene> scene;
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    Log log;
};

} // namespace

// Nobody claims here, so every listener is asked and the log shows the full order. Nodes are drawn
// c, a, a2, b and asked in reverse, the topmost first. Fixed priority 0 comes after the nodes, not
// before them.
TEST_F(EventDispatcherTest, PriorityOrderFixedNegativeThenTopmostDrawnThenFixed) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    Node* c = addNode(a, -1);     // drawn before its parent a
    Node* a2 = addNode(scene, 0); // same z as a, arrived later: drawn after a
    ed->addEventListenerWithFixedPriority(probe("fixed5", false), 5);
    ed->addEventListenerWithSceneGraphPriority(probe("a", false), a);
    ed->addEventListenerWithSceneGraphPriority(probe("c", false), c);
    ed->addEventListenerWithFixedPriority(probe("fixed0", false), 0);
    ed->addEventListenerWithSceneGraphPriority(probe("b", false), b);
    ed->addEventListenerWithFixedPriority(probe("fixed-1", false), -1);
    ed->addEventListenerWithSceneGraphPriority(probe("a2", false), a2);
    ed->addEventListenerWithFixedPriority(probe("fixed-9", false), -9);
    ed->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_EQ(log, (Log{"fixed-9.began", "fixed-1.began", "b.began", "a2.began", "a.began", "c.began",
                        "fixed0.began", "fixed5.began"}));

    log.clear();
    b->setLocalZOrder(-5); // now drawn first, so asked last among the nodes
    // Touch 1 was never ended, so a second id keeps this round separate from it.
    ed->dispatchTouch(TouchPhase::Began, 2, {0, 0});
    EXPECT_EQ(log, (Log{"fixed-9.began", "fixed-1.began", "a2.began", "a.began", "c.began", "b.began",
                        "fixed0.began", "fixed5.began"}));
}

TEST_F(EventDispatcherTest, ClaimingAndSwallowing) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows, lowClaims;
        Log expected;
    };
    const Case cases[] = {
        {"claimed and swallowed", true, true, true, {"top.began", "top.moved", "top.ended"}},
        {"claimed, not swallowed",
         true,
         false,
         true,
         {"top.began", "low.began", "top.moved", "low.moved", "top.ended", "low.ended"}},
        {"swallow without a claim lets it pass",
         false,
         true,
         true,
         {"top.began", "low.began", "low.moved", "low.ended"}},
        {"nobody claims", false, false, false, {"top.began", "low.began"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset, which drops the listeners and the scene of the case
        // before.
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        log.clear();
        Node* low = addNode(scene, 0);
        Node* top = addNode(scene, 1);
        ed->addEventListenerWithSceneGraphPriority(probe("top", c.topClaims, c.topSwallows), top);
        ed->addEventListenerWithSceneGraphPriority(probe("low", c.lowClaims), low);
        // The positions do not matter to who is asked: the nodes were given no size, and the
        // dispatcher leaves hit testing to the listener.
        ed->dispatchTouch(TouchPhase::Began, 1, {1, 1});
        ed->dispatchTouch(TouchPhase::Moved, 1, {2, 2});
        ed->dispatchTouch(TouchPhase::Ended, 1, {3, 3});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(EventDispatcherTest, TouchCarriesItsLocations) {
    auto l = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    l->onTouchBegan = [&](Touch* t, Event*) { return seen.push_back(t->getLocation()), true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getStartLocation()); };
    ed->addEventListenerWithFixedPriority(l, 1);
    ed->dispatchTouch(TouchPhase::Began, 7, {10, 20});
    // Moving from (10, 20) to (15, 10) gives the delta (5, -10), and the start location is still
    // (10, 20) when the touch ends.
    ed->dispatchTouch(TouchPhase::Moved, 7, {15, 10});
    ed->dispatchTouch(TouchPhase::Ended, 7, {30, 30});
    ed->dispatchTouch(TouchPhase::Ended, 7, {30, 30}); // already over: ignored
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {5, -10}, {10, 20}}));
}

TEST_F(EventDispatcherTest, ListenersTakePartOnlyWhenTheyMay) {
    Node* running = addNode(scene, 0);
    auto off = Node::create(); // never added to the scene
    Node* paused = addNode(scene, 0);
    Node* hiddenParent = addNode(scene, 0);
    auto disabled = probe("disabled", false);
    disabled->setEnabled(false);
    ed->addEventListenerWithSceneGraphPriority(probe("running", false), running);
    ed->addEventListenerWithSceneGraphPriority(probe("off", false), off.get());
    ed->addEventListenerWithSceneGraphPriority(probe("paused", false), paused);
    ed->addEventListenerWithSceneGraphPriority(probe("inHidden", false), addNode(hiddenParent, 0));
    ed->addEventListenerWithFixedPriority(disabled, 1);
    hiddenParent->setVisible(false); // visibility is the listener's own business (menus check it)
    paused->pause();
    tap();
    // Only who took part is tested here, so sorting removes the order of asking.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"inHidden.began", "running.began"}));

    log.clear();
    paused->resume();
    scene->addChild(off);
    disabled->setEnabled(true);
    tap();
    // All five listeners now take part, and as none claims, each logs just its began.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(EventDispatcherTest, CleanupRemovesANodesListeners) {
    Node* parent = addNode(scene, 0);
    Node* kid = addNode(parent, 0);
    ed->addEventListenerWithSceneGraphPriority(probe("parent", true), parent);
    ed->addEventListenerWithSceneGraphPriority(probe("kid", true), kid);
    ed->addEventListenerWithFixedPriority(probe("fixed", false), 1);
    ASSERT_EQ(ed->listenerCount(), 3u);
    // Both node listeners claim this touch without swallowing it, so two claimers are waiting for
    // its end when their nodes go.
    ed->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    // Removing the parent cleans up its whole subtree, so the kid's listener goes too. The raw
    // node pointers must not be used after this.
    parent->removeFromParent();
    EXPECT_EQ(ed->listenerCount(), 1u);
    log.clear();
    ed->dispatchTouch(TouchPhase::Ended, 1, {0, 0});
    EXPECT_TRUE(log.empty()) << "removed claimers hear nothing more";
}

TEST_F(EventDispatcherTest, AddingAndRemovingDuringDispatch) {
    auto first = EventListenerTouchOneByOne::create();
    auto second = probe("second", true);
    RefPtr<EventListenerTouchOneByOne> added;
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first.began");
        // The second listener is next in line for this very touch, so removal must count at once
        // and not from the next round. On the second tap it is already gone, and removing it again
        // changes nothing.
        ed->removeEventListener(second);
        // The callback runs again on the second tap; without this check it would register another
        // listener.
        if (!added) {
            added = probe("added", false);
            ed->addEventListenerWithFixedPriority(added, 100);
        }
        return false;
    };
    ed->addEventListenerWithFixedPriority(first, 1);
    ed->addEventListenerWithFixedPriority(second, 2);
    tap();
    EXPECT_EQ(log, (Log{"first.began"})) << "removed: nothing more; added: from the next touch";
    EXPECT_FALSE(second->isRegistered());
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"first.began", "added.began"}));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfMidTouch) {
    auto l = probe("self", true);
    // The listener is captured by reference, not as a counted handle, which would make it own
    // itself. The local handle keeps it alive while its own callback removes it.
    l->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("self.moved");
        ed->removeEventListener(l);
    };
    ed->addEventListenerWithFixedPriority(l, 1);
    ed->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    ed->dispatchTouch(TouchPhase::Moved, 1, {1, 0});
    ed->dispatchTouch(TouchPhase::Moved, 1, {2, 0});
    ed->dispatchTouch(TouchPhase::Ended, 1, {2, 0});
    EXPECT_EQ(log, (Log{"self.began", "self.moved"}));
    EXPECT_EQ(ed->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheRound) {
    auto first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event* e) {
        // The second listener would claim the touch, but it is never asked, so it gets no ended
        // either.
        e->stopPropagation();
        log.push_back("first");
        return false;
    };
    ed->addEventListenerWithFixedPriority(first, 1);
    ed->addEventListenerWithFixedPriority(probe("second", true), 2);
    tap();
    EXPECT_EQ(log, (Log{"first"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing) {
    ed->addEventListenerWithFixedPriority(probe("l", true), 1);
    ed->setEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
    ed->setEnabled(true);
    tap();
    // One began and one ended: the tap sent while the dispatcher was off is not delivered later.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventDispatcherTest, BackEscapeAndBackspaceAllArriveAsBackOnce) {
    auto k = EventListenerKeyboard::create();
    std::vector<std::pair<KeyCode, bool>> seen;
    k->onKeyPressed = [&](KeyCode c, Event*) { seen.push_back({c, true}); };
    k->onKeyReleased = [&](KeyCode c, Event*) { seen.push_back({c, false}); };
    Node* n = addNode(scene, 0);
    ed->addEventListenerWithSceneGraphPriority(k, n);
    struct Case {
        KeyCode in, out;
    };
    const Case cases[] = {{KeyCode::BACK, KeyCode::BACK},
                          {KeyCode::ESCAPE, KeyCode::BACK},
                          {KeyCode::BACKSPACE, KeyCode::BACK},
                          {KeyCode::OTHER, KeyCode::OTHER}};
    // The exact comparison also shows that each press and each release arrives once, not once per
    // key name.
    for (const Case& c : cases) {
        seen.clear();
        ed->dispatchKey(c.in, true);
        ed->dispatchKey(c.in, false);
        EXPECT_EQ(seen, (std::vector<std::pair<KeyCode, bool>>{{c.out, true}, {c.out, false}}));
    }
    // Key listeners tied to a node go with it, just as touch listeners do.
    n->removeFromParent();
    seen.clear();
    ed->dispatchKey(KeyCode::BACK, false);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefused) {
    auto l = probe("l", true);
    testing::internal::CaptureStderr();
    ed->addEventListenerWithSceneGraphPriority(l, nullptr);
    ed->addEventListenerWithFixedPriority(nullptr, 1);
    // The refused call with a null node must not leave the listener marked as registered, so this
    // one goes through and only the next counts as a repeat.
    ed->addEventListenerWithFixedPriority(l, 1);
    ed->addEventListenerWithFixedPriority(l, 2); // twice
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ed->listenerCount(), 1u);
    EXPECT_NE(err.find("already registered"), std::string::npos);
    tap();
    // A listener registered twice would have logged four entries for this tap.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventDispatcherTest, ABeganForATouchStillDownCancelsTheOldOne) {
    ed->addEventListenerWithFixedPriority(probe("l", true), 1);
    ed->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    // The old touch has to be cancelled before the new one begins, so a claimer never holds two
    // touches with the same id.
    ed->dispatchTouch(TouchPhase::Began, 1, {5, 5}); // the host never sent the end of the first
    ed->dispatchTouch(TouchPhase::Ended, 1, {5, 5});
    // The touch is already over, so this second end finds no claimer.
    ed->dispatchTouch(TouchPhase::Ended, 1, {5, 5});
    EXPECT_EQ(log, (Log{"l.began", "l.cancelled", "l.began", "l.ended"}));
}
