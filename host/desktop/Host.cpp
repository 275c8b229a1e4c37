/*
 * Carries one run of the program from its options to an exit code. The script, whether from a file
 * or the built-in demo, is parsed in full before the engine is touched. Then the engine singletons
 * are reset and set up, a headless or window driver launches the game, and autoplay, script and
 * plain frames follow in that order. They share one status value, which decides whether the later
 * stages still run. The driver lives in an inner block, so it is gone before the director is reset
 * for the last time.
 */
#include "Host.h"
#include "Autoplayer.h"
#include "DemoScript.h"
#include "HeadlessDriver.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "WindowDriver.h"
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
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// Copies the whole file through a string stream. An empty file still counts as read: only the
// string stream notes that nothing was inserted, while the result depends on the file stream.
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
    // This must come before the frame size is set below, or the reset could take that setting away
    // again.
    tk::Director::reset();
    tk::resetAssetErrors();
    tk::AudioEngine::getInstance().takeStarted();
    tk::Device::getInstance().clearMessageBoxes();
    tk::Size frame(float(o.frameWidth), float(o.frameHeight));
    tk::Device::getInstance().setFrameSize(frame);
    tk::Director::getInstance()->setFrameSize(frame);
    // The seed is fixed, so the random sequence starts from the same point in every run.
    tk::Random::getInstance().seed(5489u);
}

} // namespace

int runHost(const Options& o, tk::Application& app, std::ostream& out, std::ostream& err) {
    // the whole script is checked before anything runs
    Script script;
    bool haveScript = false;
    if (!o.scriptPath.empty()) {
        std::string text, error;
        if (!readFile(o.scriptPath, text)) {
            err << "tavok: cannot read script " << o.scriptPath << "\n";
            return EXIT_BAD_INPUT;
        }
        if (!parseScript(text, o.scriptPath, script, error)) {
            err << error << "\n";
            return EXIT_BAD_INPUT;
        }
        haveScript = true;
    } else if (o.headless && !o.frames && !o.autoplay.enabled) {
        // A headless run with no script, frame count or autoplay would have nothing to do, so it
        // plays the demo. If the current directory cannot be read, the path comes back empty and
        // the shots go to the relative folder tavok-shots.
        std::error_code ec;
        std::string shots = (std::filesystem::current_path(ec) / "tavok-shots").string();
        std::string error;
        if (!parseScript(demoScript(shots), "demo", script, error)) {
            err << "tavok: " << error << "\n";
            return EXIT_FAILURE_OTHER;
        }
        haveScript = true;
    }

    std::string saveDir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
    if (saveDir.empty()) {
        err << "tavok: no data directory (neither XDG_DATA_HOME nor HOME is set); use --save-dir\n";
        return EXIT_FAILURE_OTHER;
    }
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    // This test decides, not the result of the creation: a directory that was already there is
    // fine, while a plain file of that name is refused.
    if (!std::filesystem::is_directory(saveDir, ec)) {
        err << "tavok: cannot create the save directory " << saveDir << "\n";
        return EXIT_FAILURE_OTHER;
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
    // A missing asset directory is only logged. The run goes on with that search path.
    if (!std::filesystem::is_directory(assets, ec))
        tk::logError("asset directory " + assets + " does not exist");
    files.setSearchPaths({assets});
    tk::Clock& clock = tk::Clock::getInstance();
    // A headless run uses the fake clock even when no clock was given, starting from whatever
    // o.clock holds. A window uses it only on request.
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
            // A failed open leaves at once. The game has not been launched yet, so the termination
            // call at the end of the block is skipped as well.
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
            // the autoplayer plays first; a script given with it then inspects where it stopped
            if (o.autoplay.enabled) {
                Autoplayer::Outcome a = Autoplayer(*driver, o.autoplay, out).run();
                // An autoplay that stopped without being asked to marks the run as failed, but a
                // script still runs after it, as the script branch does not look at status.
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
                    // The script's code replaces a failure left by autoplay.
                    status = r.exitCode;
                }
            }
            // Frames are skipped after any failure and cut short when the game ends. A count of 0
            // runs nothing, yet still counts as given, so a window does not fall through to the
            // endless loop below.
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
    tk::Director::reset();

    // Asset errors only turn a good run into a failed one. An earlier failure keeps its own exit
    // code.
    if (status == EXIT_DONE && o.strictAssets && tk::assetErrorCount() > 0) {
        err << "tavok: " << tk::assetErrorCount() << " missing or broken asset(s)\n";
        return EXIT_STRICT_ASSETS;
    }
    return status;
}
