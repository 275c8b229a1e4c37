/*
 * Turns the inputs and frames of a session into script text while it is being played. Frames are
 * only counted at first, and alike ones are merged into a run; an input goes through event(),
 * which writes that run out before its own line, so the script keeps the order in which things
 * happened. write() flushes every piece of text and falls silent after its first error. Without an
 * open file, inputs and frames are ignored.
 */
#include "SessionRecorder.h"
#include "engine/base/Concat.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace {

// A kill loses at most this much game time of frames.
constexpr tk::Micros FLUSH_EVERY = 1'000'000;

std::string number(float v) {
    char buf[32];
    // nine significant digits give every float back exactly
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

} // namespace

SessionRecorder::~SessionRecorder() {
    finish();
}

bool SessionRecorder::open(const std::string& path, const ScriptStart& start, std::string& error) {
    // Ends a recording still in progress, so its pending frames go to the old file and not to the
    // new one.
    finish();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    failed_ = false;
    std::string head = "# A recorded session: replay it with tavok --headless --save-dir COPY --script " +
                       path + ",\n# COPY being a copy of the folder " + path + ".save\n";
    if (start.clock) head += "start-clock \"" + *start.clock + "\"\n";
    if (start.frame)
        head += "start-frame " + std::to_string(start.frame->first) + "x" +
                std::to_string(start.frame->second) + "\n";
    if (start.video) head += std::string("start-video ") + videoModeName(*start.video) + "\n";
    write(head);
    return !failed_;
}

// Whatever is neither Began nor Moved becomes "up"; touch() has dropped Cancelled before it gets
// here.
std::string SessionRecorder::touchLine(tk::TouchPhase phase, tk::Vec2 p) {
    const char* word = phase == tk::TouchPhase::Began   ? "down"
                       : phase == tk::TouchPhase::Moved ? "move"
                                                        : "up";
    return std::string(word) + " " + number(p.x) + " " + number(p.y);
}

// Whole seconds and six padded digits keep every microsecond. The sign is written separately
// because the whole part may be 0: -500000 gives "clock -0.500000".
std::string SessionRecorder::clockLine(tk::Micros delta) {
    char buf[48];
    bool negative = delta < 0;
    // Negated as unsigned, since -delta would overflow for the smallest 64-bit value.
    uint64_t m = negative ? uint64_t(0) - static_cast<uint64_t>(delta) : static_cast<uint64_t>(delta);
    std::snprintf(buf, sizeof buf, "clock %s%" PRIu64 ".%06" PRIu64, negative ? "-" : "", m / 1'000'000,
                  m % 1'000'000);
    return buf;
}

std::string SessionRecorder::hostLine(const std::string& json) {
    std::string line = "host " + json;
    // a script line ends at a newline; outside strings JSON takes any blank instead
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

void SessionRecorder::touch(tk::TouchPhase phase, tk::Vec2 p) {
    // a touch cancelled by closing the window ends the session; nothing after it needs replaying
    if (phase == tk::TouchPhase::Cancelled) return;
    event(touchLine(phase, p));
}

void SessionRecorder::keyBack() {
    event("key back");
}

void SessionRecorder::background() {
    event("background");
}

void SessionRecorder::foreground() {
    event("foreground");
}

void SessionRecorder::clock(tk::Micros delta) {
    event(clockLine(delta));
}

void SessionRecorder::host(const std::string& json) {
    event(hostLine(json));
}

void SessionRecorder::frame(tk::Micros dt, bool scheduled) {
    if (!file_) return;
    // Scheduled frames merge whatever their dt, as their line holds only a count. Other frames
    // must be equally long: 16667, 16667 and 16700 become "step 16667 2" and "step 16700".
    bool sameRun = runFrames_ > 0 && runScheduled_ == scheduled && (scheduled || stepMicros_ == dt);
    // Must come before the assignments below, because flushRun() describes the old run from these
    // same fields.
    if (!sameRun) flushRun();
    runScheduled_ = scheduled;
    stepMicros_ = dt;
    ++runFrames_;
    runTime_ += dt;
    // At 16667 us a frame, the run is written after 60 frames, at 1000020 us.
    if (runTime_ >= FLUSH_EVERY) flushRun();
}

void SessionRecorder::finish() {
    if (!file_) return;
    flushRun();
    // Closing can fail too, but an error that write() has already logged is not reported a second
    // time.
    if (std::fclose(file_) != 0 && !failed_)
        tk::logError("record: cannot finish " + path_ + ": " + std::strerror(errno));
    file_ = nullptr;
}

void SessionRecorder::event(const std::string& line) {
    if (!file_) return;
    flushRun();
    write(line + "\n");
}

void SessionRecorder::flushRun() {
    if (runFrames_ == 0) return;
    std::string line;
    if (runScheduled_)
        line = tk::concat("frames ", std::to_string(runFrames_), "\n");
    else
        line = tk::concat("step ", std::to_string(stepMicros_), runFrames_ > 1 ? " " : "",
                          runFrames_ > 1 ? std::to_string(runFrames_) : "", "\n");
    runFrames_ = 0;
    runTime_ = 0;
    write(line);
}

// Needs an open file, which its callers make sure of. The flush hands each line to the system at
// once, so a killed process loses only the run still being counted.
void SessionRecorder::write(const std::string& text) {
    if (failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        // the game goes on; only the recording stops
        tk::logError("record: cannot write " + path_ + ": " + std::strerror(errno) +
                     "; the recording stops here");
        failed_ = true;
    }
}
