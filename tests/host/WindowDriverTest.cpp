#include "host/desktop/WindowDriver.h"
#include "TestApp.h"
#include "engine/platform/Clock.h"
#include "host/app/Host.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(WindowDriver, WindowFitsTheScreenAndKeepsTheAspect) {
    struct Case {
        int fw, fh, sw, sh, w, h;
    };
    const Case cases[] = {
        {1080, 2340, 1920, 1050, 455, 986},   // a tall phone frame on a laptop screen, title bar room left
        {1080, 2340, 3840, 2100, 940, 2036},  // a large screen gets a larger window
        {1080, 2340, 1200, 2500, 1080, 2340}, // a screen taller than the frame and its title bar
        {640, 480, 1920, 1050, 640, 480},     // a small frame stays as it is
        {1536, 2048, 1000, 4000, 1000, 1333}, // a narrow screen bounds the width
        {100, 16384, 1920, 1050, 6, 986},     // never narrower than it must be, never zero
        {1, 16384, 1920, 1050, 1, 986},
        {1080, 2340, 320, 200, 83, 180}, // a tiny screen: a tenth of it for the title bar
        {1080, 2340, 0, 0, 415, 900},    // a screen of unknown size
        {720, 900, 0, 0, 720, 900},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        WindowDriver::windowSizeFor(c.fw, c.fh, c.sw, c.sh, w, h);
        EXPECT_EQ(w, c.w) << c.fw << "x" << c.fh << " on " << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.h) << c.fw << "x" << c.fh << " on " << c.sw << "x" << c.sh;
    }
}

// A real window on SDL's dummy video driver (the test environment has no display).
TEST(WindowDriver, RunsAScriptInRealTime) {
    if (!std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy or a display";
    fs::path dir = fs::path(TAVOK_BINARY_DIR) / "host-test-runs" / "WindowDriver";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Options o;
    o.headless = false;
    o.frameWidth = 108;
    o.frameHeight = 234;
    o.saveDir = (dir / "save").string();
    o.assetsDir = dir.string();
    o.clockGiven = true; // the fake clock then moves with real frame times
    o.scriptPath = (dir / "w.script").string();
    std::ofstream(o.scriptPath) << "tap-node image=play.png\nwait 0.5\nstate " << (dir / "s.json").string()
                                << "\n";
    TestApp app;
    std::ostringstream out, err;
    int64_t start = 0;
    ASSERT_TRUE(tk::Clock::parseLocalTime(o.clock, start));
    int code = runHost(o, app, out, err);
    if (code == 1 && err.str().find("cannot open a window") != std::string::npos) GTEST_SKIP() << err.str();
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(app.play->taps, 1);
    std::ifstream f(dir / "s.json");
    std::string state((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto at = state.find("\"clock\": ");
    ASSERT_NE(at, std::string::npos) << state;
    int64_t clock = std::stoll(state.substr(at + 9));
    // at least the half second waited passed on the clock, in real time
    EXPECT_GE(clock - start * 1'000'000, 500'000);
    EXPECT_LT(clock - start * 1'000'000, 30'000'000);
}

} // namespace
