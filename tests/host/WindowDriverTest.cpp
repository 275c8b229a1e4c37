#include "host/desktop/WindowDriver.h"
#include "TestApp.h"
#include "engine/platform/Clock.h"
#include "host/desktop/Host.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(WindowDriver, WindowFitsADesktopAndKeepsTheAspect) {
    struct Case {
        int fw, fh, w, h;
    };
    const Case cases[] = {
        {1080, 2340, 415, 900}, // a tall phone frame is scaled down
        {640, 480, 640, 480},   // a small frame stays as it is
        {720, 900, 720, 900},   // exactly the limit
        {100, 16384, 5, 900},   // never narrower than it must be, never zero
        {1, 16384, 1, 900},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        WindowDriver::windowSizeFor(c.fw, c.fh, w, h);
        EXPECT_EQ(w, c.w) << c.fw << "x" << c.fh;
        EXPECT_EQ(h, c.h) << c.fw << "x" << c.fh;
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
