#pragma once
#include <string>

// The headless run used when neither --script nor --frames is given: the first minute of play
// with a screenshot at each step, written under shotDir, each announced on its own line.
std::string demoScript(const std::string& shotDir);
