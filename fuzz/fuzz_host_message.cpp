// A message from the host (on Android it arrives through javaCallCpp) handled on the main thread.
#include "data/GameData.h"
#include "framework/PlatfromBridge.h"
#include <string>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatfromBridge* bridge = PlatfromBridge::getInstance();
    bridge->setMainThread(std::this_thread::get_id());
    bridge->javaCallCpp(std::string(reinterpret_cast<const char*>(data), size));
    GameData::getInstance()->videoRewardPending = false;
    return 0;
}
