#pragma once
#include "CommandLine.h"
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace tk {
class Application;
enum class TouchPhase;
} // namespace tk
class SessionRecorder;

// Runs the app frame by frame for the host: launch, the frame step, input, lifecycle, host
// requests and messages. Subclasses decide where frame times come from (simulated or real).
class Driver {
public:
    Driver(tk::Application& app, const Options& options, std::ostream& out);
    virtual ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Prints host requests, launches the app and runs the launch frame at time 0.
    // false when the app refuses to start.
    bool launch();
    // One frame; does nothing once the app has ended.
    virtual void runFrame() = 0;
    // Game time since launch of the next frame that runFrame would run.
    virtual tk::Micros nextFrameTime() const = 0;
    // One frame dt after the last (a recorded frame time); false where time is real.
    virtual bool runFrameAfter(tk::Micros dt) {
        (void)dt;
        return false;
    }
    tk::Micros time() const { return time_; }
    // The app ended itself ("app-exit" has been printed) or the window was closed.
    bool ended() const { return ended_; }
    // Notices an app that ended itself outside a frame (a back key on the title, say).
    void pollEnded();

    // Input in design points.
    virtual void touch(tk::TouchPhase phase, tk::Vec2 designPoint);
    void keyBack();
    void background();
    void foreground();
    bool isInBackground() const { return background_; }
    // Moves the wall clock; false when the clock is the real one.
    bool moveClock(tk::Micros delta);
    void deliverHostMessage(const std::string& json);
    // Every input and frame from now on also goes to the recorder (null: none).
    void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

protected:
    // Runs one frame that happens at game time frameTime (not before the last one); scheduled when
    // it is the driver's own fixed step.
    void stepFrame(tk::Micros frameTime, bool scheduled);
    void endRun() { ended_ = true; }
    tk::Application& app_;
    const Options& options_;
    std::ostream& out_;

private:
    void onRequest(const std::string& json);
    SessionRecorder* recorder_ = nullptr;
    tk::Micros time_ = 0;
    bool ended_ = false, background_ = false, launched_ = false;
    std::vector<std::pair<tk::Micros, std::string>> pending_; // host messages by due time
};
