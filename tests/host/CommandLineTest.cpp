/*
 * Checks the parsing of command-line options and the choice of the default save directory. Tables
 * of argument lists go through the parser, and each result is compared with the stored options or
 * with the exact error text. The save directory depends on the process environment, so those
 * checks set variables through a scoped helper that puts the old values back.
 */
#include "host/desktop/CommandLine.h"
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Taking the vector by value lets a test write its arguments as a braced list in the call.
CommandLineResult parse(std::vector<std::string> args) {
    return parseCommandLine(args);
}

TEST(CommandLine, DefaultsMatchTheDocumentedOnes) {
    CommandLineResult r = parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.frameWidth, 1080);
    EXPECT_EQ(r.options.frameHeight, 2340);
    EXPECT_EQ(r.options.clock, "2026-12-20 12:00:00");
    // The clock has a value even when none was asked for, so this separate flag is what tells a
    // default from a time given by the user.
    EXPECT_FALSE(r.options.clockGiven);
    EXPECT_EQ(r.options.video, VideoMode::Auto);
    // No frame count differs from a count of 0, which the table of good options expects to be
    // stored as a real value.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.strictAssets);
    EXPECT_FALSE(r.options.autoplay.enabled);
}

TEST(CommandLine, GoodOptionsAreStored) {
    // Each row pairs arguments with a check that looks only at the fields those arguments touch.
    // Values are given both as a separate argument and after an equals sign, and both forms have
    // to store the same thing.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Options&)> check;
    };
    // The row for --assets uses the root directory because the parser checks that the directory
    // exists, and this one is present on any POSIX system.
    const Case cases[] = {
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--frame-size", "720x1280"},
         [](const Options& o) { return o.frameWidth == 720 && o.frameHeight == 1280; }},
        {{"--frame-size=640x480"},
         [](const Options& o) { return o.frameWidth == 640 && o.frameHeight == 480; }},
        {{"--save-dir", "/tmp/s"}, [](const Options& o) { return o.saveDir == "/tmp/s"; }},
        {{"--assets", "/"}, [](const Options& o) { return o.assetsDir == "/"; }},
        {{"--clock", "2027-01-31 08:30:00"},
         [](const Options& o) { return o.clock == "2027-01-31 08:30:00" && o.clockGiven; }},
        {{"--script", "a b.script"}, [](const Options& o) { return o.scriptPath == "a b.script"; }},
        {{"--frames", "0"}, [](const Options& o) { return o.frames == 0L; }},
        {{"--frames=120"}, [](const Options& o) { return o.frames == 120L; }},
        {{"--strict-assets"}, [](const Options& o) { return o.strictAssets; }},
        {{"--video", "manual"}, [](const Options& o) { return o.video == VideoMode::Manual; }},
        {{"--video", "never"}, [](const Options& o) { return o.video == VideoMode::Never; }},
        {{"--autoplay", "--autoplay-stages", "6", "--autoplay-until", "4"},
         [](const Options& o) {
             // The skill was not given here, so this also fixes its default.
             return o.autoplay.enabled && o.autoplay.stages == 6 && o.autoplay.untilLevel == 4 &&
                    o.autoplay.skill == "good";
         }},
        {{"--autoplay", "--autoplay-stage", "12-3", "--autoplay-repeat", "5", "--autoplay-skill", "average"},
         [](const Options& o) {
             // LEVEL-STAGE is split into a pair, so 12-3 means level 12 and stage 3.
             return o.autoplay.stage == std::pair(12, 3) && o.autoplay.repeat == 5 &&
                    o.autoplay.skill == "average";
         }},
        {{"--autoplay"}, [](const Options& o) { return !o.autoplay.event && o.autoplay.tracePath.empty(); }},
        {{"--autoplay", "--autoplay-mode", "event", "--autoplay-stage", "30-2", "--autoplay-trace=t.txt"},
         [](const Options& o) {
             // Level 30 is the highest allowed in event mode, and the row for normal mode uses
             // 195. The limit depends on the mode: 31 and 196 are refused in the table of bad
             // options.
             return o.autoplay.event && o.autoplay.stage == std::pair(30, 2) &&
                    o.autoplay.tracePath == "t.txt";
         }},
        {{"--autoplay", "--autoplay-mode=normal", "--autoplay-stage", "195-3"},
         [](const Options& o) { return !o.autoplay.event && o.autoplay.stage == std::pair(195, 3); }},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parse(c.args);
        // The arguments are joined only to name the failing row in the test output.
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.error, "") << joined;
        EXPECT_TRUE(c.check(r.options)) << joined;
    }
}

TEST(CommandLine, BadOptionsGiveTheReason) {
    // The full text is compared, so a change of wording in the parser has to be made here too.
    // Some rows look valid at first: 0x100 fails because a width of 0 is below the minimum of 1,
    // not as a hexadecimal number, and 2026-02-30 has the right shape but is no real date. An
    // option ending in an equals sign without a value is treated like one whose value is absent.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frame-size"}, "--frame-size needs a value WxH"},
        {{"--frame-size", "100"}, "--frame-size: '100' is not WxH with sizes from 1 to 16384"},
        {{"--frame-size", "0x100"}, "--frame-size: '0x100' is not WxH with sizes from 1 to 16384"},
        {{"--frame-size", "20000x100"}, "--frame-size: '20000x100' is not WxH with sizes from 1 to 16384"},
        {{"--frame-size", "-5x100"}, "--frame-size: '-5x100' is not WxH with sizes from 1 to 16384"},
        {{"--frames", "-1"}, "--frames: '-1' is not a whole number from 0 to 100000000"},
        {{"--frames", "12x"}, "--frames: '12x' is not a whole number from 0 to 100000000"},
        {{"--frames"}, "--frames needs a number"},
        {{"--video", "sometimes"}, "--video: 'sometimes' is not auto, manual or never"},
        {{"--clock", "tomorrow"}, "--clock: 'tomorrow' is not a time \"YYYY-MM-DD HH:MM:SS\""},
        {{"--clock", "2026-02-30 10:00:00"},
         "--clock: '2026-02-30 10:00:00' is not a time \"YYYY-MM-DD HH:MM:SS\""},
        {{"--assets", "/no/such/dir/here"}, "--assets: '/no/such/dir/here' is not a directory"},
        {{"--save-dir"}, "--save-dir needs a directory"},
        {{"--script="}, "--script needs a file"},
        {{"--autoplay-stages", "3"}, "the --autoplay-... options need --autoplay"},
        {{"--autoplay", "--autoplay-repeat", "2"}, "--autoplay-repeat needs --autoplay-stage"},
        {{"--autoplay", "--autoplay-stage", "3-4"},
         "--autoplay-stage needs LEVEL-STAGE, e.g. 3-2 (stage 1 to 3)"},
        {{"--autoplay", "--autoplay-stage", "3-1", "--autoplay-stages", "2"},
         "--autoplay-stage cannot be combined with --autoplay-stages or --autoplay-until"},
        {{"--autoplay", "--autoplay-stages", "0"}, "--autoplay-stages needs a whole number of at least 1"},
        {{"--autoplay", "--autoplay-skill", "great"}, "--autoplay-skill needs good or average"},
        {{"--autoplay", "--autoplay-mode"}, "--autoplay-mode needs normal or event"},
        {{"--autoplay", "--autoplay-mode", "halloween"},
         "--autoplay-mode: 'halloween' is not normal or event"},
        {{"--autoplay-mode", "event"}, "the --autoplay-... options need --autoplay"},
        {{"--autoplay-trace", "t.txt"}, "the --autoplay-... options need --autoplay"},
        {{"--autoplay", "--autoplay-trace="}, "--autoplay-trace needs a file"},
        {{"--autoplay", "--autoplay-trace"}, "--autoplay-trace needs a file"},
        {{"--autoplay", "--autoplay-mode", "event", "--autoplay-stage", "31-1"},
         "--autoplay-stage: there are 30 event levels, not 31"},
        {{"--autoplay", "--autoplay-stage", "196-1"}, "--autoplay-stage: there are 195 levels, not 196"},
    };
    // Each row has at least one argument, so args[0] exists. Many rows start with --autoplay, and
    // there the expected reason shows which one failed.
    for (const auto& [args, reason] : cases) EXPECT_EQ(parse(args).error, reason) << args[0];
}

TEST(CommandLine, HelpIsNotAnError) {
    // Help is reported through its own flag and not as an error, so a caller has to look at both.
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_EQ(parse({"--help"}).error, "");
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before anything is changed, because the pointer
        // from getenv may become invalid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value asks for the variable to be removed, which is different from setting it to
        // an empty text.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, so later tests in the same process
    // see the environment they would have seen without this object.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name has to outlive the
    // object. The string literals passed here do.
    const char* name_;
    // Holds no value when the variable was not set at all.
    std::optional<std::string> old_;
};

TEST(CommandLine, DefaultSaveDirFollowsXdgThenHome) {
    {
        // Both variables are controlled in each block, so the result does not depend on the
        // machine. The objects are destroyed at the closing brace, and the next block starts from
        // the original environment.
        EnvVar x("XDG_DATA_HOME", "/data/me"), h("HOME", "/home/me");
        EXPECT_EQ(defaultSaveDir(), "/data/me/tavok");
    }
    {
        // a relative XDG_DATA_HOME is invalid and ignored
        EnvVar x("XDG_DATA_HOME", "rel/dir"), h("HOME", "/home/me");
        EXPECT_EQ(defaultSaveDir(), "/home/me/.local/share/tavok");
    }
    {
        // Here the variable is absent, where the block before had a relative path. Both have to
        // lead to the same directory below HOME.
        EnvVar x("XDG_DATA_HOME", nullptr), h("HOME", "/home/me");
        EXPECT_EQ(defaultSaveDir(), "/home/me/.local/share/tavok");
    }
    {
        // HOME has to be cleared as well, since it is the fallback whenever XDG_DATA_HOME cannot
        // be used.
        EnvVar x("XDG_DATA_HOME", nullptr), h("HOME", nullptr);
        EXPECT_EQ(defaultSaveDir(), "");
    }
}

} // namespace
