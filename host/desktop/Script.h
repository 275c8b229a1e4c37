#pragma once
#include "NodeQuery.h"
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
    };
    Kind kind = Kind::Echo;
    int line = 0;
    std::vector<double> numbers; // coordinates and seconds, in the order written
    long frames = 0;
    std::string text; // file, JSON or echo text
    NodeQuery query;
};

// A whole script, parsed before anything runs.
struct Script {
    std::string name; // as given, for "FILE:LINE: reason" messages
    std::vector<ScriptCommand> commands;
};

// false with "NAME:LINE: reason" for the first line that does not parse.
bool parseScript(const std::string& source, const std::string& name, Script& out, std::string& error);
