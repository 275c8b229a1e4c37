/*
 * Drives a tk::Scheduler by hand: a test registers callbacks under a target address and a key,
 * passes frame lengths in microseconds to update(), and compares what fired with times worked out
 * beforehand. Time moves only by the amounts given to update(), so due times are exact to the
 * microsecond and nothing sleeps. The callbacks write to local counters and logs, and several call
 * back into the scheduler while it is firing them. Each test has a scheduler of its own, so no
 * timer passes from one to the next.
 */
#include "engine/core/Scheduler.h"
#include <gtest/gtest.h>
#include <vector>

using namespace tk;

namespace {

// Frame lengths of a 60 Hz loop in whole microseconds: 16666 or 16667, summing to exactly 1 s per 60.
Micros frameAt(int64_t i) {
    // Subtracting two rounded-down running totals spreads the remainder: frames 0, 1 and 2 give
    // 16666, 16667 and 16667, together 50000. Rounding each frame down on its own would lose 40 us
    // every second.
    return (i + 1) * 1'000'000 / 60 - i * 1'000'000 / 60;
}

struct Fired {
    Micros at;
    float dt;
};

} // namespace

TEST(SchedulerTest, IntervalsFireOncePerIntervalOverLongRuns) {
    struct Case {
        float interval;
        int expected; // over 10 000 s
    };
    // The counts are 10 000 s divided by the interval, rounded down: 0.3 s gives 33 333 with 0.1 s
    // left over. The 1 s, 0.1 s and 0.5 s timers have their last firing due exactly when the run
    // ends, so a timer due at the current time must fire, not wait a frame.
    const Case cases[] = {{1.0f, 10'000}, {0.1f, 100'000}, {0.5f, 20'000}, {0.3f, 33'333}, {12.0f, 833}};
    Scheduler s;
    // Only the addresses matter: each timer has its own target, so the shared key "tick" does not
    // make one replace another.
    int targets[std::size(cases)];
    int counts[std::size(cases)] = {};
    bool dtExact = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
        float iv = cases[i].interval;
        s.schedule(
            [&, i, iv](float dt) {
                ++counts[i];
                // Compared without tolerance: the callback gets the interval it asked for, not the
                // time between the frames in which it fired.
                if (dt != iv) dtExact = false;
            },
            &targets[i], secondsToMicros(iv), 0xfffffffe, 0, false, "tick");
    }
    const int64_t frames = 60 * 10'000;
    for (int64_t f = 0; f < frames; ++f) s.update(frameAt(f));
    EXPECT_EQ(s.now(), Micros(10'000) * 1'000'000);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(counts[i], cases[i].expected) << "interval " << cases[i].interval;
    EXPECT_TRUE(dtExact);
}

TEST(SchedulerTest, RepeatDelayAndOnceFireAtTheirTimes) {
    struct Case {
        const char* name;
        Micros interval;
        unsigned repeat;
        Micros delay;
        std::vector<Micros> times;
        std::vector<float> dts;
    };
    // repeat counts the firings after the first, so 2 gives three. A delay stands in for the first
    // interval and is also the first dt: 0.5 s, then 1 s each.
    const Case cases[] = {
        {"delay then interval", 1'000'000, 2, 500'000, {500'000, 1'500'000, 2'500'000}, {0.5f, 1, 1}},
        {"single firing", 1'000'000, 0, 0, {1'000'000}, {1}},
        {"repeat three", 250'000, 3, 0, {250'000, 500'000, 750'000, 1'000'000}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"once after delay", 0, 0, 2'000'000, {2'000'000}, {2}},
    };
    for (const Case& c : cases) {
        Scheduler s;
        int target = 0;
        std::vector<Micros> times;
        std::vector<float> dts;
        s.schedule(
            [&](float dt) {
                times.push_back(s.now());
                dts.push_back(dt);
            },
            &target, c.interval, c.repeat, c.delay, false, "k");
        // The due times in the table are multiples of this 10 ms step, so now() inside the
        // callback equals them exactly. Running on to 5 s lets a firing too many show up.
        for (int f = 0; f < 500; ++f) s.update(10'000); // 5 s
        EXPECT_EQ(times, c.times) << c.name;
        EXPECT_EQ(dts, c.dts) << c.name;
        // The last firing removes the timer; nothing here unschedules it.
        EXPECT_FALSE(s.isScheduled("k", &target)) << c.name;
    }
}

TEST(SchedulerTest, LongFrameFiresOncePerIntervalAndSkipsAheadAfterTheCap) {
    Scheduler s;
    int target = 0;
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, &target, 100'000, 0xfffffffe, 0, false, "k");
    s.update(1'000'000);
    ASSERT_EQ(dts.size(), 10u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.1f);

    dts.clear();
    // 1 000 intervals pass here, but only kMaxCatchUp firings are made up. The rest are dropped
    // and not carried into later updates.
    s.update(100'000'000); // a 100 s stall
    EXPECT_EQ(dts.size(), size_t(Scheduler::kMaxCatchUp));
    dts.clear();
    // Firings stay on multiples of 0.1 s: the clock stands at 101 s, and 99 999 us more is one
    // microsecond short of 101.1 s.
    s.update(99'999);
    EXPECT_TRUE(dts.empty()) << "phase kept: next firing at 101.1 s";
    s.update(1);
    EXPECT_EQ(dts.size(), 1u);
}

TEST(SchedulerTest, EveryFrameTimerAndUpdatesGetTheFrameTime) {
    Scheduler s;
    int a = 0, b = 0;
    std::vector<std::string> log;
    // Interval 0 fires once per update with the frame's length as dt. Adding 0.5 before the cast
    // rounds to whole milliseconds, so a float just under 16 still prints 16.
    s.schedule([&](float dt) { log.push_back("timer " + std::to_string(int(dt * 1000 + 0.5f))); }, &a, 0,
               0xfffffffe, 0, false, "k");
    s.scheduleUpdate([&](float dt) { log.push_back("update5 " + std::to_string(int(dt * 1000 + 0.5f))); }, &b,
                     5, false);
    s.scheduleUpdate([&](float dt) { log.push_back("update-1 " + std::to_string(int(dt * 1000 + 0.5f))); },
                     &a, -1, false);
    s.update(16'000);
    s.update(20'000);
    // Update callbacks run by rising priority, -1 before 5 although it was added later, and both
    // come before the timer, which was added first.
    std::vector<std::string> expected = {"update-1 16", "update5 16", "timer 16",
                                         "update-1 20", "update5 20", "timer 20"};
    EXPECT_EQ(log, expected);
}

TEST(SchedulerTest, FiringOrderFollowsSchedulingOrder) {
    Scheduler s;
    int t1 = 0, t2 = 0;
    std::vector<std::string> log;
    // The returned callback keeps its own copy of n, because rec's parameter is gone by the time
    // the timer fires.
    auto rec = [&](std::string n) { return [&log, n](float) { log.push_back(n); }; };
    s.schedule(rec("t2.a"), &t2, 100'000, 0, 0, false, "a");
    s.schedule(rec("t1.b"), &t1, 100'000, 0, 0, false, "b");
    s.schedule(rec("t2.c"), &t2, 100'000, 0, 0, false, "c");
    s.schedule(rec("t1.a"), &t1, 100'000, 0, 0, false, "a");
    s.update(100'000);
    // Timers fire grouped by target: t2 was scheduled first, so t2.c comes before t1.b although it
    // was added after it. Within a target the order of adding counts, not the key: b precedes a.
    std::vector<std::string> expected = {"t2.a", "t2.c", "t1.b", "t1.a"};
    EXPECT_EQ(log, expected);
}

TEST(SchedulerTest, ChangesMadeInsideCallbacksAreSafe) {
    Scheduler s;
    int target = 0, other = 0;
    std::vector<std::string> log;
    // "first" removes "second" (later in the same frame) and itself, and adds "late".
    s.schedule(
        [&](float) {
            log.push_back("first");
            s.unschedule("second", &target);
            s.unschedule("first", &target);
            // Interval 0 makes this due on any update, yet it must sit out the running one, even
            // though other's timers are still to be fired in it.
            s.schedule([&](float) { log.push_back("late"); }, &other, 0, 0, 0, false, "late");
        },
        &target, 100'000, 0xfffffffe, 0, false, "first");
    s.schedule([&](float) { log.push_back("second"); }, &target, 100'000, 0xfffffffe, 0, false, "second");
    // "again" reschedules its own key with a new callback while it runs.
    s.schedule(
        [&](float) {
            log.push_back("again");
            // Key and target match the running timer, so this replaces it while the old callback
            // is still executing.
            s.schedule([&](float) { log.push_back("again2"); }, &other, 100'000, 0, 0, false, "again");
        },
        &other, 100'000, 0xfffffffe, 0, false, "again");
    s.update(100'000);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "again"})) << "added timers wait for the next update";
    log.clear();
    // again2 precedes late although late was added first, because it took over the place of again.
    // Both fire a single time, so the third update is silent.
    s.update(100'000);
    EXPECT_EQ(log, (std::vector<std::string>{"again2", "late"})) << "a replaced key keeps its place";
    log.clear();
    s.update(100'000);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.isScheduled("first", &target));
    EXPECT_FALSE(s.isScheduled("second", &target));
}

// What a callback captured goes when it is removed (or, removed while it runs, when it returns), and a
// timer made again in a removed one's place fires only its new callback, at its own times.
TEST(SchedulerTest, RemovedCallbacksLetGoOfTheirCapturesAndTheirPlacesServeAgain) {
    Scheduler s;
    int target = 0;
    // Moving each shared_ptr into a callback makes that callback the only owner, so the weak
    // pointers tell exactly when it is destroyed.
    auto idle = std::make_shared<int>(1), running = std::make_shared<int>(2);
    std::weak_ptr<int> idleWeak = idle, runningWeak = running;
    s.schedule([held = std::move(idle)](float) {}, &target, 100'000, 0xfffffffe, 0, false, "idle");
    s.unschedule("idle", &target);
    EXPECT_TRUE(idleWeak.expired()) << "an idle callback lets go at once";

    bool aliveInside = false;
    s.schedule(
        [&, held = std::move(running)](float) {
            s.unschedule("self", &target);
            // This reads the lambda's captures after its timer was removed; destroying the
            // callback inside unschedule() would leave them dangling.
            aliveInside = !runningWeak.expired();
        },
        &target, 100'000, 0xfffffffe, 0, false, "self");
    s.update(100'000);
    EXPECT_TRUE(aliveInside) << "a running callback keeps what it uses until it returns";
    EXPECT_TRUE(runningWeak.expired()) << "and lets go then";

    // over many rounds of made and removed, each timer fires its own callback once per interval
    std::vector<std::string> log;
    // The 50 ms interval is split over two updates: progress inherited from an earlier timer would
    // show as a firing after the first 25 ms.
    for (int round = 0; round < 40; ++round) {
        const std::string key = round % 2 ? "odd" : "even";
        s.schedule([&log, round](float) { log.push_back(std::to_string(round)); }, &target, 50'000, 0, 0,
                   false, key);
        s.update(25'000);
        EXPECT_TRUE(log.empty()) << "round " << round << " fired early";
        s.update(25'000);
        EXPECT_EQ(log, std::vector<std::string>{std::to_string(round)});
        EXPECT_FALSE(s.isScheduled(key, &target)) << "a single firing ends the timer";
        log.clear();
    }
}

TEST(SchedulerTest, UnscheduleAllForTargetWhileItFires) {
    Scheduler s;
    int target = 0;
    int fired = 0;
    s.schedule(
        [&](float) {
            ++fired;
            // Drops a, b and the per-frame update together, in the middle of catching up: the
            // firings of a due at 200 and 300 ms must not follow.
            s.unscheduleAllForTarget(&target);
        },
        &target, 100'000, 0xfffffffe, 0, false, "a");
    s.schedule([&](float) { ++fired; }, &target, 100'000, 0xfffffffe, 0, false, "b");
    s.scheduleUpdate([&](float) { ++fired; }, &target, 0, false);
    s.update(300'000); // would be three firings of "a"
    EXPECT_EQ(fired, 2) << "the update, then the first firing of a";
    s.update(300'000);
    EXPECT_EQ(fired, 2);
}

TEST(SchedulerTest, PausedTargetsHoldTheirTimers) {
    Scheduler s;
    int target = 0, other = 0;
    int fired = 0, otherFired = 0, updates = 0;
    s.schedule([&](float) { ++fired; }, &target, 1'000'000, 0xfffffffe, 0, false, "k");
    s.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
    // Same key as the paused timer but another target. Pausing goes by target, so this one fires
    // at 1 s, 2 s and so on up to 10 s while the clock runs to 10.5 s.
    s.schedule([&](float) { ++otherFired; }, &other, 1'000'000, 0xfffffffe, 0, false, "k");
    s.update(500'000);
    s.pauseTarget(&target);
    EXPECT_TRUE(s.isTargetPaused(&target));
    for (int i = 0; i < 10; ++i) s.update(1'000'000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(otherFired, 10);
    s.resumeTarget(&target);
    // Half of the 1 s interval had passed before the pause, so half is left after it, and 499 999
    // us is one short.
    s.update(499'999);
    EXPECT_EQ(fired, 0) << "the paused span does not count";
    s.update(1);
    EXPECT_EQ(fired, 1);
    // One call before the pause and two after the resume; the ten paused frames gave none.
    EXPECT_EQ(updates, 3);
}

TEST(SchedulerTest, TimersScheduledPausedStartCountingOnResume) {
    Scheduler s;
    int target = 0;
    int fired = 0;
    // Interval 0, repeat 0 and a 1 s delay make a single firing. The 5 s spent paused do not eat
    // into the delay, which is counted in full from the resume.
    s.schedule([&](float) { ++fired; }, &target, 0, 0, 1'000'000, true, "once");
    s.update(5'000'000);
    EXPECT_EQ(fired, 0);
    s.resumeTarget(&target);
    s.update(999'999);
    EXPECT_EQ(fired, 0);
    s.update(1);
    EXPECT_EQ(fired, 1);
}

TEST(SchedulerTest, RejectsMissingCallbackAndTarget) {
    Scheduler s;
    int target = 0;
    // Capturing stderr lets the logged reason be checked and keeps it out of the test output.
    testing::internal::CaptureStderr();
    s.schedule(nullptr, &target, 0, 0, 0, false, "k");
    s.schedule([](float) {}, nullptr, 0, 0, 0, false, "k");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.isScheduled("k", &target));
    EXPECT_NE(err.find("missing callback"), std::string::npos);
}
