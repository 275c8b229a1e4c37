/*
 * Exchanges JSON messages with the host. Requests are built with the rapidjson writer and sent
 * through HostChannel. Incoming text is handled at once on the main thread; text from other
 * threads goes into a mutex-guarded queue that processQueued drains. Game data is therefore
 * changed on the main thread, as long as processQueued is called there.
 */
#include "framework/PlatfromBridge.h"

#include "data/GameData.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/HostChannel.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#ifndef TAVOK_APP_STORE_PAGE
// Used only when the build defines no page of its own.
#define TAVOK_APP_STORE_PAGE "market://details?id=org.tavok.game"
#endif
#ifndef TAVOK_DEVELOPER_PAGE
#define TAVOK_DEVELOPER_PAGE "market://dev?id=tavok"
#endif

std::atomic<PlatfromBridge*> PlatfromBridge::sInstance{nullptr};

PlatfromBridge* PlatfromBridge::getInstance() {
    static std::once_flag once;
    // call_once creates the object once even when threads race, and the atomic pointer lets
    // existingInstance look without creating it.
    std::call_once(once, [] { sInstance.store(new PlatfromBridge()); });
    return sInstance.load();
}

std::string PlatfromBridge::appStorePage() {
    return TAVOK_APP_STORE_PAGE;
}
std::string PlatfromBridge::developerPage() {
    return TAVOK_DEVELOPER_PAGE;
}

void PlatfromBridge::cppCallJava(const std::string& command, const std::string& argument) {
    if (command != "showVideo" && command != "openUrl") return;
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("method");
    w.String(command.c_str(), static_cast<rapidjson::SizeType>(command.size()));
    if (command == "openUrl") {
        w.Key("url");
        w.String(argument.c_str(), static_cast<rapidjson::SizeType>(argument.size()));
    }
    w.EndObject();
    tk::HostChannel::getInstance().sendRequest(buf.GetString());
}

void PlatfromBridge::showVideoAd() {
    cppCallJava("showVideo", "");
}

void PlatfromBridge::openUrl(int kind) {
    cppCallJava("openUrl", kind == 0 ? appStorePage() : developerPage());
}

void PlatfromBridge::javaCallCpp(const std::string& json) {
    if (std::this_thread::get_id() == mainThread_.load()) {
        // A message handled directly can overtake those still waiting in the queue.
        handle(json);
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(json);
}

void PlatfromBridge::processQueued() {
    std::vector<std::string> pending;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping keeps the lock short and leaves it free while messages are handled; anything
        // queued meanwhile waits for the next call.
        pending.swap(queue_);
    }
    for (const auto& json : pending) handle(json);
}

size_t PlatfromBridge::queuedCount() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void PlatfromBridge::handle(const std::string& json) {
    rapidjson::Document doc;
    std::string error;
    if (!tk::parseJson(doc, json, error)) {
        tk::logError("bridge: host message is not JSON (" + error + "): " + json.substr(0, 200));
        return;
    }
    if (!doc.IsObject() || !doc.HasMember("cmd") || !doc["cmd"].IsString()) {
        tk::logError("bridge: host message has no \"cmd\" text: " + json);
        return;
    }
    std::string cmd = doc["cmd"].GetString();
    // This only raises a flag for other code to read; other commands are ignored without a log
    // entry.
    if (cmd == "videoCallback") GameData::getInstance()->videoRewardPending = true;
}
