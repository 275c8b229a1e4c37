#include "engine/platform/HostChannel.h"
#include "engine/base/Log.h"
#include <cstdio>

namespace tk {

HostChannel& HostChannel::getInstance() {
    static HostChannel channel;
    return channel;
}

void HostChannel::sendRequest(const std::string& json) {
    if (sink_) {
        sink_(json);
        return;
    }
    // No host program attached: the request still shows, in the desktop host's format.
    std::printf("host-request %s\n", json.c_str());
    std::fflush(stdout);
}

void HostChannel::deliverMessage(const std::string& json) {
    if (!handler_) {
        logError("host message dropped, nothing listens: " + json);
        return;
    }
    handler_(json);
}

} // namespace tk
