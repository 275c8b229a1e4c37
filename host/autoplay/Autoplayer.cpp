/*
 * Runs the game by itself in a loop of look, decide and act. Each pass captures the running scene
 * into view_, recognises the screen, and hands both to the handler for that screen. The handler
 * taps, waits or stops, and since a tap or swipe runs frames, item indexes from a view are used
 * for one move and then looked up afresh. Per-screen timers and counters restart when the
 * recognised screen changes, and a screen that outstays its patience ends the run. Finished shifts
 * are counted and reported on the end screen, where the stop conditions are checked again.
 */
#include "Autoplayer.h"
#include "AutoplayGuide.h"
#include "AutoplayView.h"
#include "engine/base/JsonParse.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/HostChannel.h"
#include "engine/scene/Scene.h"
#include "host/desktop/Driver.h"
#include "map/MapRules.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <rapidjson/document.h>

namespace {

constexpr int kLookEvery = 6; // frames between looks at the screen (0.1 s)
constexpr float kScreenTop = 1385;

constexpr tk::Micros seconds(double s) {
    return static_cast<tk::Micros>(s * 1'000'000);
}

// How long a screen may stay up before the player is stuck on it.
tk::Micros patienceFor(AutoplayScreen s) {
    // run() compares these limits with the time since the recognised screen last changed, so a
    // handler may answer Wait indefinitely and the run still ends. A new screen without its own
    // case gets 60 s.
    switch (s) {
    case AutoplayScreen::Shift:
        return seconds(900); // overtime included
    case AutoplayScreen::End:
        return seconds(120);
    case AutoplayScreen::Loading:
        return seconds(60);
    default:
        return seconds(60);
    }
}

// True when a map point can be tapped without scrolling first: y must lie between 40 and 1385 -
// 120 = 1265, both ends excluded. The margins keep taps off the strips at the bottom and top
// edges.
bool onScreen(tk::Vec2 p) {
    return p.y > 40 && p.y < kScreenTop - 120;
}

// Callers compare with levelMax() > lastLevel(), so a series counts as done once the open level
// has moved past its last one: for events 30 still plays on and 31 stops.
int lastLevel(bool event) {
    return event ? 30 : MapRules::kLastLevel;
}

// Reads a label as a number only if the whole text is digits with an optional minus: "12" gives
// 12, while "12a", "" and an overflowing number give -1. Callers test for > 0, so -1 means no
// level number.
int number(const std::string& s) {
    int v = -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : -1;
}

// A close button of a popup, as a player looks for the cross.
int closeButton(const AutoplayView& v, int within) {
    // The cross is found by its image name, but the image may be a child of the button, so the
    // walk goes up the parents to the nearest menu item. A disabled one is passed over, and with
    // several matches the last in findAll's order wins. The result is -1 when there is none.
    int best = -1;
    for (int i : v.findAll([](const AutoplayView::Item& it) { return it.drawn(); }, within)) {
        const std::string& img = v[i].image;
        if (img.find("close") == std::string::npos && img.find("guanbi") == std::string::npos) continue;
        for (int a = i; a >= 0; a = v[a].parent)
            if (v[a].isMenuItem()) {
                if (v[a].enabled.value_or(true)) best = a;
                break;
            }
    }
    return best;
}

} // namespace

// An unknown skill name falls back to "good", which must exist even when another skill is chosen,
// because the argument of value_or is evaluated either way. The planner is built from recipes_ and
// skill_, so both must stay declared before planner_ in the class. The seeds are fixed, so both
// generators start from the same state in each run.
Autoplayer::Autoplayer(Driver& driver, const AutoplayOptions& options, std::ostream& out)
    : driver_(driver), options_(options), out_(out),
      skill_(AutoplaySkill::named(options.skill).value_or(*AutoplaySkill::named("good"))),
      recipes_(AutoplayRecipeBook::fromContent()), planner_(recipes_, skill_, 20261220u), rng_(1385u) {}

// Plays until a handler stops, a screen outstays its patience or the driver ends. The outcome
// starts as asked, and stopUnasked() or the check after the loop turns it into an unasked one.
Autoplayer::Outcome Autoplayer::run() {
    // A trace that cannot be opened ends the run before the first frame. trace_ is cleared so that
    // traceMove() sees no file.
    if (!options_.tracePath.empty()) {
        trace_ = std::make_unique<std::ofstream>(options_.tracePath, std::ios::trunc);
        if (!*trace_) {
            trace_.reset();
            stopUnasked("--autoplay-trace: cannot write '" + options_.tracePath + "'");
            return outcome_;
        }
    }
    while (!driver_.ended()) {
        tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
        // one view for the whole run: each look reuses the last one's storage
        if (scene)
            view_.recapture(*scene);
        else
            view_ = AutoplayView();
        const AutoplayView& view = view_;
        AutoplayScreen screen = recognizeScreen(view);
        // Everything counted per screen restarts here. lastPopupTap_ is left alone, so the pause
        // between popup taps also holds across a change of screen. lastStartTap_ may be left over
        // from an earlier preview, which is why onPreview() trusts it only when startTaps_ is
        // above 0.
        if (screen != screen_) {
            screen_ = screen;
            screenSince_ = driver_.time();
            reported_ = false;
            startTaps_ = 0;
            guideTapAt_ = 0;
            swipes_ = 0;
            if (screen == AutoplayScreen::Phone) planner_.phoneOpened();
        }
        // Checked before the step, so a screen that is out of time gets no further tap.
        if (onScreenFor() > patienceFor(screen)) {
            stopUnasked(std::string("stuck on the ") + screenName(screen) + " screen");
            break;
        }
        Act a = step(view, screen);
        if (a == Act::Stop) break;
        // Only Wait needs frames here. After Tapped the move has already run its own, and the next
        // look can follow at once.
        if (a == Act::Wait) waitFrames(kLookEvery);
    }
    // Reached with asked still true when the driver ended the loop and not a handler, so the run
    // must not pass for one that met its options.
    if (driver_.ended() && outcome_.asked && outcome_.reason.empty()) {
        outcome_.asked = false;
        outcome_.reason = "the game ended";
    }
    return outcome_;
}

tk::Micros Autoplayer::onScreenFor() const {
    return driver_.time() - screenSince_;
}

Autoplayer::Act Autoplayer::step(const AutoplayView& view, AutoplayScreen screen) {
    switch (screen) {
    case AutoplayScreen::Title:
        return onTitle(view);
    case AutoplayScreen::Map:
        return onMap(view);
    case AutoplayScreen::MapPopup:
        return onMapPopup(view);
    case AutoplayScreen::Preview:
        return onPreview(view);
    case AutoplayScreen::Events:
        return onEvents(view);
    case AutoplayScreen::Shift:
        return onShift(view);
    case AutoplayScreen::Phone:
        return onPhone(view);
    case AutoplayScreen::Overtime:
        return onOvertime(view);
    case AutoplayScreen::End:
        return onEnd(view);
    default:
        // Loading and unrecognised screens get no input. If they never change, the patience limit
        // in run() ends the wait.
        return Act::Wait;
    }
}

// Began and Ended are a frame apart, so the game runs once with the finger down. The pause
// afterwards models the player's reaction: with reactionFrames 12 and jitterFrames 4 it lasts 12
// to 16 frames. The scene may have changed by the time this returns, so handlers return right
// after a tap.
void Autoplayer::tap(tk::Vec2 p, const std::string& what) {
    traceMove(what, p);
    driver_.touch(tk::TouchPhase::Began, p);
    frame();
    driver_.touch(tk::TouchPhase::Ended, p);
    int jitter =
        skill_.jitterFrames > 0 ? std::uniform_int_distribution<int>(0, skill_.jitterFrames)(rng_) : 0;
    waitFrames(skill_.reactionFrames + jitter);
}

// The finger moves in 18 equal parts, one a frame, so the game sees a drag and not a jump: at i =
// 9 it is halfway. If the driver ends on the way the loop breaks off, but Ended is still sent so
// the touch does not stay open.
void Autoplayer::swipe(tk::Vec2 from, tk::Vec2 to, const std::string& what) {
    traceMove(what + " to " + std::to_string(int(std::lround(to.x))) + "," +
                  std::to_string(int(std::lround(to.y))),
              from);
    driver_.touch(tk::TouchPhase::Began, from);
    constexpr int steps = 18;
    for (int i = 1; i <= steps && !driver_.ended(); ++i) {
        frame();
        driver_.touch(tk::TouchPhase::Moved, from + (to - from) * (float(i) / steps));
    }
    driver_.touch(tk::TouchPhase::Ended, to);
    waitFrames(60); // let the scrolling settle
}

void Autoplayer::traceMove(const std::string& what, tk::Vec2 p) {
    if (!trace_) return;
    char line[64];
    // Fields are separated by tabs, with the time in seconds: 12345678 microseconds are written as
    // 12.35. Each line is flushed, so the trace holds the last move even if the process dies.
    std::snprintf(line, sizeof line, "%.2f\t", double(driver_.time()) / 1e6);
    *trace_ << line << what;
    std::snprintf(line, sizeof line, "\t%.0f,%.0f\n", double(p.x), double(p.y));
    *trace_ << line << std::flush;
}

void Autoplayer::waitFrames(int n) {
    for (int i = 0; i < n && !driver_.ended(); ++i) frame();
}

// Taps, swipes and waits all run their frames through here, which is what lets afterFrame_ see
// them. A direct call to driver_.runFrame() elsewhere would skip the hook.
void Autoplayer::frame() {
    driver_.runFrame();
    if (afterFrame_) afterFrame_();
}

// Dumps and parses the whole state on each call, so it is costly to use per frame. Booleans come
// back as 1 or 0 and fractions are cut off. Bad JSON, a missing key or a value of another type
// gives the fallback, so callers pick one that leads to the harmless branch, such as power 3 for
// "enough to start".
int Autoplayer::stateInt(const char* key, int fallback) const {
    std::string json = tk::HostChannel::getInstance().dumpState();
    rapidjson::Document d;
    std::string error;
    if (!tk::parseJson(d, json, error) || !d.IsObject()) return fallback;
    auto it = d.FindMember(key);
    if (it == d.MemberEnd()) return fallback;
    if (it->value.IsBool()) return it->value.GetBool() ? 1 : 0;
    return it->value.IsNumber() ? static_cast<int>(it->value.GetDouble()) : fallback;
}

void Autoplayer::restForPower(int power) {
    // a player puts the phone away until three points have come back (one every 300 s)
    driver_.background();
    // The clock moves while the game is in the background, so on return it finds the time gone by.
    // With power 1 that is (3 - 1) * 300 + 1 = 601 s, the extra second putting it just past the
    // second point. Callers come here only with power below 3, which keeps the step positive.
    driver_.moveClock(seconds((3 - power) * 300 + 1));
    driver_.foreground();
    waitFrames(120);
    // The map's timer starts again, so the rest is not held against its patience.
    screenSince_ = driver_.time();
}

int Autoplayer::levelMax() const {
    return options_.event ? stateInt("hdLevelMax", 1) : stateInt("levelMax", 0);
}

// With none of these options set this stays false, and the run goes on until the levels run out or
// something else ends it. A single stage without a repeat count is played once. The map asks too,
// because untilLevel can be met before any shift is played.
bool Autoplayer::stopAsked() {
    if (options_.stages && outcome_.shifts >= *options_.stages) return true;
    if (options_.stage && outcome_.shifts >= options_.repeat.value_or(1)) return true;
    if (options_.untilLevel && levelMax() >= *options_.untilLevel) return true;
    return false;
}

void Autoplayer::stopUnasked(std::string reason) {
    outcome_.asked = false;
    outcome_.reason = std::move(reason);
    AutoplayReport r;
    r.readState(tk::HostChannel::getInstance().dumpState());
    r.skill = skill_.name;
    r.reason = outcome_.reason;
    out_ << "autoplay " << r.json() << '\n' << std::flush;
}

Autoplayer::Act Autoplayer::onTitle(const AutoplayView& view) {
    if (onScreenFor() < seconds(1)) return Act::Wait;
    int item = view.menuItemShowing("welcome_bg.png");
    // Without the expected item the tap goes to a fixed point, so the title can still be passed.
    tap(item >= 0 ? view[item].centre() : tk::Vec2(320, 692), "title");
    waitFrames(30);
    return Act::Tapped;
}

// A stage from the options is returned without a look at the map, so onMap() has to check that it
// is open. Otherwise the number and the enabled state are gathered from anywhere beneath each
// level button: with 11 and 12 enabled and 13 disabled the result is 12. Labels above 195 are
// ignored, and no match gives an empty result, on which onMap() waits.
std::optional<int> Autoplayer::wantedLevel(const AutoplayView& view) const {
    if (options_.stage) return options_.stage->first;
    // the newest open level: the highest enabled level button
    int best = -1;
    for (int b :
         view.findAll([](const AutoplayView::Item& it) { return it.is(AutoplayClass::LevelButton); })) {
        bool enabled = false;
        int level = -1;
        for (int c : view.findAll([](const AutoplayView::Item&) { return true; }, b)) {
            const AutoplayView::Item& r = view[c];
            if (r.isMenuItem() && r.enabled.value_or(false)) enabled = true;
            if (!r.text.empty() && number(r.text) > 0) level = number(r.text);
        }
        if (enabled && level > best && level <= 195) best = level;
    }
    if (best < 0) return std::nullopt;
    return best;
}

Autoplayer::Act Autoplayer::onMap(const AutoplayView& view) {
    // the entering sequence may still bring notices, the reward panel or the preview by itself
    if (onScreenFor() < seconds(1.5)) return Act::Wait;
    // The order of checks matters: stop conditions come first so a finished run does not rest for
    // power, and power comes before any choice of level because a start needs it.
    if (stopAsked()) return Act::Stop;
    if (stateInt("power", 3) < 3 && !stateInt("infinitePower", 0)) {
        restForPower(stateInt("power", 0));
        // Counts as Tapped because the rest has already run frames and the view is out of date.
        return Act::Tapped;
    }
    if (options_.event) {
        // the event list opens from its button on the map (shown once the third stage is played)
        int button = view.menuItemShowing("level_wsj.png");
        if (button >= 0) {
            // The button may still show while the list is opening. The one second gap prevents a
            // second tap on it.
            if (driver_.time() - lastPopupTap_ < seconds(1)) return Act::Wait;
            lastPopupTap_ = driver_.time();
            tap(view[button].centre(), "event list");
            return Act::Tapped;
        }
        if (onScreenFor() > seconds(5)) {
            stopUnasked("the map shows no event button (it comes after the third stage)");
            return Act::Stop;
        }
        return Act::Wait;
    }
    if (!options_.stage && levelMax() > lastLevel(false)) return Act::Stop; // every level is open
    // An empty result means no lock is in the way and the choice of level goes on. Any Act from
    // the lock ends this look.
    if (std::optional<Act> a = onLock(view)) return *a;
    std::optional<int> level = wantedLevel(view);
    if (!level) return Act::Wait;
    for (int b :
         view.findAll([](const AutoplayView::Item& it) { return it.is(AutoplayClass::LevelButton); })) {
        int item = -1, shown = -1;
        for (int c : view.findAll([](const AutoplayView::Item&) { return true; }, b)) {
            const AutoplayView::Item& r = view[c];
            if (r.isMenuItem()) item = c;
            if (!r.text.empty() && number(r.text) > 0) shown = number(r.text);
        }
        // Skips buttons for other levels and those without a menu item to press.
        if (shown != *level || item < 0) continue;
        const AutoplayView::Item& r = view[item];
        // Needed mostly for a stage named in the options, since wantedLevel() did not check
        // whether it is open.
        if (!r.enabled.value_or(false)) {
            stopUnasked("level " + std::to_string(*level) + " is not open");
            return Act::Stop;
        }
        tk::Vec2 p = r.centre();
        if (onScreen(p)) {
            tap(p, "level " + std::to_string(*level));
            return Act::Tapped;
        }
        // scroll the map so the button comes to the middle, at most half a screen a swipe
        float dy = std::clamp(p.y - kScreenTop / 2, -600.0f, 600.0f);
        // The map is taken to follow the finger, so a button above the middle needs a downward
        // drag. At y = 1500 the distance 807.5 is cut to 600 and the finger goes from 1000 to 400;
        // at y = 900 it is 207.5, from 803.75 to 596.25. The next look measures again and swipes
        // further if needed.
        swipe({320, 700 + dy / 2}, {320, 700 - dy / 2}, "scroll map");
        return Act::Tapped;
    }
    if (options_.stage && onScreenFor() > seconds(5)) {
        stopUnasked("level " + std::to_string(*level) + " is not on the map");
        return Act::Stop;
    }
    return Act::Wait;
}

// An empty result leaves the choice of level to onMap(). That is the answer for a run on one
// chosen stage, for no visible lock, and for a lock that is not due yet or has no entry in the
// rules.
std::optional<Autoplayer::Act> Autoplayer::onLock(const AutoplayView& view) {
    if (options_.stage) return std::nullopt;
    int layer = view.findClass(AutoplayClass::LockLayer);
    int button = layer >= 0 ? view.menuItemShowing("lock.png", layer) : -1;
    if (button < 0) return std::nullopt;
    const AutoplayView::Item& r = view[button];
    // The button's tag holds the level the lock stands at, which is compared with the highest open
    // level and used to look up the stars needed.
    int lock = r.tag, reached = levelMax();
    // the lock waits for the player only once every level below it is open
    if (lock != reached) return std::nullopt;
    const MapRules::LockNeed* need = MapRules::lockNeed(lock);
    if (!need) return std::nullopt;
    if (stateInt("starTotal", 0) < need->stars) {
        stopUnasked("not enough stars for the lock at level " + std::to_string(lock));
        return Act::Stop;
    }
    tk::Vec2 p = r.centre();
    if (!onScreen(p)) {
        float dy = std::clamp(p.y - kScreenTop / 2, -600.0f, 600.0f);
        swipe({320, 700 + dy / 2}, {320, 700 - dy / 2}, "scroll map");
        return Act::Tapped;
    }
    // Two seconds between taps give the lock time to open before it is tried again.
    if (driver_.time() - lastPopupTap_ < seconds(2)) return Act::Wait;
    lastPopupTap_ = driver_.time();
    tap(p, "lock " + std::to_string(lock));
    return Act::Tapped;
}

std::optional<int> Autoplayer::wantedEventLevel(const AutoplayView& view) const {
    if (options_.stage) return options_.stage->first;
    int layer = topmostMapPopup(view);
    int best = -1;
    for (int i : view.findAll([](const AutoplayView::Item& it) { return it.isMenuItem(); }, layer)) {
        const AutoplayView::Item& r = view[i];
        // a closed level's button sits in a disabled menu
        bool open = r.enabled.value_or(false) && view.menusEnabled(i);
        // The popup holds other menu items as well, so only tags from 1 to 30 count as levels. The
        // highest open one wins.
        if (r.tag >= 1 && r.tag <= lastLevel(true) && open && r.tag > best) best = r.tag;
    }
    if (best < 0) return std::nullopt;
    return best;
}

Autoplayer::Act Autoplayer::onEvents(const AutoplayView& view) {
    if (onScreenFor() < seconds(1)) return Act::Wait;
    int layer = topmostMapPopup(view);
    // An unreadable state counts as rested, so it cannot send the player back and forth between
    // list and map.
    bool rested = stateInt("power", 3) >= 3 || stateInt("infinitePower", 0);
    if (!options_.event || !rested) {
        // not what this player plays, or no power for a start: back to the map
        int close = closeButton(view, layer);
        // Only the closing is done here. Once the map is up, onMap() sees the low power and rests.
        if (close < 0 || driver_.time() - lastPopupTap_ < seconds(1)) return Act::Wait;
        lastPopupTap_ = driver_.time();
        tap(view[close].centre(), "event list close");
        return Act::Tapped;
    }
    std::optional<int> level = wantedEventLevel(view);
    if (!level) {
        // The buttons may not be ready when the list appears, so five seconds pass before their
        // absence counts as final.
        if (onScreenFor() < seconds(5)) return Act::Wait;
        stopUnasked("no event level is open");
        return Act::Stop;
    }
    for (int i : view.findAll([](const AutoplayView::Item& it) { return it.isMenuItem(); }, layer)) {
        const AutoplayView::Item& r = view[i];
        if (r.tag != *level) continue;
        if (!r.enabled.value_or(false) || !view.menusEnabled(i)) {
            stopUnasked("event level " + std::to_string(*level) + " is not open");
            return Act::Stop;
        }
        tk::Vec2 p = r.centre();
        // The x position tells which page the button is on: between 10 and 630 it can be pressed
        // now, beyond that it belongs to a page on the side.
        if (p.x > 10 && p.x < 630) {
            tap(p, "event level " + std::to_string(*level));
            return Act::Tapped;
        }
        // the other page: a swipe across the list's upper part, away from the level buttons
        if (swipes_++ >= 4) {
            stopUnasked("the event list does not page to level " + std::to_string(*level));
            return Act::Stop;
        }
        // A button at x = 960 lies to the right, so the finger drags 400 to the left to bring it
        // in.
        if (p.x >= 630)
            swipe({520, 950}, {120, 950}, "event page forward");
        else
            swipe({120, 950}, {520, 950}, "event page back");
        return Act::Tapped;
    }
    if (onScreenFor() < seconds(5)) return Act::Wait;
    stopUnasked("event level " + std::to_string(*level) + " is not in the event list");
    return Act::Stop;
}

Autoplayer::Act Autoplayer::onMapPopup(const AutoplayView& view) {
    if (onScreenFor() < seconds(1)) return Act::Wait;
    // the topmost popup: its cross, else its one button (a notice's "go on"), else a tap anywhere
    int popup = topmostMapPopup(view);
    int press = closeButton(view, popup);
    if (press < 0) {
        auto buttons = view.findAll(
            [](const AutoplayView::Item& it) {
                return it.drawn() && it.isMenuItem() && it.enabled.value_or(true);
            },
            popup);
        // A lone button is taken as the way on. With two or more and no cross the choice would be
        // a guess, so press stays -1 and the tap beside them below is used.
        if (buttons.size() == 1) press = buttons.front();
    }
    // A popup may take a while to close, and pressing again within a second could hit whatever
    // appears under it.
    if (press >= 0 && driver_.time() - lastPopupTap_ >= seconds(1)) {
        lastPopupTap_ = driver_.time();
        tap(view[press].centre(), std::string("popup ") + view[popup].className());
        return Act::Tapped;
    }
    // panels without a button close on a tap anywhere
    if (press < 0 && driver_.time() - lastPopupTap_ >= seconds(3)) {
        lastPopupTap_ = driver_.time();
        tap({320, 300}, "popup away");
        return Act::Tapped;
    }
    return Act::Wait;
}

Autoplayer::Act Autoplayer::onPreview(const AutoplayView& view) {
    if (onScreenFor() < seconds(1)) return Act::Wait;
    int layer = view.findClass(AutoplayClass::CheckedLayer);
    if (options_.stage) {
        int want = options_.stage->second;
        for (int t : view.findAll(
                 [](const AutoplayView::Item& it) { return it.is(AutoplayClass::MenuItemToggle); }, layer)) {
            const AutoplayView::Item& r = view[t];
            // A tab that is already selected is skipped, and the code goes on to the start button.
            // Otherwise the tab is tapped now and the start follows on a later look.
            if (r.tag != want || r.selected.value_or(false)) continue;
            if (!r.enabled.value_or(false)) {
                stopUnasked("stage " + std::to_string(options_.stage->first) + "-" + std::to_string(want) +
                            " is not open");
                return Act::Stop;
            }
            tap(r.centre(), "stage tab " + std::to_string(want));
            return Act::Tapped;
        }
    }
    // Checked again because the preview can come up without passing the power check in onMap().
    // Closing it leads back to the map, where the rest happens.
    if (stateInt("power", 3) < 3 && !stateInt("infinitePower", 0)) {
        int close = closeButton(view, layer);
        if (close >= 0) {
            tap(view[close].centre(), "preview close (no power)");
            return Act::Tapped;
        }
    }
    int start = view.menuItemShowing("public_closing_menu.png", layer);
    if (start < 0 || (startTaps_ > 0 && driver_.time() - lastStartTap_ < seconds(3))) return Act::Wait;
    // Five taps at least three seconds apart are tried. When a sixth would be due the button is
    // taken as dead.
    if (startTaps_ >= 5) {
        stopUnasked("the preview's start button does nothing");
        return Act::Stop;
    }
    ++startTaps_;
    lastStartTap_ = driver_.time();
    // A lesson may cover the start button. If its hole does not open onto the button, the lesson
    // is followed instead, and that still counts as a start tap.
    AutoplayGuide guide = AutoplayGuide::read(view, visibleScreen());
    if (guide.shown && !guide.open(view[start].centre()))
        return followGuide(view, guide, view[start].centre(), "start");
    tap(view[start].centre(), "start");
    return Act::Tapped;
}

Autoplayer::Act Autoplayer::onShift(const AutoplayView& view) {
    AutoplayShiftSight sight = AutoplayShiftSight::read(view);
    // The planner is asked even when a lesson is up, because its move is passed on as the wanted
    // point and is preferred if the lesson lets it through.
    AutoplayShiftPlanner::Move m = planner_.next(sight);
    AutoplayGuide guide = AutoplayGuide::read(view, visibleScreen());
    if (guide.shown)
        return followGuide(view, guide, m.tap ? std::optional<tk::Vec2>(m.point) : std::nullopt, m.what);
    if (!m.tap) return Act::Wait;
    tap(m.point, m.what);
    return Act::Tapped;
}

Autoplayer::Act Autoplayer::onPhone(const AutoplayView& view) {
    // the screen slides in; its cells take touches once it stands
    if (onScreenFor() < seconds(0.5)) return Act::Wait;
    AutoplayPhoneSight phone = AutoplayPhoneSight::read(view);
    // run() has called phoneOpened() on the change to this screen, so the planner knows a new
    // phone visit has begun before it is asked for a move.
    AutoplayShiftPlanner::Move m = planner_.nextInPhone(phone);
    AutoplayGuide guide = AutoplayGuide::read(view, visibleScreen());
    if (guide.shown)
        return followGuide(view, guide, m.tap ? std::optional<tk::Vec2>(m.point) : std::nullopt, m.what);
    if (!m.tap) return Act::Wait;
    tap(m.point, m.what);
    return Act::Tapped;
}

Autoplayer::Act Autoplayer::followGuide(const AutoplayView& view, const AutoplayGuide& guide,
                                        std::optional<tk::Vec2> wanted, const std::string& what) {
    std::vector<tk::Rect> candidates = AutoplayGuide::pressables(view);
    std::optional<tk::Vec2> p = guide.choose(candidates, wanted);
    // own is true when the guide picked exactly the planner's point. Such a point counts as
    // pressable even if no candidate rectangle contains it, while any other point must lie inside
    // one.
    bool own = p && wanted && p->x == wanted->x && p->y == wanted->y;
    bool pressable = own || std::any_of(candidates.begin(), candidates.end(),
                                        [&](const tk::Rect& c) { return p && c.containsPoint(*p); });
    if (pressable) {
        tap(*p, own ? what + " (lesson)" : "lesson hole");
        return Act::Tapped;
    }
    // nothing to press shows through the hole: the step waits for the game (a dish cooking, a
    // delivery on its way), or closes on a tap once read
    if (p) {
        // guideTapAt_ is measured in time on this screen, not in driver time, and goes back to 0
        // with each new screen. So the first such tap comes 3 s in at the earliest, and after one
        // at 7 s the next is due at 10 s.
        if (onScreenFor() - guideTapAt_ < seconds(3)) return Act::Wait;
        guideTapAt_ = onScreenFor();
        tap(*p, "lesson hole (nothing to press)");
        return Act::Tapped;
    }
    // a step that covers everything waits for the game, or closes on a tap once read
    if (onScreenFor() - guideTapAt_ < seconds(3)) return Act::Wait;
    guideTapAt_ = onScreenFor();
    tap({guide.screen.getMidX(), guide.screen.getMidY()}, "lesson read");
    return Act::Tapped;
}

tk::Rect Autoplayer::visibleScreen() const {
    auto* d = tk::Director::getInstance();
    return {d->getVisibleOrigin(), d->getVisibleSize()};
}

Autoplayer::Act Autoplayer::onOvertime(const AutoplayView& view) {
    if (onScreenFor() < seconds(1)) return Act::Wait;
    // the measured player never buys overtime, so the report shows what the stage itself gives
    int close = closeButton(view, view.findClass(AutoplayClass::OverTimeLayer));
    if (close < 0) return Act::Wait;
    tap(view[close].centre(), "overtime declined");
    return Act::Tapped;
}

Autoplayer::Act Autoplayer::onEnd(const AutoplayView& view) {
    int layer = view.findClass(AutoplayClass::ClosingLayer);
    auto items = view.findAll([](const AutoplayView::Item& it) { return it.isMenuItem(); }, layer);
    // all_of is true for an empty list, so the explicit check keeps a screen whose buttons do not
    // exist yet from counting as ready. Reporting before all the buttons work could also read an
    // unfinished end screen.
    bool ready = !items.empty() && std::all_of(items.begin(), items.end(), [&](int i) {
        return view[i].enabled.value_or(true) && view.menusEnabled(i);
    });
    if (!ready) return Act::Wait;
    // This handler may run several times before the screen goes away. The flag makes the report
    // and the shift count happen once per end screen, and the count must rise before stopAsked()
    // compares it.
    if (!reported_) {
        reported_ = true;
        AutoplayReport r;
        r.readState(tk::HostChannel::getInstance().dumpState());
        r.readEndScreen(view);
        r.skill = skill_.name;
        out_ << "autoplay " << r.json() << '\n' << std::flush;
        ++outcome_.shifts;
        if (stopAsked()) return Act::Stop;
        // a stage played on its own goes on whatever is open; the state dump is read only otherwise
        if (!options_.stage && levelMax() > lastLevel(options_.event)) return Act::Stop;
    }
    // the next stage, or back to the map to pick the repeated one again
    int button =
        view.menuItemShowing(options_.stage ? "closing_level_btn.png" : "closing_next_btn.png", layer);
    // Leaving by the level button brings a chosen stage back to the map, where it is picked again
    // for the next repeat.
    if (button < 0) return Act::Wait;
    tap(view[button].centre(), options_.stage ? "end levels" : "end next");
    return Act::Tapped;
}
