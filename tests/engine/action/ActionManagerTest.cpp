/*
 * Stops, adds and tears down actions, also from inside callbacks, and checks what still runs and
 * where the nodes end up. Most tests use the fixture's running scene, where each frame driven by
 * advance() steps the director's action manager. The last three build a manager of their own and
 * call update() on it, so no director frame takes part. Whether a node was really freed is read
 * from a flag that a small node subclass sets in its destructor.
 */
#include "ActionFixture.h"
#include <vector>

using namespace tk;

namespace {

using ActionManagerTest = ActionFixture;

// Tells the test when it is destroyed.
class Watched : public Node {
public:
    // The destructor writes through this pointer, so the flag has to outlive the node. A null
    // pointer is allowed and makes the destruction go unreported.
    static RefPtr<Watched> create(bool* gone) {
        auto n = makeRef<Watched>();
        n->gone_ = gone;
        return n;
    }
    ~Watched() override {
        if (gone_) *gone_ = true;
    }

private:
    bool* gone_ = nullptr;
};

TEST_F(ActionManagerTest, StopByTagRemovesOnlyTheMatchingActions) {
    auto n = addNode();
    // The local reference ends with the lambda. The raw pointer it returns stays usable because
    // the running action is still held after runAction().
    auto tagged = [&](int tag, Vec2 d) {
        auto a = MoveBy::create(1, d);
        a->setTag(tag);
        n->runAction(a);
        return a.get();
    };
    Action* first = tagged(1, {1, 0});
    Action* second = tagged(2, {0, 1});
    Action* third = tagged(1, {100, 0});
    EXPECT_EQ(n->getActionByTag(1), first);
    EXPECT_EQ(n->getActionByTag(2), second);
    EXPECT_EQ(n->getActionByTag(3), nullptr);

    n->stopActionByTag(1); // the first with that tag only
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(1), third);

    n->stopActionByTag(3); // unknown: nothing happens
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);

    advance(1'000'000);
    // The two moves left run side by side and add up: (0, 1) and (100, 0) give (100, 1). Had the
    // first still run, x would be 101.
    EXPECT_EQ(n->getPosition(), Vec2(100, 1)); // the stopped move never moved the node
}

TEST_F(ActionManagerTest, StopAllByTagAndStopAll) {
    auto n = addNode();
    // Two of the 5s are neighbours, so a removal loop that steps past the element sliding into the
    // freed place would leave one of them running.
    for (int tag : {5, 6, 5, 5, 7}) {
        auto a = RepeatForever::create(RotateBy::create(1, 10));
        a->setTag(tag);
        n->runAction(a);
    }
    n->stopAllActionsByTag(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(5), nullptr);
    n->stopAllActionsByTag(6);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // No other node has actions here, so the manager's total must fall to 0 along with the node's
    // own count.
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StopActionBeforeItRunsLeavesTheNodeUntouched) {
    auto n = addNode();
    Action* a = n->runAction(MoveTo::create(0.1f, {9, 9}));
    n->stopAction(a);
    // Twice the length of the move, so an action that had survived the stop would have put the
    // node at (9, 9).
    advance(200'000);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

// The node's only owner is its parent: removing it in its own callback must neither crash nor
// leak, and nothing of it may run afterwards.
TEST_F(ActionManagerTest, NodeRemovedDuringItsOwnCallFunc) {
    bool gone = false;
    int after = 0;
    {
        auto n = Watched::create(&gone);
        scene_->addChild(n);
        // The callback captures a raw pointer on purpose: a captured RefPtr would be one more
        // owner, and the node would no longer depend on its parent alone.
        Node* raw = n;
        n->runAction(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([raw] { raw->removeFromParent(); })));
        n->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&after] { ++after; })));
        // This move never ends by itself, so the manager's count can reach 0 only if the removal
        // of the node takes it out.
        n->runAction(RepeatForever::create(MoveBy::create(0.05f, {1, 0})));
    }
    advance(100'000);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    // Goes well past 0.2 s, when the second sequence would have called back had it outlived the
    // node.
    advance(300'000);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionManagerTest, RemoveSelfFreesTheNodeAndItsActions) {
    bool gone = false;
    {
        auto n = Watched::create(&gone);
        scene_->addChild(n);
        n->runAction(Sequence::create(MoveBy::create(0.1f, {1, 1}), RemoveSelf::create()));
        n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    }
    // Stops one microsecond short of the end of the move. The next microsecond finishes it, and
    // the removal runs in that same frame because an instant action needs no time of its own.
    advance(99'999);
    EXPECT_FALSE(gone);
    advance(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// The killer's actions were added first, so in the frame it fires the victim has not been
// stepped yet: it must be skipped, not stepped after its removal.
TEST_F(ActionManagerTest, CallbackRemovingAnotherNodeWithActions) {
    bool gone = false;
    auto victim = Watched::create(&gone);
    Node* raw = victim;
    auto killer = addNode();
    killer->runAction(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([raw] { raw->removeFromParent(); })));
    scene_->addChild(victim);
    victim->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    // From here the scene keeps the victim alive, so raw may be read until the killer fires. After
    // that only the flag may be looked at.
    victim.reset();
    advance(40'000, 10'000);
    // Four frames of 10 ms cover 0.04 s of a 0.1 s move by 1, hence 0.4. The fifth frame reaches
    // 0.05 s and fires the killer.
    EXPECT_NEAR(raw->getPositionX(), 0.4f, 1e-4);
    advance(10'000, 10'000);
    EXPECT_TRUE(gone);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedInACallbackStartTheirClockThen) {
    auto n = addNode();
    auto other = addNode();
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                      other->runAction(MoveBy::create(0.1f, {10, 0}));
                                      n->runAction(MoveBy::create(0.1f, {0, 10}));
                                  })));
    // The delay ends exactly with the tenth frame, so the callback runs there and the new moves
    // get no time from that frame.
    advance(100'000, 10'000);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(n->getPositionY(), 0);
    // Nine frames give the new moves 90 of their 100 ms. If the frame that added them had counted
    // too, they would already be at 10.
    advance(90'000, 10'000);
    EXPECT_LT(other->getPositionX(), 10);
    EXPECT_LT(n->getPositionY(), 10);
    advance(10'000, 10'000);
    EXPECT_EQ(other->getPositionX(), 10); // ends exactly 0.1 s after it was started
    EXPECT_EQ(n->getPositionY(), 10);
}

TEST_F(ActionManagerTest, CallbackStoppingAllOfItsNodesActionsThenStartingANewOne) {
    auto n = addNode();
    n->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    // The callback stops the very sequence it is called from, so that sequence has to survive
    // until the call returns, and the move added afterwards must not be swept away with it.
    n->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* self) {
                                      self->stopAllActions();
                                      self->runAction(MoveTo::create(0.1f, {-5, -5}));
                                  })));
    advance(50'000);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    advance(100'000);
    // An endless move that was still running would have pushed x away from -5.
    EXPECT_EQ(n->getPosition(), Vec2(-5, -5));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfANodeThatLeavesTheTreeAreCleanedUp) {
    bool gone = false;
    auto parent = addNode();
    {
        auto child = Watched::create(&gone);
        parent->addChild(child);
        child->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        // Five seconds long, so after 0.1 s all three actions are still running: two on the child
        // and one on the parent.
        child->runAction(MoveBy::create(5, {1, 1}));
    }
    parent->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    advance(100'000);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 3u);
    parent->removeFromParent(); // cleans up the whole subtree
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    // The parent was the child's last owner. A reference to the child left behind in the manager
    // would keep it alive and the flag unset.
    parent.reset();
    EXPECT_TRUE(gone);
}

TEST_F(ActionManagerTest, RemovedWithoutCleanupTheActionsWaitAndResume) {
    auto n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    advance(500'000);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    n->removeFromParentAndCleanup(false);
    // Far longer than the half second the move has left, so it would finish here if time still
    // counted for it.
    advance(2'000'000);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3); // out of the tree: held
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene_->addChild(n);
    advance(500'000);
    // The move goes on from 0.5 s rather than from the start or from the time spent outside, so
    // another half second completes it.
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionManagerTest, PausedNodeAndPausedDirectorHoldActions) {
    // Both kinds of pause last 0.5 s while frames keep being driven. The move gets only the two
    // unpaused halves, 1 s in all, and so ends at exactly 100.
    auto n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    n->pause();
    advance(500'000);
    EXPECT_EQ(n->getPositionX(), 0);
    n->resume();
    advance(500'000);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    director()->pause();
    advance(500'000);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    director()->resume();
    advance(500'000);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionManagerTest, ManagerRejectsBadAdditions) {
    ActionManager m;
    auto n = Node::create();
    m.addAction(nullptr, n, false);
    m.addAction(MoveBy::create(1, {1, 0}), nullptr, false);
    EXPECT_EQ(m.getNumberOfRunningActions(), 0u);
    auto a = MoveBy::create(1, {1, 0});
    m.addAction(a, n, false);
    m.addAction(a, n, false); // the same action twice would step it twice a frame
    EXPECT_EQ(m.getNumberOfRunningActionsInTarget(n), 1u);
    m.update(1'000'000);
    EXPECT_EQ(n->getPositionX(), 1);
}

TEST_F(ActionManagerTest, ManagerKeepsItsTargetAliveAndReleasesItWhenDone) {
    bool gone = false;
    ActionManager m;
    {
        auto n = Watched::create(&gone);
        m.addAction(MoveBy::create(0.5f, {1, 0}), n, false);
    }
    EXPECT_FALSE(gone);
    // Half of the 0.5 s move. The second update finishes it, and with the action gone the manager
    // lets go of the node it alone still owned.
    m.update(250'000);
    EXPECT_FALSE(gone);
    m.update(250'000);
    EXPECT_TRUE(gone);
    EXPECT_EQ(m.getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ManagerStepsTargetsInTheOrderTheyGotActions) {
    ActionManager m;
    std::vector<int> order;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(Node::create());
        m.addAction(CallFunc::create([&order, i] { order.push_back(i); }), nodes.back(), false);
    }
    // Takes out a middle target. Filling the gap with the last entry would give 0, 1, 4, 3, so the
    // rest must keep their order.
    m.removeAllActionsFromTarget(nodes[2]);
    m.update(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
}

} // namespace
