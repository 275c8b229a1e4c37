/*
 * Steps the app through its frames and carries messages between it and the host. launch starts the
 * app and runs a frame of zero length; after that stepFrame moves game time on, delivers the host
 * messages that are due and runs the main loop. App requests are printed and may queue a reply in
 * pending_, which a later frame delivers. Input and lifecycle calls go to the recorder before they
 * reach the app.
 */
#include "Driver.h"
#include "SessionRecorder.h"
#include "engine/base/JsonParse.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostChannel.h"
#include <ostream>
#include <rapidjson/document.h>

namespace {

// Two seconds of game time: a request at 5'000'000 is answered in the first frame at or after
// 7'000'000.
constexpr tk::Micros VIDEO_DELAY = 2'000'000;

// Text that does not parse, or is no object, is simply not a video request; onRequest has printed
// it by then.
bool isVideoRequest(const std::string& json) {
    rapidjson::Document d;
    std::string error;
    if (!tk::parseJson(d, json, error) || !d.IsObject()) return false;
    for (const char* field : {"method", "cmd"}) {
        auto it = d.FindMember(field);
        if (it != d.MemberEnd() && it->value.IsString() && std::string(it->value.GetString()) == "showVideo")
            return true;
    }
    return false;
}

} // namespace

Driver::Driver(tk::Application& app, const Options& options, std::ostream& out)
    : app_(app), options_(options), out_(out) {}

Driver::~Driver() {
    // The sink captures this, so it must be gone before the driver is.
    tk::HostChannel::getInstance().setRequestSink(nullptr);
}

bool Driver::launch() {
    // Set before the app starts, so requests made during launch are printed too.
    tk::HostChannel::getInstance().setRequestSink([this](const std::string& json) { onRequest(json); });
    if (!app_.applicationDidFinishLaunching()) return false;
    // Must be set before the launch frame, or that frame would be neither recorded nor checked for
    // an app that ends at once.
    launched_ = true;
    // the launch frame lets the first scene become the running one
    stepFrame(0, false);
    return true;
}

void Driver::onRequest(const std::string& json) {
    out_ << "host-request " << json << '\n' << std::flush;
    if (options_.video == VideoMode::Auto && isVideoRequest(json))
        pending_.emplace_back(time_ + VIDEO_DELAY, R"({"cmd":"videoCallback"})");
}

void Driver::stepFrame(tk::Micros frameTime, bool scheduled) {
    if (ended_) return;
    // A frame time that is not later than the last gives a step of 0, so game time never runs
    // backwards.
    tk::Micros dt = frameTime > time_ ? frameTime - time_ : 0;
    if (recorder_ && launched_) recorder_->frame(dt, scheduled);
    time_ += dt;
    tk::Clock& clock = tk::Clock::getInstance();
    if (clock.isFake()) clock.advance(dt);

    // messages due by now, in the order they were queued; delivering may queue more
    std::vector<std::string> due;
    // Due messages are moved out before any is delivered, because a delivery can reach onRequest,
    // which appends to pending_ and would invalidate the iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first <= time_) {
            due.push_back(std::move(it->second));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& msg : due) tk::HostChannel::getInstance().deliverMessage(msg);

    tk::Director::getInstance()->mainLoop(dt);
    pollEnded();
}

void Driver::pollEnded() {
    // ended_ keeps the exit line from being printed twice; a run closed through endRun prints
    // none.
    if (ended_ || !launched_ || !tk::Director::getInstance()->isEnded()) return;
    out_ << "app-exit\n" << std::flush;
    ended_ = true;
}

void Driver::touch(tk::TouchPhase phase, tk::Vec2 designPoint) {
    if (recorder_) recorder_->touch(phase, designPoint);
    tk::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, designPoint);
}

void Driver::keyBack() {
    if (recorder_) recorder_->keyBack();
    tk::EventDispatcher* d = tk::Director::getInstance()->getEventDispatcher();
    d->dispatchKey(tk::KeyCode::BACK, true);
    d->dispatchKey(tk::KeyCode::BACK, false);
}

void Driver::background() {
    background_ = true;
    if (recorder_) recorder_->background();
    app_.applicationDidEnterBackground();
}

void Driver::foreground() {
    background_ = false;
    if (recorder_) recorder_->foreground();
    app_.applicationWillEnterForeground();
}

bool Driver::moveClock(tk::Micros delta) {
    tk::Clock& clock = tk::Clock::getInstance();
    if (!clock.isFake()) return false;
    // Recorded only once the clock is known to be fake, so a refused move leaves no trace, nor
    // does a move of 0.
    if (recorder_ && delta != 0) recorder_->clock(delta);
    clock.advance(delta);
    return true;
}

void Driver::deliverHostMessage(const std::string& json) {
    if (recorder_) recorder_->host(json);
    tk::HostChannel::getInstance().deliverMessage(json);
}
