/*
 * Runs per-frame updates and keyed timers on its own microsecond clock, now_, which moves only in
 * update() and by the scaled step. Each target groups its timers and at most one current update
 * entry under one pause state; update entries also sit in a list sorted by priority, which runs
 * before the timers. Removal only marks an entry, and collectGarbage erases it outside the
 * callback loops, so callbacks can schedule and unschedule freely. The cycle number keeps entries
 * added during an update from running before the next one.
 */
#include "engine/core/Scheduler.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>

namespace tk {

struct Scheduler::Timer {
    std::string key;
    // Shared so a callback can reschedule or unschedule its own key while it runs.
    std::shared_ptr<SchedulerFunc> fn;
    Micros interval = 0;
    // Counts the firings after the first: 0 fires once, 2 fires three times.
    unsigned repeat = 0;
    unsigned fired = 0;
    Micros due = 0;  // next firing
    Micros last = 0; // previous firing (or the start)
    // The update during which the timer was scheduled, or 0 if it was scheduled between updates.
    uint64_t addedCycle = 0;
    // Limits a zero-interval timer to one firing per update.
    uint64_t firedCycle = 0;
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    Target* owner = nullptr;
    std::shared_ptr<std::function<void(float)>> fn;
    int priority = 0;
    uint64_t addedCycle = 0;
    bool removed = false;
};

struct Scheduler::Target {
    void* key = nullptr;
    bool paused = false;
    Micros pausedAt = 0;
    std::vector<std::unique_ptr<Timer>> timers;
    // Points into updates_, which owns the entry; collectGarbage clears it when the entry goes.
    UpdateEntry* update = nullptr;

    // Entries marked as removed don't count, so this can be true before collection.
    bool empty() const {
        if (update && !update->removed) return false;
        return std::all_of(timers.begin(), timers.end(), [](auto& t) { return t->removed; });
    }
};

namespace {
// A removed callback lets go of what it captured at once, or a running one once it returns (see
// release); its empty holder stays, for a timer made again from it.
template <class T> void drop(T& item) {
    item.removed = true;
    // A running callback has a second holder in its caller. Clearing it then would destroy the
    // captures it is still using, so that case is left to release.
    if (item.fn.use_count() == 1) *item.fn = nullptr;
}
// After a call: a callback removed while it ran lets go of its captures now.
template <class T, class F> void release(T& item, const F& running) {
    // The holders differ if the callback rescheduled its own key during the call; the new function
    // is then not touched.
    if (item.removed && item.fn == running) *running = nullptr;
}
// Removed timers kept for reuse: a timer scheduled again and again (a counter started on every change)
// allocates nothing once warm.
constexpr size_t kMaxSpareTimers = 32;
} // namespace

Scheduler::Scheduler() {
    spareTimers_.reserve(kMaxSpareTimers);
}
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::find(void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

Scheduler::Target& Scheduler::targetFor(void* target, bool paused) {
    Target* t = find(target);
    // A target with something live keeps its own pause state, and the argument is ignored.
    if (t && !t->empty()) return *t;
    if (!t) {
        auto owned = std::make_unique<Target>();
        t = owned.get();
        t->key = target;
        order_.push_back(std::move(owned));
        targets_[target] = t;
    }
    // Nothing live is scheduled: the caller's pause state is the one that counts.
    t->paused = paused;
    t->pausedAt = now_;
    return *t;
}

void Scheduler::schedule(SchedulerFunc f, void* target, Micros interval, unsigned repeat, Micros delay,
                         bool paused, const std::string& key) {
    if (!f || !target) {
        logError("Scheduler::schedule: missing callback or target for '" + key + "'");
        return;
    }
    interval = std::max<Micros>(interval, 0);
    delay = std::max<Micros>(delay, 0);
    Target& t = targetFor(target, paused);
    // A live timer with the same key is restarted in place with the new settings instead of being
    // doubled.
    Timer* timer = nullptr;
    for (auto& tm : t.timers)
        if (!tm->removed && tm->key == key) timer = tm.get();
    if (!timer) {
        if (spareTimers_.empty()) {
            t.timers.push_back(std::make_unique<Timer>());
        } else {
            t.timers.push_back(std::move(spareTimers_.back()));
            spareTimers_.pop_back();
            t.timers.back()->removed = false;
        }
        timer = t.timers.back().get();
        timer->key = key;
    }
    // A paused target's timers count from the pause, so the shift on resume is exact.
    Micros base = t.paused ? t.pausedAt : now_;
    // A new timer has no holder yet (count 0) and a running one has more than one owner; both get
    // a fresh holder below, so a function is never overwritten while it executes.
    if (timer->fn.use_count() == 1) // not running: its holder takes the new callback
        *timer->fn = std::move(f);
    else
        timer->fn = std::make_shared<SchedulerFunc>(std::move(f));
    timer->interval = interval;
    timer->repeat = repeat;
    timer->fired = 0;
    timer->last = base;
    // A delay replaces the first interval rather than adding to it: interval 1 s with delay 0.25 s
    // fires at 0.25, 1.25, 2.25 s after the base.
    timer->due = base + (delay > 0 ? delay : interval);
    timer->addedCycle = updating_ ? cycle_ : 0;
    timer->firedCycle = 0;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    Target* t = find(target);
    if (!t) return;
    for (auto& tm : t->timers) {
        if (!tm->removed && tm->key == key) {
            drop(*tm);
            garbage_ = true;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    Target* t = find(target);
    if (!t) return;
    for (auto& tm : t->timers) drop(*tm);
    if (t->update) drop(*t->update);
    garbage_ = true;
}

void Scheduler::unscheduleAll() {
    for (auto& t : order_) {
        for (auto& tm : t->timers) drop(*tm);
        if (t->update) drop(*t->update);
    }
    garbage_ = true;
    // During an update the loops hold raw pointers to entries, so collection waits for the end of
    // that update.
    if (!updating_) collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    Target* t = find(target);
    if (!t) return false;
    return std::any_of(t->timers.begin(), t->timers.end(),
                       [&](auto& tm) { return !tm->removed && tm->key == key; });
}

void Scheduler::scheduleUpdate(std::function<void(float)> f, void* target, int priority, bool paused) {
    if (!f || !target) {
        logError("Scheduler::scheduleUpdate: missing callback or target");
        return;
    }
    Target& t = targetFor(target, paused);
    if (t.update) {
        // The replaced entry stays in updates_, marked, until collection, while the target already
        // points to the new one.
        drop(*t.update);
        garbage_ = true;
    }
    auto e = std::make_unique<UpdateEntry>();
    e->owner = &t;
    e->fn = std::make_shared<std::function<void(float)>>(std::move(f));
    e->priority = priority;
    e->addedCycle = updating_ ? cycle_ : 0;
    t.update = e.get();
    // After every entry of the same priority: equal priorities keep their scheduling order.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& u) { return p < u->priority; });
    updates_.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(void* target) {
    Target* t = find(target);
    if (!t || !t->update) return;
    drop(*t->update);
    garbage_ = true;
}

void Scheduler::pauseTarget(void* target) {
    Target* t = find(target);
    if (!t || t->paused) return;
    t->paused = true;
    t->pausedAt = now_;
}

void Scheduler::resumeTarget(void* target) {
    Target* t = find(target);
    if (!t || !t->paused) return;
    // Shifting by the time held keeps the remaining wait: a timer due at 5 s, paused at 3 s and
    // resumed at 10 s, becomes due at 12 s, still 2 s away.
    Micros held = now_ - t->pausedAt;
    for (auto& tm : t->timers) {
        tm->due += held;
        tm->last += held;
    }
    t->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    Target* t = find(target);
    return t && t->paused;
}

void Scheduler::fire(Target& t, Timer& timer) {
    Micros dt;
    // A zero-interval timer reports the time since it last ran. Other timers report the distance
    // between due times, so their step doesn't depend on the frame length.
    if (timer.interval == 0) {
        dt = now_ - timer.last;
        timer.last = timer.due = now_;
    } else {
        dt = timer.due - timer.last;
        timer.last = timer.due;
        timer.due += timer.interval;
    }
    timer.firedCycle = cycle_;
    ++timer.fired;
    // The extra reference keeps the function alive through the call and tells drop that it is
    // running.
    auto fn = timer.fn;
    // The last firing removes the timer before the call, so the callback sees its key as
    // unscheduled and can schedule it anew.
    if (timer.repeat != Node::REPEAT_FOREVER && timer.fired > timer.repeat) {
        drop(timer);
        garbage_ = true;
    }
    (*fn)(static_cast<float>(dt) / 1e6f);
    release(timer, fn);
}

void Scheduler::update(Micros dt) {
    if (updating_) {
        logError("Scheduler::update called from inside an update; ignored");
        return;
    }
    // Entries removed between updates are only marked, so they are cleared out here first.
    if (garbage_) collectGarbage();
    // Rounds to whole microseconds: 16667 at scale 0.5 becomes 8334.
    if (timeScale_ != 1.0f) dt = static_cast<Micros>(std::llround(static_cast<double>(dt) * timeScale_));
    if (dt < 0) dt = 0;
    updating_ = true;
    ++cycle_;
    now_ += dt;
    const float dts = static_cast<float>(dt) / 1e6f;

    // a snapshot, as callbacks may add entries; kept between updates so a steady frame allocates nothing
    updateSnapshot_.clear();
    for (auto& u : updates_) updateSnapshot_.push_back(u.get());
    for (UpdateEntry* u : updateSnapshot_) {
        // Checked per entry because an earlier callback may have removed this one or paused its
        // owner. The pointer stays valid, as nothing is erased until the update is over.
        if (u->removed || u->addedCycle == cycle_ || u->owner->paused) continue;
        auto fn = u->fn;
        (*fn)(dts);
        release(*u, fn);
    }

    // The counts are fixed up front, so targets and timers appended by callbacks wait for the next
    // update. Indices hold because erasing happens only in collectGarbage.
    const size_t nTargets = order_.size();
    for (size_t i = 0; i < nTargets; ++i) {
        Target* t = order_[i].get();
        const size_t nTimers = t->timers.size();
        for (size_t j = 0; j < nTimers && !t->paused; ++j) {
            Timer* tm = t->timers[j].get();
            int fired = 0;
            // Tested again after every firing, since the callback may have removed, paused or
            // restarted this very timer.
            while (!tm->removed && !t->paused && tm->addedCycle != cycle_ && tm->due <= now_) {
                if (tm->interval == 0) {
                    // After firing, its due time equals now_, so without the cycle check and the
                    // break it would loop forever.
                    if (tm->firedCycle != cycle_) fire(*t, *tm);
                    break;
                }
                if (fired == kMaxCatchUp) {
                    // Far behind (a long stall): skip ahead, keeping the timer's phase.
                    Micros behind = (now_ - tm->due) / tm->interval + 1;
                    // With interval 10, due 100 and now 135, behind is 35 / 10 + 1 = 4, so due
                    // becomes 140 and last 130. The skipped firings don't count towards repeat.
                    tm->due += behind * tm->interval;
                    tm->last = tm->due - tm->interval;
                    break;
                }
                fire(*t, *tm);
                ++fired;
            }
        }
    }
    updating_ = false;
    if (garbage_) collectGarbage();
}

void Scheduler::collectGarbage() {
    garbage_ = false;
    // Update entries go first because they read their owner, which the last step may destroy.
    std::erase_if(updates_, [](const std::unique_ptr<UpdateEntry>& u) {
        if (!u->removed) return false;
        // A replaced entry no longer belongs to its target's pointer, which must go on pointing to
        // the successor.
        if (u->owner->update == u.get()) u->owner->update = nullptr;
        return true;
    });
    for (auto& t : order_) {
        for (auto& tm : t->timers)
            if (tm->removed && spareTimers_.size() < kMaxSpareTimers) spareTimers_.push_back(std::move(tm));
        // Timers moved to the spare list leave null pointers behind, so those are erased along
        // with the removed ones that didn't fit.
        std::erase_if(t->timers, [](const std::unique_ptr<Timer>& tm) { return !tm || tm->removed; });
    }
    // A target with nothing left is forgotten together with its pause state, so isTargetPaused
    // then answers false.
    std::erase_if(order_, [this](const std::unique_ptr<Target>& t) {
        if (t->update || !t->timers.empty()) return false;
        targets_.erase(t->key);
        return true;
    });
}

} // namespace tk
