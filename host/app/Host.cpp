#include "host/app/Host.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostChannel.h"
#include "engine/platform/Random.h"
#include "host/autoplay/Autoplayer.h"
#include "host/desktop/DemoScript.h"
#include "host/desktop/HeadlessDriver.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/SessionRecorder.h"
#include "host/desktop/WindowDriver.h"
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return !f.bad();
}

// The run starts from a clean engine: no scenes, timers, listeners, sounds or asset errors left over.
void resetEngine(const Options& o) {
    tk::Director::reset();
    tk::resetAssetErrors();
    tk::AudioEngine::getInstance().takeStarted();
    tk::Device::getInstance().clearMessageBoxes();
    tk::Size frame(float(o.frameWidth), float(o.frameHeight));
    tk::Device::getInstance().setFrameSize(frame);
    tk::Director::getInstance()->setFrameSize(frame);
    tk::Random::getInstance().seed(5489u);
}

// The options a script's start lines override: a recording replays on what it was recorded with.
Options withScriptStart(const Options& given, const ScriptStart& start) {
    Options o = given;
    if (start.clock) {
        o.clock = *start.clock;
        o.clockGiven = true;
    }
    if (start.frame) std::tie(o.frameWidth, o.frameHeight) = *start.frame;
    if (start.video) o.video = *start.video;
    return o;
}

std::string localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The save folder as the session found it, beside the recording; a previous copy is replaced.
bool keepSaveFolder(const std::string& saveDir, const std::string& copy, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(copy, ec);
    if (ec) return error = "cannot replace " + copy + ": " + ec.message(), false;
    fs::create_directories(copy, ec);
    if (!ec) fs::copy(saveDir, copy, fs::copy_options::recursive, ec);
    if (ec)
        return error = "cannot copy the save folder " + saveDir + " to " + copy + ": " + ec.message(), false;
    return true;
}

} // namespace

int runHost(const Options& given, tk::Application& app, std::ostream& out, std::ostream& err) {
    // the whole script is checked before anything runs
    Script script;
    bool haveScript = false;
    if (!given.scriptPath.empty()) {
        std::string text, error;
        if (!readFile(given.scriptPath, text)) {
            err << "tavok: cannot read script " << given.scriptPath << "\n";
            return EXIT_BAD_INPUT;
        }
        if (!parseScript(text, given.scriptPath, script, error)) {
            err << error << "\n";
            return EXIT_BAD_INPUT;
        }
        haveScript = true;
    } else if (given.headless && !given.frames && !given.autoplay.enabled) {
        std::error_code ec;
        std::string shots = (std::filesystem::current_path(ec) / "tavok-shots").string();
        std::string error;
        if (!parseScript(demoScript(shots), "demo", script, error)) {
            err << "tavok: " << error << "\n";
            return EXIT_FAILURE_OTHER;
        }
        haveScript = true;
    }

    Options o = withScriptStart(given, script.start);
    std::string saveDir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
    if (saveDir.empty()) {
        err << "tavok: no data directory (neither XDG_DATA_HOME nor HOME is set); use --save-dir\n";
        return EXIT_FAILURE_OTHER;
    }
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (!std::filesystem::is_directory(saveDir, ec)) {
        err << "tavok: cannot create the save directory " << saveDir << "\n";
        return EXIT_FAILURE_OTHER;
    }

    // a recorded window session runs on a fake clock that its frames move, so a replay sees the same
    // wall clock at every frame
    SessionRecorder recorder;
    if (!o.recordPath.empty()) {
        if (!o.headless && !o.clockGiven) o.clock = localNow();
        o.clockGiven = true;
        std::string error;
        ScriptStart start{o.clock, std::make_pair(o.frameWidth, o.frameHeight), o.video};
        if (!keepSaveFolder(saveDir, o.recordPath + ".save", error) ||
            !recorder.open(o.recordPath, start, error)) {
            err << "tavok: " << error << "\n";
            return EXIT_FAILURE_OTHER;
        }
    }

    resetEngine(o);
    // started sounds are kept only for a script that dumps them
    bool dumpsSounds =
        haveScript && std::any_of(script.commands.begin(), script.commands.end(),
                                  [](const auto& c) { return c.kind == ScriptCommand::Kind::Sounds; });
    tk::AudioEngine::getInstance().setRecording(dumpsSounds);
    tk::FileUtils& files = tk::FileUtils::getInstance();
    files.setWritablePath(saveDir);
    std::string assets = o.assetsDir.empty() ? defaultAssetsDir() : o.assetsDir;
    if (!std::filesystem::is_directory(assets, ec))
        tk::logError("asset directory " + assets + " does not exist");
    files.setSearchPaths({assets});
    tk::Clock& clock = tk::Clock::getInstance();
    if (o.headless || o.clockGiven)
        clock.useFake(o.clock);
    else
        clock.useReal();

    if (o.headless)
        tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
    else
        tk::AudioEngine::getInstance().setBackend(std::make_unique<tk::SdlAudioBackend>());

    int status = EXIT_DONE;
    {
        std::unique_ptr<Driver> driver;
        if (o.headless) {
            driver = std::make_unique<HeadlessDriver>(app, o, out);
        } else {
            auto window = std::make_unique<WindowDriver>(app, o, out);
            std::string error;
            if (!window->open(error)) {
                err << "tavok: " << error << "\n";
                return EXIT_FAILURE_OTHER;
            }
            driver = std::move(window);
        }
        if (!driver->launch()) {
            err << "tavok: the game failed to start\n";
            status = EXIT_FAILURE_OTHER;
        } else {
            if (recorder.isOpen()) driver->setRecorder(&recorder);
            // the autoplayer plays first; a script given with it then inspects where it stopped
            if (o.autoplay.enabled) {
                Autoplayer::Outcome a = Autoplayer(*driver, o.autoplay, out).run();
                if (!a.asked) {
                    err << "tavok: autoplay stopped: " << a.reason << "\n";
                    status = EXIT_FAILURE_OTHER;
                }
            }
            if (haveScript) {
                ScriptRunner runner(*driver, out, o.frameWidth, o.frameHeight);
                ScriptOutcome r = runner.run(script);
                if (r.exitCode != 0) {
                    err << r.error << "\n";
                    status = r.exitCode;
                }
            }
            if (status == EXIT_DONE && o.frames)
                for (long i = 0; i < *o.frames && !driver->ended(); ++i) driver->runFrame();
            // a window with nothing to run plays until it is closed or the game ends
            if (status == EXIT_DONE && !o.headless && !haveScript && !o.frames)
                while (!driver->ended()) driver->runFrame();
        }
        // Every way out (the game's own exit, a closed window, the end of a script or of --frames)
        // saves as the app's destruction would, before the reset below takes its state away.
        app.applicationWillTerminate();
    }
    recorder.finish();
    tk::Director::reset();

    if (status == EXIT_DONE && o.strictAssets && tk::assetErrorCount() > 0) {
        err << "tavok: " << tk::assetErrorCount() << " missing or broken asset(s)\n";
        return EXIT_STRICT_ASSETS;
    }
    return status;
}
