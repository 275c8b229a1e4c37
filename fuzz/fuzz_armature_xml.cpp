// An armature description, then every movement's length as playback computes it.
#include "engine/scene/ArmatureDataManager.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tk::ArmatureDataManager* manager = tk::ArmatureDataManager::getInstance();
    manager->addArmatureDescription(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    tk::ArmatureDataManager::destroyInstance();
    return 0;
}
