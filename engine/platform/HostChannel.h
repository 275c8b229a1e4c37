#pragma once
#include <functional>
#include <string>

namespace tk {

// The wire between the game module and its host program: requests out, messages in, and the
// player-state dump that the automation interface asks for.
class HostChannel {
public:
    static HostChannel& getInstance();
    // game → host; the desktop host prints "host-request <json>"
    void sendRequest(const std::string& json);
    void setRequestSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    // host → game, on the main thread
    void deliverMessage(const std::string& json);
    void setMessageHandler(std::function<void(const std::string&)> h) { handler_ = std::move(h); }
    // state dump for the `state` command; "{}" when the game registered none
    std::string dumpState() const { return state_ ? state_() : "{}"; }
    void setStateProvider(std::function<std::string()> p) { state_ = std::move(p); }

private:
    std::function<void(const std::string&)> sink_, handler_;
    std::function<std::string()> state_;
};

} // namespace tk
