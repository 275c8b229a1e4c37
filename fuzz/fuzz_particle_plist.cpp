// A particle effect file, then three seconds of frames: parsing, range checks and the emission bounds.
#include "engine/render/formats/Plist.h"
#include "engine/scene/ParticleSystem.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto root = tk::parsePlist(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!root || !root->isDict()) return 0;
    auto system = tk::makeRef<tk::ParticleSystem>();
    if (!system->initWithDictionary(*root, "", "fuzz.plist")) return 0;
    for (int frame = 0; frame < 180; ++frame) system->update(1.0f / 60);
    return 0;
}
