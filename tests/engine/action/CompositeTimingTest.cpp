#include "ActionFixture.h"
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tk;

namespace {

using CompositeTiming = ActionFixture;

TEST_F(CompositeTiming, SequenceHandsTheRestOfAFrameToTheNextChild) {
    auto n = addNode();
    n->runAction(Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100})));
    director()->mainLoop(300'000); // one long frame: 0.25 s of the first, 0.05 s of the second
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
}

TEST_F(CompositeTiming, OneLongFrameRunsAWholeSequenceInOrder) {
    auto n = addNode();
    std::vector<std::string> seen;
    auto note = [&](std::string what) { return CallFunc::create([&seen, what] { seen.push_back(what); }); };
    n->runAction(Sequence::create(note("a"), DelayTime::create(0.1f), note("b"), MoveTo::create(0.1f, {5, 5}),
                                  note("c")));
    director()->mainLoop(10'000'000);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A chain of short steps fires each callback in the frame that contains its exact time: leftover
// time is carried into the next child, so the chain does not slip by a frame per link.
TEST_F(CompositeTiming, ChainsOfShortActionsDoNotDrift) {
    auto n = addNode();
    std::vector<uint64_t> firedInFrame;
    std::vector<RefPtr<FiniteTimeAction>> chain;
    for (int k = 0; k < 30; ++k) {
        chain.push_back(DelayTime::create(0.1f));
        chain.push_back(CallFunc::create([&] { firedInFrame.push_back(director()->getTotalFrames()); }));
    }
    n->runAction(Sequence::create(chain));
    const Micros dt = 16'667;
    advance(3'100'000, dt);
    ASSERT_EQ(firedInFrame.size(), 30u);
    for (int k = 1; k <= 30; ++k) {
        // frame f covers (f * dt, (f + 1) * dt]
        uint64_t expected = static_cast<uint64_t>((k * 100'000 + dt - 1) / dt) - 1;
        EXPECT_EQ(firedInFrame[k - 1], expected) << "callback " << k;
    }
}

struct CountCase {
    std::string name;
    // builds the action; the callbacks add to the counter
    std::function<RefPtr<Action>(int& counter)> make;
    Micros runFor;
    int expected;
};

RefPtr<CallFunc> bump(int& c) {
    return CallFunc::create([&c] { ++c; });
}

std::vector<CountCase> countCases() {
    return {
        {"RepeatOfInstant", [](int& c) { return Repeat::create(bump(c), 5); }, 16'667, 5},
        {"RepeatOfInstantSequence",
         [](int& c) { return Repeat::create(Sequence::create(bump(c), bump(c)), 3); }, 16'667, 6},
        {"NestedRepeats",
         [](int& c) {
             auto inner = Repeat::create(Sequence::create(bump(c), DelayTime::create(0.01f)), 3);
             return Repeat::create(Sequence::create(DelayTime::create(0.05f), bump(c), inner), 4);
         },
         1'000'000, 16},
        {"NestedSequences",
         [](int& c) {
             auto leaf = Sequence::create(DelayTime::create(0.02f), bump(c));
             auto mid = Sequence::create(leaf, leaf->clone() ? cloneAs(*leaf) : nullptr, bump(c));
             return Sequence::create(mid, cloneAs(*mid), Sequence::create(bump(c)));
         },
         1'000'000, 7},
        {"RepeatZeroTimes", [](int& c) { return Repeat::create(bump(c), 0); }, 100'000, 0},
        {"SpawnOfInstants", [](int& c) { return Spawn::create(bump(c), bump(c), DelayTime::create(0.1f)); },
         200'000, 2},
        {"RepeatForeverOfInstantOncePerFrame", [](int& c) { return RepeatForever::create(bump(c)); },
         10 * 16'667, 10},
        // 10 whole runs, and at exactly 1 s the 11th run's leading call
        {"RepeatForeverOfSequenceWithInstants",
         [](int& c) {
             return RepeatForever::create(Sequence::create(bump(c), DelayTime::create(0.1f), bump(c)));
         },
         1'000'000, 21},
        {"RepeatForeverOfRepeat",
         [](int& c) {
             return RepeatForever::create(
                 Repeat::create(Sequence::create(DelayTime::create(0.1f), bump(c)), 2));
         },
         1'050'000, 10},
    };
}

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CallbackCount : public ActionFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CallbackCount, FiresTheExactNumberOfTimes) {
    const CountCase& c = GetParam();
    int counter = 0;
    auto n = addNode();
    n->runAction(c.make(counter));
    advance(c.runFor);
    EXPECT_EQ(counter, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Composites, CallbackCount, ::testing::ValuesIn(countCases()),
                         [](const auto& p) { return p.param.name; });

TEST_F(CompositeTiming, NestedRepeatFiresEachCallbackAtItsExactTime) {
    auto n = addNode();
    std::vector<Micros> times;
    auto stamp = CallFunc::create([&] { times.push_back(director()->getTotalTime()); });
    // 3 × (0.2 s, stamp) inside 2 × (..., 0.1 s): stamps at 0.2, 0.4, 0.6, 0.9, 1.1, 1.3
    n->runAction(
        Repeat::create(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.2f), stamp), 3),
                                        DelayTime::create(0.1f)),
                       2));
    advance(2'000'000, 10'000); // 10 ms frames: frame k runs with getTotalTime() = k * 10 ms before its end
    const std::vector<Micros> expected{190'000, 390'000, 590'000, 890'000, 1'090'000, 1'290'000};
    EXPECT_EQ(times, expected);
}

// An hour of 60 Hz frames: a 1 s loop fires exactly once per second, and a looping move has
// covered exactly its distance.
TEST_F(CompositeTiming, RepeatForeverDoesNotDriftOverALongRun) {
    auto counter = addNode();
    auto mover = addNode();
    int fired = 0;
    counter->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), bump(fired))));
    mover->runAction(RepeatForever::create(MoveBy::create(0.5f, {1, 0})));
    Micros now = 0;
    for (uint64_t i = 0; i < 60ull * 3600; ++i) {
        Micros dt = frame60(i);
        director()->mainLoop(dt);
        now += dt;
        if (i % 997 == 0) {
            ASSERT_EQ(fired, now / 1'000'000) << "at frame " << i;
        }
    }
    EXPECT_EQ(now, 3600ll * 1'000'000);
    EXPECT_EQ(fired, 3600);
    EXPECT_EQ(mover->getPositionX(), 7200);
}

TEST_F(CompositeTiming, RepeatSplitsAFrameBetweenRuns) {
    auto n = addNode();
    n->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3));
    director()->mainLoop(150'000);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    director()->mainLoop(150'000);
    EXPECT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTiming, EasedSequenceReachesItsChildrenInOrder) {
    auto n = addNode();
    int reached = 0;
    n->runAction(EaseSineIn::create(
        Sequence::create(MoveTo::create(0.5f, {50, 0}), bump(reached), MoveTo::create(0.5f, {50, 50}))));
    advance(500'000);
    // sine-in is slow at first: halfway in time is well before halfway along the sequence
    EXPECT_EQ(reached, 0);
    EXPECT_LT(n->getPositionX(), 50);
    advance(500'000);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

} // namespace
