/*
 * Keeps one device record for the whole run; message boxes are logged and stored, and a reset
 * hook, registered once on creation, empties the list.
 */
#include "engine/platform/Device.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace tk {

Device& Device::getInstance() {
    static Device* device = [] {
        auto* d = new Device();
        Director::addResetHook([d] { d->clearMessageBoxes(); });
        return d;
    }();
    return *device;
}

void Device::messageBox(const std::string& message, const std::string& title) {
    logInfo("message box: " + title + ": " + message);
    boxes_.emplace_back(message, title);
}

} // namespace tk
