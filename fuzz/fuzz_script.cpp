// The desktop program's script language: the whole file is checked before anything runs.
#include "Script.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script;
    std::string error;
    parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", script, error);
    return 0;
}
