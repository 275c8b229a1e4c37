#pragma once
#include "CommandLine.h"
#include "NodeQuery.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One parsed script line.
struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Swipe,
        TapNode,
        KeyBack,
        Background,
        Foreground,
        Away,
        Clock,
        Host,
        Shot,
        Tree,
        State,
        Sounds,
        Echo,
        Step,
        WaitFor,
        StartClock,
        StartFrame,
        StartVideo,
    };
    Kind kind = Kind::Echo;
    int line = 0;
    std::vector<double> numbers; // coordinates and seconds, in the order written
    long frames = 0;             // frames, and step's repeat count
    int64_t micros = 0;          // step: the game time of each frame
    std::string text;            // file, JSON or echo text
    NodeQuery query;
};

// What the start-... lines at the head of a script set before the app launches: a recorded
// session replays on the clock, frame and video answers it was recorded with.
struct ScriptStart {
    std::optional<std::string> clock;
    std::optional<std::pair<int, int>> frame;
    std::optional<VideoMode> video;
};

// A whole script, parsed before anything runs.
struct Script {
    std::string name; // as given, for "FILE:LINE: reason" messages
    std::vector<ScriptCommand> commands;
    ScriptStart start;
};

// false with "NAME:LINE: reason" for the first line that does not parse.
bool parseScript(const std::string& source, const std::string& name, Script& out, std::string& error);
