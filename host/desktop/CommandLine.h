#pragma once
#include <optional>
#include <string>
#include <vector>

// How the desktop host answers a rewarded-video request.
enum class VideoMode { Auto, Manual, Never };

// Settings of the built-in player; parsed now, used by the autoplayer.
struct AutoplayOptions {
    bool enabled = false;
    std::optional<int> stages;
    std::optional<int> untilLevel;
    std::optional<std::pair<int, int>> stage; // level, stage
    std::optional<int> repeat;
    std::string skill = "good";
    bool event = false;    // --autoplay-mode event: the event levels instead of the normal ones
    std::string tracePath; // --autoplay-trace: one line per move, empty for none
};

// Everything the command line can set, with the documented defaults.
struct Options {
    bool headless = false;
    int frameWidth = 1080, frameHeight = 2340;
    std::string saveDir;   // empty: the user's data directory
    std::string assetsDir; // empty: the build tree's asset pack
    std::string clock = "2026-12-20 12:00:00";
    bool clockGiven = false;
    std::string scriptPath;
    std::optional<long> frames;
    bool strictAssets = false;
    VideoMode video = VideoMode::Auto;
    AutoplayOptions autoplay;
    std::string recordPath; // --record: the session's inputs as a script, its save folder beside it
};

struct CommandLineResult {
    Options options;
    bool help = false;
    std::string error; // empty when the command line is good
};

// Parses the arguments after the program name. Both "--opt value" and "--opt=value" work.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
// "WxH" with sizes from 1 to 16384.
bool parseFrameSize(const std::string& s, int& w, int& h);
// "auto", "manual" or "never".
bool parseVideoMode(const std::string& s, VideoMode& out);
const char* videoModeName(VideoMode mode);
// $XDG_DATA_HOME/tavok, else ~/.local/share/tavok; empty when neither is known.
std::string defaultSaveDir();
// The asset pack next to the build, else ./assets.
std::string defaultAssetsDir();
