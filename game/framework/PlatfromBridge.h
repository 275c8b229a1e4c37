#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The only channel to the host activity: requests go out through tk::HostChannel as JSON
// ({"method":"showVideo"}, {"method":"openUrl","url":...}); messages come in as JSON text with a
// "cmd". A message that arrives on another thread waits in a queue for the main thread's next frame.
class PlatfromBridge {
public:
    // Created on first use; the thread that creates it is the main thread.
    static PlatfromBridge* getInstance();
    // Null until someone created it: incoming messages are ignored until then. Safe from any thread.
    static PlatfromBridge* existingInstance() { return sInstance.load(); }

    // Outgoing: "showVideo" and "openUrl" reach the host, other commands do nothing.
    void cppCallJava(const std::string& command, const std::string& argument);
    void showVideoAd();
    // Kind 0: this app's store page; any other kind: the maker's page of its other apps.
    void openUrl(int kind);
    void share() {}
    bool updateVersion() { return false; }
    std::string callJavaForStr(const std::string&) { return {}; }
    void simplifiedOrTraditional() {}

    // Incoming, from any thread.
    void javaCallCpp(const std::string& json);
    // Handles the messages queued by other threads; the main thread calls it once per frame.
    void processQueued();
    size_t queuedCount();
    // The thread whose frames handle messages (the host may start the game on a new thread).
    void setMainThread(std::thread::id id) { mainThread_ = id; }

    static std::string appStorePage();
    static std::string developerPage();

private:
    PlatfromBridge() : mainThread_(std::this_thread::get_id()) {}
    void handle(const std::string& json);

    static std::atomic<PlatfromBridge*> sInstance;
    std::atomic<std::thread::id> mainThread_;
    std::mutex queueMutex_;
    std::vector<std::string> queue_;
};
