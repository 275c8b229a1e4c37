// Costs of the engine core: timers, tree building, touch dispatch and a whole scene frame.
#include "engine/action/ActionManager.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include <benchmark/benchmark.h>

using namespace tk;

namespace {

// One sixtieth of a second in microseconds, rounded. Each iteration advances game time by this
// fixed step, however long the iteration really takes.
constexpr Micros kFrame = 16'667;

// Time per node (the counter shows seconds per node).
benchmark::Counter perNode(double nodes) {
    // The rate flag multiplies the count by the iterations and divides by the elapsed time; the
    // invert flag turns that into time per node. With 1000 nodes and 50 microseconds an iteration
    // it shows 50 ns.
    return benchmark::Counter(nodes,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Resets the Director first, so that a benchmark does not start on the scene of the one before it.
RefPtr<Scene> freshScene() {
    Director::reset();
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

void BM_SchedulerUpdateNodeTimers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = freshScene();
    int64_t fired = 0;
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        // Staggered intervals so some fire every frame and the rest wait.
        node->schedule([&fired](float) { ++fired; }, 0.01f * float(1 + i % 10), "tick");
        // The pointer is moved away here, so the timer has to be set before this line.
        scene->addChild(std::move(node));
    }
    Scheduler* s = Director::getInstance()->getScheduler();
    for (auto _ : state) s->update(kFrame);
    benchmark::DoNotOptimize(fired);
    state.counters["per_node"] = perNode(n);
    // The callbacks refer to the local counter, so the scheduler must not be stepped with them
    // after this function returns.
    Director::reset();
}
BENCHMARK(BM_SchedulerUpdateNodeTimers)->Arg(1000);

// The action manager alone: every node runs one endless rotation.
void BM_ActionUpdateNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = freshScene();
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        // Turns of 1, 2 and 3 seconds, repeated for ever, so no action runs out and the load stays
        // the same over any number of iterations.
        node->runAction(RepeatForever::create(RotateBy::create(1.0f + float(i % 3), 90)));
        scene->addChild(std::move(node));
    }
    ActionManager* am = Director::getInstance()->getActionManager();
    for (auto _ : state) am->update(kFrame);
    state.counters["per_node"] = perNode(n);
    Director::reset();
}
BENCHMARK(BM_ActionUpdateNodes)->Arg(1000);

void BM_BuildAndDestroyTree(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Director::reset();
    for (auto _ : state) {
        auto root = Node::create();
        Node* parent = root.get();
        // Starts at 1 because the root is the first of the n nodes. The root is released at the
        // end of each iteration, so tearing the tree down is timed too.
        for (int i = 1; i < n; ++i) {
            auto node = Node::create();
            node->setPosition(float(i % 37), float(i % 91));
            // Taken before the move below empties the owning pointer; the tree then keeps the node
            // alive.
            Node* raw = node.get();
            parent->addChild(std::move(node), i % 3);
            // The root gets nodes 1 to 10, node 10 gets 11 to 20, and so on: 1000 nodes reach 100
            // levels below the root.
            if (i % 10 == 0) parent = raw; // a tree ten wide per level
        }
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["per_node"] = perNode(n);
}
BENCHMARK(BM_BuildAndDestroyTree)->Arg(1000);

void BM_DispatchTouch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = freshScene();
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    int64_t began = 0;
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        auto l = EventListenerTouchOneByOne::create();
        // Counts the call, then returns false so that the listener does not claim the touch.
        l->onTouchBegan = [&began](Touch*, Event*) { return ++began, false; };
        ed->addEventListenerWithSceneGraphPriority(l, node.get());
        scene->addChild(std::move(node), i % 5);
    }
    for (auto _ : state) {
        // Began and Ended share the id 1, so each touch is over before the next begins; the time
        // per listener covers the pair.
        ed->dispatchTouch(TouchPhase::Began, 1, {100, 100});
        ed->dispatchTouch(TouchPhase::Ended, 1, {100, 100});
    }
    benchmark::DoNotOptimize(began);
    state.counters["per_listener"] = perNode(n);
    Director::reset();
}
BENCHMARK(BM_DispatchTouch)->Arg(200);

// One frame of a scene whose nodes all move for ever, plus a per-node timer on a quarter of them.
void BM_SceneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto scene = freshScene();
    int64_t fired = 0;
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        // The integer division picks the row, twenty nodes to each: node 45 lands in column 5, row
        // 2, at (150, 120).
        node->setPosition(float(i % 20) * 30, float(i / 20) * 60);
        Vec2 d(float(i % 7) + 1, float(i % 5) + 1);
        // Each move is followed by its opposite, so a node is back at its start every second and
        // does not drift away in a long run.
        node->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.5f, d), MoveBy::create(0.5f, -d)})));
        if (i % 4 == 0) node->schedule([&fired](float) { ++fired; }, 0.1f, "tick");
        scene->addChild(std::move(node));
    }
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrame);
    benchmark::DoNotOptimize(fired);
    state.counters["per_node"] = perNode(n);
    Director::reset();
}
BENCHMARK(BM_SceneFrame)->Arg(400)->Unit(benchmark::kMicrosecond);

// Baseline for BM_SceneFrame in the same run: the bare arithmetic of moving 400 points per frame.
void BM_SceneFrameBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vec2> pos(static_cast<size_t>(n));
    float t = 0;
    for (auto _ : state) {
        // The growing time changes the step on every pass, so it cannot be worked out once for all
        // of them.
        t += 1.0f / 60;
        for (size_t i = 0; i < pos.size(); ++i)
            pos[i] += Vec2(float(i % 7) + 1, float(i % 5) + 1) * (t * 0.001f);
        benchmark::DoNotOptimize(pos.data());
    }
    state.counters["per_node"] = perNode(n);
}
// Keep this count equal to the one of BM_SceneFrame, or the two no longer compare the same number
// of points.
BENCHMARK(BM_SceneFrameBaseline)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
