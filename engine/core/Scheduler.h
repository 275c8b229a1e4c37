#pragma once
#include "engine/scene/Node.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tk {

using Micros = int64_t;
// Longest span time takes (about 31,700 years): it never ends in a run, and a few of them still add up
// without overflowing.
constexpr Micros kMaxMicros = 1'000'000'000'000'000'000;
// Rounded to the nearest microsecond; spans past kMaxMicros either way saturate and NaN is 0, since the
// seconds often come from data files.
constexpr Micros secondsToMicros(double s) {
    double us = s * 1'000'000.0;
    if (!(us == us)) return 0;
    if (us >= double(kMaxMicros)) return kMaxMicros;
    if (us <= -double(kMaxMicros)) return -kMaxMicros;
    return static_cast<Micros>(us + (us >= 0 ? 0.5 : -0.5));
}

// Runs callbacks per target by key. Time is integer microseconds, and each timer keeps its own
// due time, so an interval of 1 s fires exactly once per simulated second however long the run.
// Adding or removing timers from inside a callback is safe; what is added during an update runs
// from the next update on. When one update covers several intervals the timer fires once per
// interval (with dt = interval), at most kMaxCatchUp times, then skips ahead keeping its phase.
// A paused target's timers are held: on resume their due times move by the paused span.
// A target with nothing scheduled keeps no state, so pass `paused` when scheduling.
class Scheduler {
public:
    static constexpr int kMaxCatchUp = 100;
    Scheduler();
    ~Scheduler();

    // repeat: extra firings after the first (Node::REPEAT_FOREVER for ever); interval 0 = every frame
    void schedule(SchedulerFunc f, void* target, Micros interval, unsigned repeat, Micros delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;
    // Every-frame update, called before timers, lower priority first.
    void scheduleUpdate(std::function<void(float)> f, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Advances time by dt microseconds (dt may vary frame to frame).
    void update(Micros dt);
    Micros now() const { return now_; }
    void setTimeScale(float s) { timeScale_ = s; }

private:
    struct Timer;
    struct Target;
    struct UpdateEntry;
    Target& targetFor(void* target, bool paused);
    Target* find(void* target) const;
    void fire(Target& t, Timer& timer);
    void collectGarbage();
    void sortUpdates();

    std::unordered_map<void*, Target*> targets_;
    std::vector<std::unique_ptr<Target>> order_;        // scheduling order, so firing order is deterministic
    std::vector<std::unique_ptr<UpdateEntry>> updates_; // sorted by (priority, arrival)
    std::vector<UpdateEntry*> updateSnapshot_;          // the entries one update runs
    std::vector<std::unique_ptr<Timer>> spareTimers_;   // removed timers, reused by the next ones made
    Micros now_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool garbage_ = false;
    uint64_t nextSeq_ = 0;
    uint64_t cycle_ = 0; // update count; timers added during an update wait for the next one
};

} // namespace tk
