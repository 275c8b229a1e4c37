#pragma once
#include "Script.h"
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include <cstdio>
#include <string>

namespace tk {
enum class TouchPhase;
}

// Writes what a session's game time saw as a script of the driver's own language: the start lines,
// every input between the frames it came between, and every frame (the headless driver's fixed steps
// as "frames N", any other frame as "step MICROSECONDS"). Lines reach the file at every input and at
// least once a second of game time, so a session that is killed leaves a script of what it did up to
// then. Replaying it headless from a copy of the save folder reproduces the session exactly.
class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // false with a reason when the file cannot be written.
    bool open(const std::string& path, const ScriptStart& start, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    void touch(tk::TouchPhase phase, tk::Vec2 designPoint);
    void keyBack();
    void background();
    void foreground();
    void clock(tk::Micros delta);
    void host(const std::string& json);
    // One frame of dt; scheduled when it is the headless driver's own fixed step.
    void frame(tk::Micros dt, bool scheduled);
    // Writes what is pending and closes the file.
    void finish();

    // The text of one input line, as it is written (without the newline).
    static std::string touchLine(tk::TouchPhase phase, tk::Vec2 designPoint);
    static std::string clockLine(tk::Micros delta);
    static std::string hostLine(const std::string& json);

private:
    void event(const std::string& line);
    void flushRun();
    void write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    // the run of frames not written yet: scheduled frames, or equal steps of stepMicros_
    long runFrames_ = 0;
    bool runScheduled_ = false;
    tk::Micros stepMicros_ = 0, runTime_ = 0;
    bool failed_ = false;
};
