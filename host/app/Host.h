#pragma once
#include "host/desktop/CommandLine.h"
#include <iosfwd>

namespace tk {
class Application;
}

// Exit statuses of the desktop program.
enum ExitCode { EXIT_DONE = 0, EXIT_FAILURE_OTHER = 1, EXIT_BAD_INPUT = 2, EXIT_STRICT_ASSETS = 3 };

// One whole run of the program with parsed options: sets up the engine services from a clean
// state, launches app, runs the script (or the demo, or N frames, or the window until it closes)
// and returns the exit status. Requests and echo lines go to out, errors to err.
int runHost(const Options& options, tk::Application& app, std::ostream& out, std::ostream& err);
