#pragma once
#include <string>

// The player state for the automation interface's `state` dump, as JSON.
std::string dumpGameState();
