/*
 * Checks that engine actions reach exact end values at an exact microsecond, and that cloning,
 * reversing, easing and bad arguments behave as callers expect. endCases builds a table of
 * factories, durations and end checks; ActionEndState runs each row on one node and a clone of the
 * action on a second, both prepared by setStart. The ActionValues tests cover what the table
 * cannot: values midway, progress targets, reversal and refused arguments. Time moves only when a
 * test steps it, in microseconds, through advance or the director's mainLoop.
 */
#include "ActionFixture.h"
#include <functional>
#include <string>

using namespace tk;

namespace {

using ActionValues = ActionFixture;

// A node with a fill percentage, standing in for a progress bar.
class Bar : public Node, public PercentageTarget {
public:
    static RefPtr<Bar> create() { return makeRef<Bar>(); }
    void setPercentage(float p) override { percentage_ = p; }
    float getPercentage() const override { return percentage_; }

private:
    // Starting above zero shows that ProgressTo runs from the current value: halfway to 73.3 is
    // 41.65 from here, but 36.65 from 0.
    float percentage_ = 10;
};

// Every case starts from this state.
void setStart(Node& n) {
    // Expected values of the relative rows in endCases build on these numbers, so both must change
    // together. MoveBy (3, -4) ends at (13, 16), and RotateBy 725 ends at 755, not wrapped into
    // one turn.
    n.setPosition(10, 20);
    n.setScale(2);
    n.setRotation(30);
    // A value between the two extremes, so that FadeIn and FadeOut both have to change it.
    n.setOpacity(100);
    n.setVisible(true);
}

// One row of the table. It holds a factory, not a finished action, so the test body builds a fresh
// action for itself.
struct EndCase {
    std::string name;
    std::function<RefPtr<FiniteTimeAction>()> make;
    Micros duration;
    std::function<void(const Node&)> check; // the exact end state
};

// Compares without tolerance on purpose: an action that ends a rounding error away from its target
// must fail.
void expectPosition(const Node& n, float x, float y) {
    EXPECT_EQ(n.getPositionX(), x);
    EXPECT_EQ(n.getPositionY(), y);
}

const Vec2 kOdd{100.3f, -7.1f}; // not reachable by adding float steps: only an exact end lands on it

std::vector<EndCase> endCases() {
    return {
        {"MoveTo", [] { return MoveTo::create(0.5f, kOdd); }, 500'000,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.7f, {3, -4});
         },
         700'000, [](const Node& n) { expectPosition(n, 13, 16); }},
        {"MoveToZeroDuration", [] { return MoveTo::create(0, kOdd); }, 0,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"MoveToNegativeDurationIsInstant", [] { return MoveTo::create(-1, kOdd); }, 0,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"ScaleToUniform", [] { return ScaleTo::create(0.4f, 0.3f); }, 400'000,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.3f);
             EXPECT_EQ(n.getScaleY(), 0.3f);
         }},
        {"ScaleToXY", [] { return ScaleTo::create(0.4f, 0.7f, 1.3f); }, 400'000,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.7f);
             EXPECT_EQ(n.getScaleY(), 1.3f);
         }},
        {"ScaleByXY", [] { return ScaleBy::create(0.25f, 1.5f, 0.5f); }, 250'000,
         [](const Node& n) {
             // Each factor multiplies the starting scale of 2 on its own axis: 2 * 1.5 = 3 and 2 *
             // 0.5 = 1.
             EXPECT_EQ(n.getScaleX(), 3.0f);
             EXPECT_EQ(n.getScaleY(), 1.0f);
         }},
        {"RotateToShortWay", [] { return RotateTo::create(0.3f, -90); }, 300'000,
         [](const Node& n) { EXPECT_EQ(n.getRotation(), -90); }},
        {"RotateBy", [] { return RotateBy::create(1.1f, 725); }, 1'100'000,
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 755); }},
        {"FadeIn", [] { return FadeIn::create(0.2f); }, 200'000,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, 200'000,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.2f, 77); }, 200'000,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 77); }},
        {"DelayTimeChangesNothing", [] { return DelayTime::create(0.35f); }, 350'000,
         [](const Node& n) {
             expectPosition(n, 10, 20);
             EXPECT_EQ(n.getOpacity(), 100);
         }},
        {"Place", [] { return Place::create(kOdd); }, 0,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"Hide", [] { return Hide::create(); }, 0, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"HideThenShow", [] { return Sequence::create(Hide::create(), Show::create()); }, 0,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"BezierTo",
         [] {
             // Two control points come first and the end point last; only the last may show in the
             // final position.
             return BezierTo::create(0.3f, {{50, 300}, {-80, 90}, kOdd});
         },
         300'000, [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"BezierBy",
         [] {
             // The points are offsets from the start, so the end is (10 + 5, 20 - 6).
             return BezierBy::create(0.3f, {{50, 300}, {-80, 90}, {5, -6}});
         },
         300'000, [](const Node& n) { expectPosition(n, 15, 14); }},
        {"SequenceOfTwo",
         [] { return Sequence::create(MoveTo::create(0.2f, kOdd), ScaleTo::create(0.3f, 0.6f)); }, 500'000,
         [](const Node& n) {
             expectPosition(n, kOdd.x, kOdd.y);
             EXPECT_EQ(n.getScale(), 0.6f);
         }},
        {"SequenceFromList",
         [] {
             // The durations add up, 0.1 + 0.05 + 0.1 + 0.01 = 0.26 s, with the delay adding time
             // and nothing else.
             return Sequence::create({MoveBy::create(0.1f, {1, 0}), DelayTime::create(0.05f),
                                      RotateTo::create(0.1f, 12), FadeTo::create(0.01f, 9)});
         },
         260'000,
         [](const Node& n) {
             expectPosition(n, 11, 20);
             EXPECT_EQ(n.getRotation(), 12);
             EXPECT_EQ(n.getOpacity(), 9);
         }},
        {"SpawnEndsWithLongest",
         [] { return Spawn::create(MoveTo::create(0.2f, kOdd), FadeTo::create(0.5f, 3)); }, 500'000,
         [](const Node& n) {
             // The move is over at 0.2 s and must hold its end value while the fade runs on to 0.5
             // s.
             expectPosition(n, kOdd.x, kOdd.y);
             EXPECT_EQ(n.getOpacity(), 3);
         }},
        {"Repeat",
         [] {
             // Every round has to start where the previous one ended: seven rounds of (1, 2) add
             // (7, 14) to (10, 20).
             return Repeat::create(MoveBy::create(0.1f, {1, 2}), 7);
         },
         700'000, [](const Node& n) { expectPosition(n, 17, 34); }},
        {"RepeatOfSequence",
         [] {
             // A round lasts 0.1 s and moves the node by (4 - 3, 0 + 1), so five rounds add (5,
             // 5).
             return Repeat::create(
                 Sequence::create(MoveBy::create(0.05f, {4, 0}), MoveBy::create(0.05f, {-3, 1})), 5);
         },
         500'000, [](const Node& n) { expectPosition(n, 15, 25); }},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveTo::create(0.4f, kOdd)); }, 400'000,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"EaseSineOut", [] { return EaseSineOut::create(MoveTo::create(0.4f, kOdd)); }, 400'000,
         [](const Node& n) { expectPosition(n, kOdd.x, kOdd.y); }},
        {"EaseSineInOut", [] { return EaseSineInOut::create(RotateTo::create(0.4f, 61.7f)); }, 400'000,
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 61.7f); }},
        {"EaseIn", [] { return EaseIn::create(ScaleTo::create(0.4f, 0.37f), 2.5f); }, 400'000,
         [](const Node& n) { EXPECT_EQ(n.getScale(), 0.37f); }},
        {"EaseOutOfSequence",
         [] {
             // The easing bends the time of the whole sequence, yet both children must still
             // finish, including the one that ended earlier.
             return EaseOut::create(Sequence::create(MoveTo::create(0.2f, kOdd), FadeOut::create(0.2f)), 3);
         },
         400'000,
         [](const Node& n) {
             expectPosition(n, kOdd.x, kOdd.y);
             EXPECT_EQ(n.getOpacity(), 0);
         }},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase;
// it makes failures show the row's name instead of raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter interface, since the fixture is already a test class and TestWithParam
// would bring in a second Test base.
class ActionEndState : public ActionFixture, public ::testing::WithParamInterface<EndCase> {};

// Each action, and a clone of it running at the same time on another node, reaches its exact end
// values at exactly its duration, and not one µs earlier.
TEST_P(ActionEndState, EndsExactlyAtItsDuration) {
    const EndCase& c = GetParam();
    auto a = addNode(), b = addNode();
    setStart(*a);
    setStart(*b);
    auto action = c.make();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->getDurationMicros(), c.duration);
    // Cloned before either action runs, so the copy must carry the full settings and no progress.
    RefPtr<Action> copy = action->clone();
    a->runAction(action);
    b->runAction(copy);
    if (c.duration > 0) {
        // Stopping one microsecond short catches an early end; the single microsecond after it
        // catches a late one.
        advance(c.duration - 1);
        EXPECT_EQ(a->getNumberOfRunningActions(), 1u) << "ended early";
        EXPECT_EQ(b->getNumberOfRunningActions(), 1u) << "clone ended early";
        advance(1);
    } else {
        // An instant action still needs a frame to be carried out, so one is run with no time
        // passing.
        director()->mainLoop(0);
    }
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    {
        SCOPED_TRACE("original");
        c.check(*a);
    }
    {
        SCOPED_TRACE("clone");
        c.check(*b);
    }
}

// The row names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Actions, ActionEndState, ::testing::ValuesIn(endCases()),
                         [](const auto& p) { return p.param.name; });

TEST_F(ActionValues, ProgressActionsDriveThePercentageExactly) {
    auto bar = Bar::create();
    scene_->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 73.3f));
    advance(250'000);
    // Midway values carry rounding, so they get a tolerance; the end value below must match
    // exactly.
    EXPECT_NEAR(bar->getPercentage(), 10 + (73.3f - 10) / 2, 1e-3);
    advance(250'000);
    EXPECT_EQ(bar->getPercentage(), 73.3f);

    bar->runAction(ProgressFromTo::create(0.2f, 100, 0.7f));
    // One microsecond of 200'000 moves the bar by about 0.0005, so it still reads nearly 100. That
    // proves the action starts from its own first value and not from the 73.3 left by the previous
    // one.
    director()->mainLoop(1);
    EXPECT_NEAR(bar->getPercentage(), 100, 1e-2);
    advance(200'000);
    EXPECT_EQ(bar->getPercentage(), 0.7f);
}

TEST_F(ActionValues, ProgressOnANodeWithoutPercentageChangesNothingAndEnds) {
    auto n = addNode();
    setStart(*n);
    n->runAction(ProgressTo::create(0.1f, 50));
    advance(100'000);
    // With nothing to drive, the action must still run out its time and leave the node.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    expectPosition(*n, 10, 20);
}

TEST_F(ActionValues, RotateToTakesTheShortWayRound) {
    auto n = addNode();
    n->setRotation(350);
    n->runAction(RotateTo::create(1, 10));
    advance(500'000);
    EXPECT_NEAR(n->getRotation(), 360, 1e-3); // half of the 20° turn through north, not 170° back
    advance(500'000);
    // The turn that passed 360 halfway arrives at 370, the same heading, but the node must end on
    // the target as it was given.
    EXPECT_EQ(n->getRotation(), 10);
}

TEST_F(ActionValues, MidwayValuesFollowTheCurve) {
    struct Mid {
        const char* name;
        RefPtr<ActionInterval> action;
        float expectedX; // after half the duration, from x = 0 towards x = 100
    };
    // At t = 0.5 the sine curves give 1 - cos(45°) = 0.29289 and sin(45°) = 0.70711. Rate 2 gives
    // 0.5 squared = 0.25 going in and the square root of 0.5 going out. The bezier sums 3 * 0.5 *
    // 0.25 * 100 + 0.125 * 100 = 50.
    const Mid cases[] = {
        {"linear", MoveTo::create(1, {100, 0}), 50},
        {"sine in", EaseSineIn::create(MoveTo::create(1, {100, 0})), 29.289f},
        {"sine out", EaseSineOut::create(MoveTo::create(1, {100, 0})), 70.711f},
        {"sine in-out", EaseSineInOut::create(MoveTo::create(1, {100, 0})), 50},
        {"rate in 2", EaseIn::create(MoveTo::create(1, {100, 0}), 2), 25},
        {"rate out 2", EaseOut::create(MoveTo::create(1, {100, 0}), 2), 70.711f},
        {"bezier", BezierTo::create(1, {{0, 0}, {100, 0}, {100, 0}}), 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setStart is left out here because the expected values count from x = 0, not 10.
        auto n = addNode();
        n->runAction(c.action);
        advance(500'000);
        EXPECT_NEAR(n->getPositionX(), c.expectedX, 1e-2);
    }
}

// Running an action and then its reverse puts the node back where it started.
TEST_F(ActionValues, ReverseUndoesTheNaturallyReversibleActions) {
    struct Rev {
        const char* name;
        RefPtr<FiniteTimeAction> action;
    };
    // Whole offsets and power-of-two factors have exact float inverses, such as 4 and 0.25, which
    // lets the checks below compare without tolerance.
    const Rev cases[] = {
        {"MoveBy", MoveBy::create(0.3f, {8, -16})},
        {"ScaleBy", ScaleBy::create(0.3f, 4, 0.5f)},
        {"RotateBy", RotateBy::create(0.3f, -45)},
        {"DelayTime", DelayTime::create(0.3f)},
        {"BezierBy", BezierBy::create(0.3f, {{4, 8}, {16, -8}, {32, 64}})},
        {"Sequence", Sequence::create(MoveBy::create(0.1f, {4, 0}), RotateBy::create(0.2f, 90),
                                      ScaleBy::create(0.1f, 2))},
        {"Spawn", Spawn::create(MoveBy::create(0.1f, {0, 8}), RotateBy::create(0.2f, 30))},
        {"EaseSineIn", EaseSineIn::create(MoveBy::create(0.2f, {16, 16}))},
        {"Repeat", Repeat::create(MoveBy::create(0.1f, {2, 2}), 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        setStart(*n);
        // Taken before the action has run, so the reverse can rest only on the arguments and not
        // on a recorded start.
        RefPtr<Action> back = c.action->reverse();
        ASSERT_TRUE(back);
        // The reverse is held as a plain Action while Sequence takes finite ones; the cast holds
        // because the reverse of a finite action is finite too.
        n->runAction(
            Sequence::create(c.action, RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(back.get()))));
        // Longer than any pair in the table needs; the Sequence row is the longest with 0.4 s each
        // way.
        advance(2'000'000);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        expectPosition(*n, 10, 20);
        EXPECT_EQ(n->getScaleX(), 2);
        EXPECT_EQ(n->getScaleY(), 2);
        EXPECT_EQ(n->getRotation(), 30);
    }
}

TEST_F(ActionValues, FadeInAndFadeOutReverseIntoEachOther) {
    auto n = addNode();
    n->setOpacity(0);
    auto in = FadeIn::create(0.1f);
    auto back = in->reverse();
    ASSERT_TRUE(back);
    n->runAction(Sequence::create(in, RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(back.get()))));
    // Stops right on the seam, where the first fade is complete and the second has used no time
    // yet.
    advance(100'000);
    EXPECT_EQ(n->getOpacity(), 255);
    advance(100'000);
    EXPECT_EQ(n->getOpacity(), 0);
}

// These actions know only their target, and the value to go back to is not known until they run,
// so reverse gives null.
TEST_F(ActionValues, AbsoluteActionsHaveNoReverse) {
    EXPECT_FALSE(MoveTo::create(1, {1, 1})->reverse());
    EXPECT_FALSE(ScaleTo::create(1, 2)->reverse());
    EXPECT_FALSE(BezierTo::create(1, {})->reverse());
    EXPECT_FALSE(Place::create({1, 1})->reverse());
    // a composite is reversible only when every child is
    EXPECT_FALSE(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse());
    EXPECT_FALSE(ScaleBy::create(1, 0)->reverse()); // no inverse of a zero factor
}

TEST_F(ActionValues, BadArgumentsGiveNoAction) {
    EXPECT_FALSE(CallFunc::create(nullptr));
    EXPECT_FALSE(CallFuncN::create(nullptr));
    EXPECT_FALSE(Repeat::create(nullptr, 3));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(EaseSineIn::create(nullptr));
    // The rate is an exponent on the time, so it must be above zero: 0 would put the action at its
    // end from the start.
    EXPECT_FALSE(EaseIn::create(MoveBy::create(1, {1, 1}), 0));
    // Easing out raises time to 1 / rate, which for a negative rate grows without bound near the
    // start.
    EXPECT_FALSE(EaseOut::create(MoveBy::create(1, {1, 1}), -2));
    // a null child is skipped, the rest still runs
    auto seq = Sequence::create({MoveBy::create(0.1f, {1, 0}), nullptr, MoveBy::create(0.1f, {0, 1})});
    ASSERT_TRUE(seq);
    // Only the two real children count towards the length, so the null leaves no gap.
    EXPECT_EQ(seq->getDurationMicros(), 200'000);
    auto n = addNode();
    n->runAction(seq);
    advance(200'000);
    expectPosition(*n, 1, 1);
}

} // namespace
