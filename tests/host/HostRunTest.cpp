/*
 * Drives the host in-process with short scripts and checks the exit status, the printed text, the
 * dumped files and what the app received. The fixture gives each test an emptied folder and makes
 * it the working directory; run() writes the script there, calls runHost and leaves the two output
 * streams in out and err, while json() and field() read the dumps back. Options persist between
 * the runs of one test, so they are changed just before the run they are meant for. Counters pile
 * up in a TestApp, so a run that needs fresh counts is given its own app.
 */
#include "TestApp.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "host/app/Host.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written, which the PNG check and the comparisons of whole dumps
// rely on. A file that cannot be opened reads as an empty string, not as an error.
std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The clock a run starts at when options.clock is left alone. parseLocalTime gives seconds, while
// the "clock" in a state dump counts microseconds, hence the factor.
int64_t startMicros() {
    int64_t s = 0;
    EXPECT_TRUE(tk::Clock::parseLocalTime("2026-12-20 12:00:00", s));
    return s * 1'000'000;
}

// Runs the host in-process against TestApp, in a fresh folder per test.
class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(TAVOK_BINARY_DIR) / "host-test-runs" /
              (std::string(info->test_suite_name()) + "." + info->name());
        // Leftovers of an earlier run would let a test find a dump or a save that it did not write
        // itself.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
        options.headless = true;
        options.saveDir = (dir / "save").string();
        options.assetsDir = (dir / "assets").string();
        // dumps named relative to the working directory land in the test's folder
        oldCwd = fs::current_path();
        fs::current_path(dir);
    }
    // The working directory belongs to the whole process, so it is put back for the next test.
    // gtest calls this after a failed ASSERT too.
    void TearDown() override { fs::current_path(oldCwd); }

    // Overwrites run.script and sets scriptPath on each call, so a test that needs an absent
    // script or none calls runHost itself. out and err hold the latest run only.
    int run(const std::string& script, TestApp& a) {
        options.scriptPath = (dir / "run.script").string();
        // The temporary stream closes at the end of this statement, so the script is completely on
        // disk before runHost reads it.
        std::ofstream(options.scriptPath) << script;
        std::ostringstream o, e;
        int code = runHost(options, a, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    int run(const std::string& script) { return run(script, app); }
    // The prefix of an error in the script: its path and a line number counted from 1, so line(2)
    // ends in "run.script:2: ".
    std::string line(int n) const { return options.scriptPath + ":" + std::to_string(n) + ": "; }
    // Looks in the test's folder, whatever the working directory is by then. The check is an
    // EXPECT because a fatal gtest assertion cannot be used in a function that returns a value.
    rapidjson::Document json(const std::string& file) const {
        rapidjson::Document d;
        std::string text = readText(dir / file);
        d.Parse(text.c_str());
        EXPECT_FALSE(d.HasParseError()) << file << ": " << text;
        if (d.HasParseError()) d.SetObject(); // lookups then fail as test failures, not crashes
        return d;
    }

    // a number from a dump's top-level object; -1 (and a failure) when absent
    int64_t field(const std::string& file, const char* key) const {
        rapidjson::Document d = json(file);
        auto it = d.FindMember(key);
        // Microsecond clock values need 64 bits; IsInt64 also accepts small counts such as ticks.
        bool ok = it != d.MemberEnd() && it->value.IsInt64();
        EXPECT_TRUE(ok) << file << " has no number " << key;
        return ok ? it->value.GetInt64() : -1;
    }

    fs::path dir, oldCwd;
    Options options;
    TestApp app;
    std::string out, err;
};

TEST_F(HostRun, TapsArriveAtDesignPoints) {
    ASSERT_EQ(run("tap 320 700\ntap 320 700\ntap 320 400\ntap 10 10\n"), 0) << err;
    EXPECT_EQ(app.play->taps, 2);
    EXPECT_EQ(app.video->taps, 1);
    // the 200x80 button centred on (320, 700): two taps just outside, one just inside
    TestApp edge;
    // The button covers x 220 to 420 and y 660 to 740: 421 misses to the right, 741 misses above
    // or below, and (419, 739) is inside by one unit each way.
    ASSERT_EQ(run("tap 421 700\ntap 320 741\ntap 419 739\n", edge), 0) << err;
    EXPECT_EQ(edge.play->taps, 1);
}

TEST_F(HostRun, TapNodeTapsTheTopmostVisibleMatch) {
    // a hidden play.png sits at (320, 200); tapping it would miss every button
    ASSERT_EQ(run("tap-node image=play.png\ntap-node class=TestButton tag=11 enabled=true\n"), 0) << err;
    EXPECT_EQ(app.play->taps, 1);
    // Class, tag and enabled state together narrow the second query to the video button.
    EXPECT_EQ(app.video->taps, 1);
}

TEST_F(HostRun, TapNodeWithoutAMatchNamesTheQuery) {
    EXPECT_EQ(run("wait 1\ntap-node image=missing.png enabled=true\necho never\n"), 2);
    EXPECT_EQ(err, line(2) + "no visible node matches image=missing.png enabled=true\n");
    EXPECT_EQ(out.find("never"), std::string::npos);
}

TEST_F(HostRun, FramesAreExactSixtiethsOfASecondOnTheFakeClock) {
    ASSERT_EQ(run("frames 1\nstate f1.json\nframes 1\nstate f2.json\nframes 58\nstate s1.json\n"
                  "wait 0.5\nstate s15.json\nframes 216000\nstate h1.json\n"),
              0)
        << err;
    int64_t t0 = startMicros();
    // A frame is 16666.67 microseconds. The fraction is dropped from the running total and not
    // from each frame: two frames give 33333, not 2 * 16666 = 33332, and 60 give exactly 1000000.
    EXPECT_EQ(field("f1.json", "clock") - t0, 16666);
    EXPECT_EQ(field("f2.json", "clock") - t0, 33333);
    EXPECT_EQ(field("s1.json", "clock") - t0, 1'000'000);
    EXPECT_EQ(field("s1.json", "ticks"), 1);
    EXPECT_EQ(field("s15.json", "clock") - t0, 1'500'000);
    // an hour and a second later: no drift, and the 1 s timer fired once per second
    EXPECT_EQ(field("h1.json", "clock") - t0, 3'601'500'000);
    // 60 frames, half a second and 216000 frames make 3601.5 s; the last half second is not enough
    // for another tick.
    EXPECT_EQ(field("h1.json", "ticks"), 3601);
}

// 0.01 s is 0.6 of a frame. Rounding each wait by itself would give either no frames or 100 of
// them; the hundred waits together must come to 60 frames, one second.
TEST_F(HostRun, ShortWaitsAddUp) {
    std::string script;
    for (int i = 0; i < 100; ++i) script += "wait 0.01\n";
    script += "state s.json\n";
    ASSERT_EQ(run(script), 0) << err;
    EXPECT_EQ(field("s.json", "clock") - startMicros(), 1'000'000);
}

TEST_F(HostRun, ClockAndAwayMoveTheWallClock) {
    options.clock = "2027-03-01 09:00:00";
    ASSERT_EQ(run("clock -60\nstate a.json\naway 3600\nstate b.json\n"), 0) << err;
    int64_t t0 = 0;
    ASSERT_TRUE(tk::Clock::parseLocalTime("2027-03-01 09:00:00", t0));
    EXPECT_EQ(field("a.json", "clock"), (t0 - 60) * 1'000'000);
    // The clock moves are relative and add up: -60 + 3600 = 3540 seconds from the start.
    EXPECT_EQ(field("b.json", "clock"), (t0 + 3540) * 1'000'000);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    ASSERT_EQ(app.wallAtForeground.size(), 1u);
    EXPECT_EQ(app.wallAtForeground[0], t0 + 3540) << "the app comes back to the later time";
}

TEST_F(HostRun, LifecycleOutOfOrderIsAScriptError) {
    // Each reason begins with the number of the offending script line; the script's path is put in
    // front when comparing.
    const std::pair<std::string, std::string> cases[] = {
        {"background\nbackground\n", "2: the app is already in the background"},
        {"foreground\n", "1: the app is not in the background"},
        {"background\naway 5\n", "2: the app is already in the background"},
        {"move 1 1\n", "1: move without a touch down"},
        {"up 1 1\n", "1: up without a touch down"},
        {"down 1 1\ndown 2 2\n", "2: a touch is already down (finish it with up)"},
        {"down 1 1\ntap 2 2\n", "2: a touch is still down (finish it with up)"},
    };
    for (const auto& [script, reason] : cases) {
        // A fresh app for each case, so that no touch or background state carries over from the
        // case before.
        TestApp a;
        EXPECT_EQ(run(script, a), 2) << script;
        EXPECT_EQ(err, options.scriptPath + ":" + reason + "\n") << script;
    }
}

TEST_F(HostRun, DownMoveUpAndSwipeDragAlongTheLine) {
    ASSERT_EQ(run("down 10 10\nmove 20 30\nup 20 30\nswipe 100 100 200 300 0.5\n"), 0) << err;
    // One move comes from the script's own line and 30 from the swipe, half a second at 60 frames
    // a second. Neither down nor up counts as a move.
    ASSERT_EQ(app.moves.size(), 31u);
    EXPECT_EQ(app.moves[0], tk::Vec2(20, 30));
    // one move per frame of the half second, the last one at the end point
    EXPECT_NEAR(app.moves[1].x, 100 + 100.0 / 30, 0.01);
    EXPECT_NEAR(app.moves[1].y, 100 + 200.0 / 30, 0.01);
    EXPECT_EQ(app.moves.back(), tk::Vec2(200, 300));
}

TEST_F(HostRun, HostRequestsArePrintedAndVideosAnsweredAfterTwoSeconds) {
    options.video = VideoMode::Auto;
    // 1.9 s stops short of the answer and the next 0.2 s goes past it. The answer goes to the
    // app's messages and is not printed, so out shows the request alone.
    ASSERT_EQ(run("tap 320 400\nwait 1.9\necho before\nwait 0.2\necho after\n"), 0) << err;
    EXPECT_EQ(out, "host-request {\"cmd\":\"showVideo\"}\nbefore\nafter\n");
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0], R"({"cmd":"videoCallback"})");
    // requested during the tap's frame at 1/60 s; answered on the first frame 2 s after that
    EXPECT_EQ(app.messageTimes[0] - startMicros(), 2'016'666);
}

TEST_F(HostRun, VideoManualWaitsForTheScriptAndNeverDrops) {
    options.video = VideoMode::Manual;
    ASSERT_EQ(run("tap 320 400\nwait 5\necho waited\nhost {\"cmd\":\"videoCallback\"}\n"), 0) << err;
    EXPECT_EQ(out, "host-request {\"cmd\":\"showVideo\"}\nwaited\n");
    // Exactly one message: the five seconds of waiting brought no answer, and the script's host
    // line brought this one.
    EXPECT_EQ(app.messages, std::vector<std::string>{R"({"cmd":"videoCallback"})"});

    // The first app already holds a message, so the check for none needs a new one.
    TestApp never;
    options.video = VideoMode::Never;
    ASSERT_EQ(run("tap 320 400\nwait 5\n", never), 0) << err;
    EXPECT_EQ(out, "host-request {\"cmd\":\"showVideo\"}\n");
    EXPECT_TRUE(never.messages.empty());
}

TEST_F(HostRun, AppEndingItselfPrintsAppExitAndStops) {
    ASSERT_EQ(run("wait 1\nkey back\nwait 5\necho not reached\n"), 0) << err;
    EXPECT_EQ(out, "app-exit\n");
    // The single tick comes from the first wait; the 5 s after the key are not run, and the status
    // is still 0.
    EXPECT_EQ(app.ticks, 1);
}

TEST_F(HostRun, DumpsAreWrittenAndSoundsAreTakenOnce) {
    // The out folder does not exist yet, so the first dump has to create it.
    ASSERT_EQ(
        run("wait 1\ntree out/tree.json\nstate out/state.json\nsounds out/s1.json\nsounds out/s2.json\n"), 0)
        << err;
    auto tree = json("out/tree.json");
    EXPECT_STREQ(tree["class"].GetString(), "Scene");
    ASSERT_EQ(tree["children"].Size(), 3u);
    EXPECT_EQ(tree["children"][0]["tag"].GetInt(), 5) << "the z -1 layer comes first";
    const auto& mover = tree["children"][2];
    EXPECT_EQ(mover["tag"].GetInt(), 20);
    EXPECT_EQ(mover["actions"].GetInt(), 1);
    EXPECT_EQ(mover["x"].GetDouble(), 10);
    EXPECT_EQ(field("out/state.json", "ticks"), 1);
    EXPECT_TRUE(json("out/s2.json").IsArray());
    // Writing s1.json took the sounds gathered so far, and no frame runs between the two lines to
    // add more.
    EXPECT_EQ(json("out/s2.json").Size(), 0u);
}

TEST_F(HostRun, ShotWritesAPngOfTheFrameSize) {
    options.frameWidth = 90;
    options.frameHeight = 195;
    ASSERT_EQ(run("wait 0.1\nshot shots/a.png\n"), 0) << err;
    std::string png = readText(dir / "shots" / "a.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores numbers with the high byte first; the width is at byte 16 and the height at 20,
    // after the 8-byte signature and the header chunk's length and type. The uint8_t casts matter
    // where char is signed: 195 is above 127 and would otherwise spread its sign into the upper
    // bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 90u);
    EXPECT_EQ(be32(20), 195u);
    EXPECT_FALSE(fs::exists(dir / "shots" / "a.png.tmp.png"));
}

TEST_F(HostRun, UnwritableOutputIsAnErrorWithStatusOne) {
    // a file where the folder should be
    std::ofstream(dir / "blocker") << "x";
    EXPECT_EQ(run("tree blocker/t.json\n"), 1);
    // rfind with position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(err.rfind(line(1) + "cannot create folder blocker", 0), 0u) << err;
    EXPECT_EQ(readText(dir / "blocker"), "x") << "nothing in the way is lost";
}

// The script itself lies in dir, so this also shows that paths are not taken relative to the
// script.
TEST_F(HostRun, RelativeOutputPathsResolveAgainstTheWorkingDirectory) {
    fs::create_directories(dir / "cwd");
    fs::current_path(dir / "cwd");
    int code = run("tree t.json\n");
    fs::current_path(dir);
    ASSERT_EQ(code, 0) << err;
    EXPECT_TRUE(fs::exists(dir / "cwd" / "t.json"));
    EXPECT_FALSE(fs::exists(dir / "t.json"));
}

TEST_F(HostRun, SameScriptTwiceGivesIdenticalDumpsAndSaves) {
    const std::string script = "wait 2.5\ntap 320 700\nswipe 50 50 500 900 0.7\naway 120\nframes 17\n"
                               "tap-node image=video.png\nwait 3\ntree tree.json\nstate state.json\n";
    std::string trees[2], states[2], saves[2];
    for (int i = 0; i < 2; ++i) {
        TestApp a;
        // Each round saves to its own folder; with a shared one the second round would start from
        // the first one's save.
        options.saveDir = (dir / ("save" + std::to_string(i))).string();
        ASSERT_EQ(run(script, a), 0) << err;
        // Both rounds dump to the same names, so the texts are read before the next round
        // overwrites them.
        trees[i] = readText(dir / "tree.json");
        states[i] = readText(dir / "state.json");
        saves[i] = readText(fs::path(options.saveDir) / "save.json");
    }
    // Two missing files would both read as empty and compare equal, so the texts must also hold
    // something.
    EXPECT_FALSE(trees[0].empty());
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(states[0], states[1]);
    EXPECT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
}

TEST_F(HostRun, ExitStatuses) {
    // a bad script line: nothing runs
    EXPECT_EQ(run("echo hi\nwait soon\n"), 2);
    EXPECT_EQ(err, line(2) + "'soon' is not a number (usage: wait S)\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(app.ticks, 0);

    options.scriptPath = (dir / "absent.script").string();
    std::ostringstream o, e;
    // Calls runHost directly, since run() would write a script and point scriptPath at it.
    EXPECT_EQ(runHost(options, app, o, e), 2);
    EXPECT_EQ(e.str(), "tavok: cannot read script " + options.scriptPath + "\n");

    TestApp refusing;
    refusing.failLaunch = true;
    EXPECT_EQ(run("wait 1\n", refusing), 1);
    EXPECT_EQ(err, "tavok: the game failed to start\n");

    // the autoplayer finds no screen it knows in this app and gives up, saying why
    options.autoplay.enabled = true;
    EXPECT_EQ(run("wait 1\n"), 1);
    EXPECT_EQ(err, "tavok: autoplay stopped: stuck on the unknown screen\n");
}

// Logs a missing asset on launch, as a screen would.
class MissingAssetApp : public TestApp {
public:
    // Passes on the base class's result, so the logged asset does not make the launch fail.
    bool applicationDidFinishLaunching() override {
        tk::logAssetError("title.png", "not found");
        return TestApp::applicationDidFinishLaunching();
    }
};

TEST_F(HostRun, StrictAssetsFailsTheRunAtTheEnd) {
    MissingAssetApp missing;
    EXPECT_EQ(run("wait 1\necho done\n", missing), 0) << "without --strict-assets it is only logged";
    options.strictAssets = true;
    MissingAssetApp strict;
    EXPECT_EQ(run("wait 1\necho done\n", strict), 3);
    EXPECT_EQ(out, "done\n") << "the run still goes to its end";
    // Strict mode is still on: the assets logged by the earlier runs must not count against this
    // one.
    TestApp clean;
    EXPECT_EQ(run("wait 1\n", clean), 0) << err;
}

TEST_F(HostRun, FramesOptionRunsAfterTheScript) {
    options.frames = 120;
    ASSERT_EQ(run("wait 1\n"), 0) << err;
    // One second of script and 120 frames, two seconds more, give three ticks; below, the frames
    // alone give two.
    EXPECT_EQ(app.ticks, 3);
    TestApp noScript;
    options.scriptPath.clear();
    std::ostringstream o, e;
    ASSERT_EQ(runHost(options, noScript, o, e), 0) << e.str();
    EXPECT_EQ(noScript.ticks, 2);
    EXPECT_TRUE(fs::exists(dir / "save" / "save.json")) << "the save directory is the writable path";
}

} // namespace

TEST_F(HostRun, ARecordedSessionReplaysToTheSameStateAndSave) {
    // every kind of input, a video answered by the host, and the clock moved by the script
    const std::string script =
        "wait 1.3\ntap 320 700\nswipe 50 50 500 900 0.7\ndown 100.25 200.125\nframes 3\n"
        "move 101 201\nup 101 201\naway 90\nclock -30.5\nhost {\"cmd\":\"hello\"}\n"
        "tap-node image=video.png\nwait 2.5\nkey back\nwait 1\n";
    options.video = VideoMode::Manual;
    options.clock = "2026-12-24 08:15:00";
    options.clockGiven = true;
    options.frameWidth = 720;
    options.frameHeight = 1280;
    options.recordPath = (dir / "rec.script").string();
    TestApp recorded;
    // Lets the script go on after "key back", so that the last wait and the state dump are
    // reached.
    recorded.endOnBack = false;
    ASSERT_EQ(run(script + "state end.json\n", recorded), 0) << err;
    // Read now because the replay writes its own end.json over this one.
    const std::string recordedState = readText(dir / "end.json");
    const std::string recordedSave = readText(dir / "save" / "save.json");
    ASSERT_TRUE(fs::is_directory(dir / "rec.script.save"));

    // the replay knows nothing of the first run's options: the recording carries them
    std::string recording = readText(dir / "rec.script");
    EXPECT_NE(
        recording.find("start-clock \"2026-12-24 08:15:00\"\nstart-frame 720x1280\nstart-video manual\n"),
        std::string::npos)
        << recording;
    // The replay starts from a copy of the save folder kept with the recording, and its own saves
    // go to that copy.
    fs::copy(dir / "rec.script.save", dir / "replay-save", fs::copy_options::recursive);
    options = Options{};
    options.headless = true;
    options.saveDir = (dir / "replay-save").string();
    options.assetsDir = (dir / "assets").string();
    TestApp replayed;
    replayed.endOnBack = false;
    // The dump line is added again so that end.json comes from the replay and is not the file left
    // by the first run.
    ASSERT_EQ(run(recording + "state end.json\n", replayed), 0) << err;
    EXPECT_EQ(readText(dir / "end.json"), recordedState);
    EXPECT_EQ(readText(dir / "replay-save" / "save.json"), recordedSave);
    EXPECT_EQ(replayed.messages, recorded.messages);
    EXPECT_EQ(replayed.messageTimes, recorded.messageTimes);
    EXPECT_EQ(replayed.moves, recorded.moves);
    EXPECT_EQ(replayed.ticks, recorded.ticks);
}

TEST_F(HostRun, ARecordingKeepsTheSaveFolderAsTheSessionFoundIt) {
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "save.json") << "before\n";
    options.recordPath = (dir / "rec.script").string();
    ASSERT_EQ(run("wait 3\n"), 0) << err;
    // The copy shows the folder as it was before the app first saved, which is what a replay has
    // to start from.
    EXPECT_EQ(readText(dir / "rec.script.save" / "save.json"), "before\n");
    EXPECT_NE(readText(dir / "save" / "save.json"), "before\n") << "the app saved on its ticks";
    // a second recording to the same file replaces the folder
    const std::string afterFirst = readText(dir / "save" / "save.json");
    TestApp second;
    ASSERT_EQ(run("wait 1\n", second), 0) << err;
    // The second session began with the save the first one left, so that is what the replaced
    // folder holds.
    EXPECT_EQ(readText(dir / "rec.script.save" / "save.json"), afterFirst);
}

TEST_F(HostRun, StepRunsFramesOfTheGivenLength) {
    // Four frames of 250000 microseconds make exactly one second.
    ASSERT_EQ(run("step 250000 4\nstate s.json\nframes 1\nstate t.json\n"), 0) << err;
    EXPECT_EQ(field("s.json", "clock") - startMicros(), 1'000'000);
    // the fixed steps go on from where the given ones ended
    EXPECT_EQ(field("t.json", "clock") - startMicros(), 1'016'667);
}

TEST_F(HostRun, WaitForRunsFramesUntilANodeShowsOrTheTimeIsUp) {
    // the video button is there from the start: no frame is run for it
    ASSERT_EQ(run("wait-for 5 image=video.png\nstate a.json\nwait-for 2 image=nowhere.png\n"), 2);
    EXPECT_EQ(field("a.json", "clock") - startMicros(), 0);
    EXPECT_EQ(err, line(3) + "no visible node matched image=nowhere.png within 2 s\n");
}
