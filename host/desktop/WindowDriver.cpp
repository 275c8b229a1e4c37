/*
 * Runs the app in a window at the pace of the real clock. open() creates the window, leads its
 * events into the driver and installs the draw hook; it must succeed before runFrame(), which
 * handles events, waits until the frame is due and steps the game to the time elapsed since
 * open().
 */
#include "WindowDriver.h"
#include "engine/core/Director.h"
#include "engine/render/sdl/SdlWindow.h"
#include <algorithm>
#include <thread>

namespace {
constexpr int kUnknownScreenHeight = 900; // when SDL cannot say how large the screen is
constexpr int kTitleBarRoom = 64;         // the window manager's frame around the drawing area
} // namespace

WindowDriver::WindowDriver(tk::Application& app, const Options& options, std::ostream& out)
    : Driver(app, options, out) {}

WindowDriver::~WindowDriver() {
    // The hook holds a plain pointer to the window, so it has to go before the window is
    // destroyed.
    tk::Director::getInstance()->setDrawHook(nullptr);
    window_.reset();
}

void WindowDriver::windowSizeFor(int frameW, int frameH, int screenW, int screenH, int& w, int& h) {
    // Starting from 1 means the frame is shrunk to fit but never enlarged.
    double scale = 1.0;
    if (screenW > 0 && screenH > 0) {
        // The title bar gets a tenth of the height at most, so a small screen keeps most of its
        // room. On a 1920x1080 screen 1016 rows remain, and a 1000x2032 frame is halved to
        // 500x1016.
        int roomH = std::max(1, screenH - std::min(kTitleBarRoom, screenH / 10));
        scale = std::min({scale, double(screenW) / double(frameW), double(roomH) / double(frameH)});
    } else {
        scale = std::min(scale, double(kUnknownScreenHeight) / double(frameH));
    }
    w = std::max(1, static_cast<int>(frameW * scale + 0.5));
    h = std::max(1, static_cast<int>(frameH * scale + 0.5));
}

bool WindowDriver::open(std::string& error) {
    int w = 0, h = 0, screenW = 0, screenH = 0;
    // Zeros tell windowSizeFor() that the screen size is unknown.
    if (!tk::SdlWindow::usableScreenSize(screenW, screenH)) screenW = screenH = 0;
    windowSizeFor(options_.frameWidth, options_.frameHeight, screenW, screenH, w, h);
    window_ = tk::SdlWindow::create("Tavok", w, h);
    if (!window_) {
        error = "cannot open a window (is there a display?); use --headless";
        return false;
    }
    // The checks here and below skip a change that has already happened, for instance when a
    // script has put the app in the background before the window reports it.
    window_->setOnBackground([this] {
        if (!isInBackground()) background();
    });
    window_->setOnForeground([this] {
        if (isInBackground()) foreground();
    });
    // input goes through the driver so that a recording sees it; the game acts on the back key's release
    window_->setInputHandlers([this](tk::TouchPhase phase, tk::Vec2 p) { touch(phase, p); },
                              [this](tk::KeyCode key, bool down) {
                                  if (key == tk::KeyCode::BACK && !down) keyBack();
                              });
    tk::SdlWindow* win = window_.get();
    tk::Director::getInstance()->setDrawHook([win](tk::Scene& scene) { win->render(scene); });
    // Both start equal, so the first frame is due one FRAME from now.
    start_ = lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

void WindowDriver::runFrame() {
    if (ended()) return;
    auto begun = std::chrono::steady_clock::now();
    // A closed window ends the run here, without stepping another frame.
    if (!window_->pumpEvents()) {
        endRun();
        return;
    }
    // vsync paces the frames; without it (software renderer), do not run faster than 60 per second
    auto due = lastFrame_ + std::chrono::microseconds(FRAME);
    auto now = std::chrono::steady_clock::now();
    // Taken before the sleep, so that waiting does not count as work.
    std::chrono::duration<double, std::milli> work = now - begun;
    if (now < due) std::this_thread::sleep_until(due);
    lastFrame_ = std::chrono::steady_clock::now();
    // Measured from the start and not summed frame by frame, so the cut to whole microseconds does
    // not add up over a long run.
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(lastFrame_ - start_).count();
    stepFrame(static_cast<tk::Micros>(elapsed), false);
    if (frameWork_) {
        std::chrono::duration<double, std::milli> stepped = std::chrono::steady_clock::now() - lastFrame_;
        frameWork_->push_back((work + stepped).count());
    }
}
