/*
 * Turns the argument list into Options, a help flag or a single error message. parseCommandLine
 * reads from left to right, stores each value as it goes and stops at the first bad argument;
 * rules that involve several options are checked after the loop. The small parsers return false on
 * bad input and leave their outputs untouched, so defaults survive a failed parse. The default
 * folder functions stand apart and look at the environment or the file system instead.
 */
#include "CommandLine.h"
#include "engine/platform/Clock.h"
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace {

// Highest level that --autoplay-stage accepts in each mode.
constexpr int kNormalLevels = 195, kEventLevels = 30;

bool parseInt(const std::string& s, long lo, long hi, long& out) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so comparing p with the end
    // rejects "12x". A leading space or plus sign fails as well, and a number too big for long
    // sets ec.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// "L-S" with a level of at least 1 and a stage of 1 to 3
bool parseLevelStage(const std::string& s, std::pair<int, int>& out) {
    // Splits at the first dash: "3-2" gives level 3 and stage 2, while "-1-2" leaves an empty
    // level and fails. The limit of 100000 just keeps the level within an int; the real limit
    // depends on the mode and is checked at the end of parseCommandLine.
    auto dash = s.find('-');
    if (dash == std::string::npos) return false;
    long l = 0, st = 0;
    if (!parseInt(s.substr(0, dash), 1, 100000, l) || !parseInt(s.substr(dash + 1), 1, 3, st)) return false;
    out = {static_cast<int>(l), static_cast<int>(st)};
    return true;
}

} // namespace

bool parseFrameSize(const std::string& s, int& w, int& h) {
    // Only a small x separates the sizes: "1080x2340" gives 1080 and 2340, but "1080x2340x1" fails
    // because "2340x1" is not a number.
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseInt(s.substr(0, x), 1, 16384, lw) || !parseInt(s.substr(x + 1), 1, 16384, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

bool parseVideoMode(const std::string& s, VideoMode& out) {
    // Compares with videoModeName so each spelling is written once for both directions. A new mode
    // has to be added to this list as well, or it can't be chosen.
    for (VideoMode m : {VideoMode::Auto, VideoMode::Manual, VideoMode::Never})
        if (s == videoModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

const char* videoModeName(VideoMode mode) {
    switch (mode) {
    case VideoMode::Manual:
        return "manual";
    case VideoMode::Never:
        return "never";
    case VideoMode::Auto:
        break;
    }
    // Auto leaves the switch and ends here, so every path returns a name.
    return "auto";
}

std::string usageText() {
    return "usage: tavok [--headless] [--frame-size WxH] [--save-dir DIR] [--assets DIR]\n"
           "             [--clock \"YYYY-MM-DD HH:MM:SS\"] [--script FILE] [--frames N]\n"
           "             [--strict-assets] [--video auto|manual|never] [--record FILE]\n"
           "             [--autoplay [--autoplay-stages N] [--autoplay-until L]\n"
           "                         [--autoplay-stage L-S --autoplay-repeat N] [--autoplay-skill "
           "good|average]\n"
           "                         [--autoplay-mode normal|event] [--autoplay-trace FILE]]\n";
}

std::string defaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored, since the XDG rules accept absolute paths
    // only; HOME is tried next.
    if (xdg && *xdg == '/') return std::string(xdg) + "/tavok";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/tavok";
    return {};
}

std::string defaultAssetsDir() {
#ifdef TAVOK_DEFAULT_ASSETS
    // With an error code the check does not throw; a folder that can't be examined counts as
    // absent, and the path relative to the working directory is used.
    std::error_code ec;
    if (std::filesystem::is_directory(TAVOK_DEFAULT_ASSETS, ec)) return TAVOK_DEFAULT_ASSETS;
#endif
    return "assets";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    Options& o = r.options;
    // These remember that an option was typed, which the values can't show: "--autoplay-skill
    // good" equals the default but still needs --autoplay.
    bool stagesGiven = false, untilGiven = false, stageGiven = false, repeatGiven = false, skillGiven = false,
         modeGiven = false, traceGiven = false;
    // Returns a copy of the result so far, so the options beside an error are only partly filled
    // in. Callers have to look at error before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first equals sign, so "--record=a=b" keeps "a=b" as the value. A value
            // given as its own argument is consumed by takeValue and never gets here.
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        // Takes the inline value if there is one, else the next argument, and moves i past it so
        // the loop does not read it as an option. That argument is taken even if it starts with a
        // dash, so "--frames -5" fails on its range. "--script=" counts as a value, hence the
        // separate checks for empty text.
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // True when no inline value was given, so "--headless=1" is an error and not silently
        // accepted.
        auto flag = [&]() { return !inlineValue; };
        long n = 0;

        // Parsing goes on after help, so a later bad argument can still set error beside the help
        // flag.
        if (name == "-h" || name == "--help") {
            r.help = true;
        } else if (name == "--headless") {
            if (!flag()) return fail("--headless takes no value");
            o.headless = true;
        } else if (name == "--strict-assets") {
            if (!flag()) return fail("--strict-assets takes no value");
            o.strictAssets = true;
        } else if (name == "--autoplay") {
            if (!flag()) return fail("--autoplay takes no value");
            o.autoplay.enabled = true;
        } else if (name == "--frame-size") {
            if (!takeValue(value)) return fail("--frame-size needs a value WxH");
            if (!parseFrameSize(value, o.frameWidth, o.frameHeight))
                return fail("--frame-size: '" + value + "' is not WxH with sizes from 1 to 16384");
        } else if (name == "--save-dir") {
            if (!takeValue(value) || value.empty()) return fail("--save-dir needs a directory");
            o.saveDir = value;
        } else if (name == "--assets") {
            if (!takeValue(value) || value.empty()) return fail("--assets needs a directory");
            std::error_code ec;
            // The asset folder has to exist already, whereas --save-dir accepts a path without
            // looking.
            if (!std::filesystem::is_directory(value, ec))
                return fail("--assets: '" + value + "' is not a directory");
            o.assetsDir = value;
        } else if (name == "--clock") {
            if (!takeValue(value)) return fail("--clock needs a time \"YYYY-MM-DD HH:MM:SS\"");
            // The parsed time is used only as a check; the text itself is what gets stored.
            int64_t epoch = 0;
            if (!tk::Clock::parseLocalTime(value, epoch))
                return fail("--clock: '" + value + "' is not a time \"YYYY-MM-DD HH:MM:SS\"");
            o.clock = value;
            o.clockGiven = true;
        } else if (name == "--script") {
            if (!takeValue(value) || value.empty()) return fail("--script needs a file");
            o.scriptPath = value;
        } else if (name == "--frames") {
            if (!takeValue(value)) return fail("--frames needs a number");
            if (!parseInt(value, 0, 100'000'000, n))
                return fail("--frames: '" + value + "' is not a whole number from 0 to 100000000");
            // Being optional, frames can tell a given 0 from no option at all.
            o.frames = n;
        } else if (name == "--video") {
            if (!takeValue(value)) return fail("--video needs auto, manual or never");
            if (!parseVideoMode(value, o.video))
                return fail("--video: '" + value + "' is not auto, manual or never");
        } else if (name == "--record") {
            if (!takeValue(value) || value.empty()) return fail("--record needs a file");
            o.recordPath = value;
        } else if (name == "--autoplay-stages") {
            // takeValue has to run first because it fills the value that parseInt then reads.
            if (!takeValue(value) || !parseInt(value, 1, 100000, n))
                return fail("--autoplay-stages needs a whole number of at least 1");
            o.autoplay.stages = static_cast<int>(n);
            stagesGiven = true;
        } else if (name == "--autoplay-until") {
            if (!takeValue(value) || !parseInt(value, 1, 100000, n))
                return fail("--autoplay-until needs a level number of at least 1");
            o.autoplay.untilLevel = static_cast<int>(n);
            untilGiven = true;
        } else if (name == "--autoplay-stage") {
            std::pair<int, int> ls;
            if (!takeValue(value) || !parseLevelStage(value, ls))
                return fail("--autoplay-stage needs LEVEL-STAGE, e.g. 3-2 (stage 1 to 3)");
            o.autoplay.stage = ls;
            stageGiven = true;
        } else if (name == "--autoplay-repeat") {
            if (!takeValue(value) || !parseInt(value, 1, 100000, n))
                return fail("--autoplay-repeat needs a whole number of at least 1");
            o.autoplay.repeat = static_cast<int>(n);
            repeatGiven = true;
        } else if (name == "--autoplay-skill") {
            if (!takeValue(value) || (value != "good" && value != "average"))
                return fail("--autoplay-skill needs good or average");
            o.autoplay.skill = value;
            skillGiven = true;
        } else if (name == "--autoplay-mode") {
            if (!takeValue(value)) return fail("--autoplay-mode needs normal or event");
            if (value != "normal" && value != "event")
                return fail("--autoplay-mode: '" + value + "' is not normal or event");
            o.autoplay.event = value == "event";
            modeGiven = true;
        } else if (name == "--autoplay-trace") {
            if (!takeValue(value) || value.empty()) return fail("--autoplay-trace needs a file");
            o.autoplay.tracePath = value;
            traceGiven = true;
        } else if (name.rfind("-", 0) == 0) {
            // Quotes the argument as typed, so a value joined with an equals sign shows up in the
            // message.
            return fail("unknown option '" + args[i] + "'");
        } else {
            return fail("unexpected argument '" + args[i] + "'");
        }
    }

    // Checked after the loop so the order of the options does not matter: --autoplay-repeat may
    // come before --autoplay-stage or --autoplay.
    if (!o.autoplay.enabled &&
        (stagesGiven || untilGiven || stageGiven || repeatGiven || skillGiven || modeGiven || traceGiven))
        return fail("the --autoplay-... options need --autoplay");
    if (repeatGiven && !stageGiven) return fail("--autoplay-repeat needs --autoplay-stage");
    if (stageGiven && (stagesGiven || untilGiven))
        return fail("--autoplay-stage cannot be combined with --autoplay-stages or --autoplay-until");
    // The mode may follow the stage on the line, so the limit can be picked only now. Level 40
    // passes in normal mode (up to 195) but fails in event mode (up to 30).
    if (o.autoplay.event && o.autoplay.stage && o.autoplay.stage->first > kEventLevels)
        return fail("--autoplay-stage: there are " + std::to_string(kEventLevels) + " event levels, not " +
                    std::to_string(o.autoplay.stage->first));
    if (!o.autoplay.event && o.autoplay.stage && o.autoplay.stage->first > kNormalLevels)
        return fail("--autoplay-stage: there are " + std::to_string(kNormalLevels) + " levels, not " +
                    std::to_string(o.autoplay.stage->first));
    return r;
}
