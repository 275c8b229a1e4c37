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
constexpr Micros secondsToMicros(float s) { return static_cast<Micros>(s * 1'000'000.0 + (s >= 0 ? 0.5 : -0.5)); }

// Runs callbacks per target by key. Time is integer microseconds, and each timer keeps its own
// due time, so an interval of 1 s fires exactly once per simulated second however long the run.
// Adding or removing timers from inside a callback is safe.
class Scheduler {
public:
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
    Target& targetFor(void* target);
    std::unordered_map<void*, std::unique_ptr<Target>> targets_;
    std::vector<void*> order_; // targets in scheduling order, so firing order is deterministic
    Micros now_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    uint64_t nextSeq_ = 0;
};

} // namespace tk
