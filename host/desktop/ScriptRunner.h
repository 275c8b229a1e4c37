#pragma once
#include "Script.h"
#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"
#include <iosfwd>
#include <string>

class Driver;

// Exit status and message of a script run.
struct ScriptOutcome {
    int exitCode = 0;  // 0, 2 for a script error, 1 when an output file cannot be written
    std::string error; // "NAME:LINE: reason"
};

// Runs a parsed script against a launched driver, until its end or until the app ends itself.
// Output files (shot, tree, state, sounds) are resolved against the current directory.
class ScriptRunner {
public:
    ScriptRunner(Driver& driver, std::ostream& out, int frameWidth, int frameHeight);
    ScriptOutcome run(const Script& script);

private:
    // false with a reason and exit status
    bool execute(const ScriptCommand& cmd, std::string& error, int& code);
    void runUntil(tk::Micros time);
    void tapAt(tk::Vec2 p);

    Driver& driver_;
    std::ostream& out_;
    int frameWidth_, frameHeight_;
    tk::Micros waitCursor_ = 0; // waits add up exactly, even when shorter than a frame
    bool touchDown_ = false;
};
