/*
 * Plays a parsed script against a running driver, one command after another. run() hands each
 * command to execute(), which turns it into touches, keys, clock moves, frames or an output file;
 * the first failure ends the run with its exit code and a message naming the line. Commands such
 * as down, move and up run no frame themselves, so time passes between them only when the script
 * says so with a wait, frames or step line. Two things carry over from one command to the next:
 * the time up to which waits have been counted, and whether a touch is held.
 */
#include "ScriptRunner.h"
#include "Driver.h"
#include "OutputFile.h"
#include "Screenshot.h"
#include "TreeDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/HostChannel.h"
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

using Kind = ScriptCommand::Kind;

// Half a microsecond is added away from zero because the cast cuts off the fraction: a product
// that lands at 289999.99 still gives 290000, and -1.5 s gives -1500000.
tk::Micros micros(double seconds) {
    return static_cast<tk::Micros>(seconds * 1'000'000.0 + (seconds >= 0 ? 0.5 : -0.5));
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Reads n[i] and n[i + 1] without a check, so the parser must have supplied both. A swipe has its
// start at 0, its end at 2 and its duration at 4.
tk::Vec2 point(const std::vector<double>& n, size_t i) {
    return {static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
}

std::string soundsJson(const std::vector<tk::SoundEvent>& sounds) {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 2);
    w.StartArray();
    for (const tk::SoundEvent& s : sounds) {
        w.StartObject();
        w.Key("kind");
        w.String(s.kind.c_str());
        w.Key("file");
        w.String(s.file.c_str());
        w.Key("loop");
        w.Bool(s.loop);
        w.EndObject();
    }
    w.EndArray();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

} // namespace

ScriptRunner::ScriptRunner(Driver& driver, std::ostream& out, int frameWidth, int frameHeight)
    : driver_(driver), out_(out), frameWidth_(frameWidth), frameHeight_(frameHeight) {}

ScriptOutcome ScriptRunner::run(const Script& script) {
    waitCursor_ = driver_.time();
    for (const ScriptCommand& cmd : script.commands) {
        // An app that has ended is no error: the remaining commands are skipped and the default
        // outcome, exit code 0, is returned.
        if (driver_.ended()) break;
        std::string error;
        int code = 2;
        if (!execute(cmd, error, code))
            return {code, script.name + ":" + std::to_string(cmd.line) + ": " + error};
        driver_.pollEnded();
    }
    return {};
}

// Stops before the first frame that would fall after time, so the driver may end up short of it by
// less than a frame. The caller keeps that remainder in waitCursor_.
void ScriptRunner::runUntil(tk::Micros time) {
    while (!driver_.ended() && driver_.nextFrameTime() <= time) driver_.runFrame();
}

// The frame between the two touches makes press and release fall in different frames. No frame
// follows the release; it is left to the next command that runs one.
void ScriptRunner::tapAt(tk::Vec2 p) {
    driver_.touch(tk::TouchPhase::Began, p);
    driver_.runFrame();
    driver_.touch(tk::TouchPhase::Ended, p);
}

bool ScriptRunner::execute(const ScriptCommand& cmd, std::string& error, int& code) {
    const auto& n = cmd.numbers;
    // Sets both results and returns false, so that a case can leave with "return fail(...)". The
    // default status 2 is a script error.
    auto fail = [&](std::string why, int status = 2) {
        error = std::move(why);
        code = status;
        return false;
    };
    // A file that cannot be written is not the script's mistake, hence status 1.
    auto write = [&](const std::string& data) {
        std::string why;
        if (!writeOutputFile(cmd.text, data, why)) return fail(why, 1);
        return true;
    };

    switch (cmd.kind) {
    case Kind::Wait:
        // Counting from the cursor keeps short waits from getting lost. With frames 16667 us apart
        // and the time at 0, a wait of 0.01 s moves the cursor to 10000 and runs no frame; a
        // second one moves it to 20000 and runs one. If other commands have taken the time past
        // the cursor, the wait starts from the time instead.
        waitCursor_ = std::max(waitCursor_, driver_.time()) + micros(n[0]);
        runUntil(waitCursor_);
        return true;
    case Kind::Frames:
        for (long i = 0; i < cmd.frames && !driver_.ended(); ++i) driver_.runFrame();
        return true;
    case Kind::Tap:
        if (touchDown_) return fail("a touch is still down (finish it with up)");
        tapAt(point(n, 0));
        return true;
    case Kind::Down:
        if (touchDown_) return fail("a touch is already down (finish it with up)");
        // While this is set, down, tap, swipe and tapping a node are refused, so there is one
        // touch at a time; move and up need it set.
        touchDown_ = true;
        driver_.touch(tk::TouchPhase::Began, point(n, 0));
        return true;
    case Kind::Move:
        if (!touchDown_) return fail("move without a touch down");
        driver_.touch(tk::TouchPhase::Moved, point(n, 0));
        return true;
    case Kind::Up:
        if (!touchDown_) return fail("up without a touch down");
        touchDown_ = false;
        driver_.touch(tk::TouchPhase::Ended, point(n, 0));
        return true;
    case Kind::Swipe: {
        if (touchDown_) return fail("a touch is still down (finish it with up)");
        tk::Vec2 from = point(n, 0), to = point(n, 2);
        tk::Micros start = driver_.time(), end = start + micros(n[4]);
        driver_.touch(tk::TouchPhase::Began, from);
        // Runs at least one frame, even for a swipe shorter than that. With frames 16667 us apart,
        // a swipe of 0.05 s moves at about 0.33 and 0.67 of the way, since a third frame at 50001
        // would be too late; the touch then ends exactly at the target. The cap of 1 holds the
        // finger there when a frame overshoots the end.
        do {
            driver_.runFrame();
            double f = std::min(1.0, double(driver_.time() - start) / double(end - start));
            driver_.touch(tk::TouchPhase::Moved, from + (to - from) * static_cast<float>(f));
        } while (!driver_.ended() && driver_.nextFrameTime() <= end);
        driver_.touch(tk::TouchPhase::Ended, to);
        return true;
    }
    case Kind::TapNode: {
        if (touchDown_) return fail("a touch is still down (finish it with up)");
        tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
        if (!scene) return fail("no running scene to search for " + cmd.query.text());
        tk::Rect box;
        if (!cmd.query.findTopmost(*scene, &box)) return fail("no visible node matches " + cmd.query.text());
        // No frame runs between the search and the press, so the box is still where the node is.
        tapAt({box.getMidX(), box.getMidY()});
        return true;
    }
    case Kind::KeyBack:
        driver_.keyBack();
        return true;
    case Kind::Background:
        if (driver_.isInBackground()) return fail("the app is already in the background");
        driver_.background();
        return true;
    case Kind::Foreground:
        if (!driver_.isInBackground()) return fail("the app is not in the background");
        driver_.foreground();
        return true;
    case Kind::Away:
        if (driver_.isInBackground()) return fail("the app is already in the background");
        // Moving by 0 only asks whether the clock can be moved. It has to come before
        // background(), or a refusal would leave the app in the background.
        if (!driver_.moveClock(0)) return fail("the real clock cannot be moved (use --headless or --clock)");
        driver_.background();
        driver_.moveClock(micros(n[0]));
        driver_.foreground();
        return true;
    case Kind::Clock:
        if (!driver_.moveClock(micros(n[0])))
            return fail("the real clock cannot be moved (use --headless or --clock)");
        return true;
    case Kind::Host:
        driver_.deliverHostMessage(cmd.text);
        return true;
    case Kind::Shot: {
        std::string why;
        if (!writeScreenshot(cmd.text, frameWidth_, frameHeight_, why)) return fail(why, 1);
        return true;
    }
    case Kind::Tree: {
        tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
        if (!scene) return fail("no running scene to dump");
        return write(dumpTree(*scene));
    }
    case Kind::State: {
        std::string state = tk::HostChannel::getInstance().dumpState();
        // The file ends in a newline even when the state is empty.
        if (state.empty() || state.back() != '\n') state += '\n';
        return write(state);
    }
    case Kind::Sounds:
        return write(soundsJson(tk::AudioEngine::getInstance().takeStarted()));
    case Kind::Echo:
        // Flushed at once, so that whoever reads the output sees the line before the next command
        // runs.
        out_ << cmd.text << '\n' << std::flush;
        return true;
    case Kind::Step:
        for (long i = 0; i < cmd.frames && !driver_.ended(); ++i)
            if (!driver_.runFrameAfter(cmd.micros))
                return fail("step needs --headless (a window's frames take real time)");
        return true;
    case Kind::WaitFor: {
        // frames until a node matches, so that a script in a window does not depend on the machine's speed
        tk::Micros end = driver_.time() + micros(n[0]);
        // The search comes before the time check: a node that shows up on the last frame still
        // counts, and a limit of 0 s looks once without running a frame. An app that ends before a
        // match makes this command fail, unlike a plain wait, which just stops.
        for (;;) {
            tk::Scene* scene = tk::Director::getInstance()->getRunningScene();
            if (scene && cmd.query.findTopmost(*scene)) break;
            if (driver_.ended() || driver_.time() >= end)
                return fail("no visible node matched " + cmd.query.text() + " within " + seconds(n[0]) +
                            " s");
            driver_.runFrame();
        }
        // The cursor moves forward only, so time still owed from an earlier short wait is not
        // dropped.
        waitCursor_ = std::max(waitCursor_, driver_.time());
        return true;
    }
    case Kind::StartClock:
    case Kind::StartFrame:
    case Kind::StartVideo:
        return true; // applied before the launch
    }
    return true;
}
