#pragma once
#include "Driver.h"
#include <chrono>
#include <memory>
#include <vector>

namespace tk {
class SdlWindow;
}

// Real time in an SDL window titled "Tavok": each frame pumps the window's events (mouse as touch,
// Escape/Backspace as back, focus and minimise as background/foreground), runs the frame at the
// time elapsed since launch and draws it. Closing the window ends the run.
class WindowDriver : public Driver {
public:
    WindowDriver(tk::Application& app, const Options& options, std::ostream& out);
    ~WindowDriver() override;
    // Opens the window; false with a reason when there is no display.
    bool open(std::string& error);
    void runFrame() override;
    tk::Micros nextFrameTime() const override { return time() + FRAME; }
    // The window size for a frame: the frame scaled down to fit the screen's usable area (screenW x
    // screenH, with room for the window's title bar), aspect kept; 0 for a screen of unknown size, which
    // gets a window 900 pixels high at most.
    static void windowSizeFor(int frameW, int frameH, int screenW, int screenH, int& w, int& h);
    // Each frame's work from now on (events, step, draw, present; not the wait that paces 60 frames a
    // second) in milliseconds, for a benchmark; null (the default) records nothing.
    void recordFrameWork(std::vector<double>* out) { frameWork_ = out; }

private:
    static constexpr tk::Micros FRAME = 16'667;
    std::unique_ptr<tk::SdlWindow> window_;
    std::chrono::steady_clock::time_point start_, lastFrame_;
    std::vector<double>* frameWork_ = nullptr;
};
