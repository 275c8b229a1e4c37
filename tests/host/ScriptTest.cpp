/*
 * Feeds script text to parseScript and checks the commands, start settings and error texts that
 * come back. Tables of good and bad lines cover single commands, while the later tests use whole
 * scripts to check line numbers, rejection and the order of start lines. A good line goes through
 * parseOne, which returns its one command for comparison. A bad line must give false and a message
 * made of the file name, the line number and the reason.
 */
#include "host/desktop/Script.h"
#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

// Parses a line that must give exactly one command. It uses EXPECT because the ASSERT macros
// return without a value and do not compile in a function that returns one. An empty result
// therefore has to yield a default command, or s.commands[0] would read past the end.
ScriptCommand parseOne(const std::string& line) {
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript(line, "t.script", s, error)) << line << ": " << error;
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? ScriptCommand{} : s.commands[0];
}

// A line and the parts of the command it must give. Numeric arguments land in numbers in the order
// written, and everything else is kept in text; each is empty when the command has none of that
// sort.
struct GoodLine {
    std::string line;
    Kind kind;
    std::vector<double> numbers;
    std::string text;
};

TEST(ScriptParser, GoodLinesGiveTheirCommandAndArguments) {
    // A '#' starts a comment only after a blank and outside quotes, so "Level#3 done # note" keeps
    // its first '#' and loses the note. File commands drop the quotes around a name, while echo
    // keeps both its quotes and its inner blanks.
    const GoodLine cases[] = {
        {"wait 1.5", Kind::Wait, {1.5}, ""},
        {"  wait 0   # a comment", Kind::Wait, {0}, ""},
        {"tap 10 20", Kind::Tap, {10, 20}, ""},
        {"\ttap -3.25 1e2", Kind::Tap, {-3.25, 100}, ""},
        {"down 1 2", Kind::Down, {1, 2}, ""},
        {"move 3 4", Kind::Move, {3, 4}, ""},
        {"up 5 6", Kind::Up, {5, 6}, ""},
        {"swipe 0 0 100 50 0.5", Kind::Swipe, {0, 0, 100, 50, 0.5}, ""},
        {"key back", Kind::KeyBack, {}, ""},
        {"background", Kind::Background, {}, ""},
        {"foreground # back again", Kind::Foreground, {}, ""},
        {"away 3600", Kind::Away, {3600}, ""},
        {"clock -86400", Kind::Clock, {-86400}, ""},
        {R"(host {"cmd":"videoCallback"})", Kind::Host, {}, R"({"cmd":"videoCallback"})"},
        // a '#' inside a JSON string is not a comment, even after a blank
        {R"(host {"cmd":"x", "note":"#1 # two"}  # real comment)",
         Kind::Host,
         {},
         R"({"cmd":"x", "note":"#1 # two"})"},
        {"shot out/title.png", Kind::Shot, {}, "out/title.png"},
        {R"(tree "dumps with blanks/tree.json")", Kind::Tree, {}, "dumps with blanks/tree.json"},
        {"state state.json", Kind::State, {}, "state.json"},
        {"sounds s.json", Kind::Sounds, {}, "s.json"},
        {"echo hello   world", Kind::Echo, {}, "hello   world"},
        {"echo Level#3 done # note", Kind::Echo, {}, "Level#3 done"},
        {R"(echo "a # b")", Kind::Echo, {}, R"("a # b")"},
        {"echo", Kind::Echo, {}, ""},
    };
    for (const GoodLine& c : cases) {
        ScriptCommand cmd = parseOne(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        // The doubles are compared exactly, which works because values such as 1.5, -3.25 and 100
        // have an exact binary form.
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
    }
}

TEST(ScriptParser, FramesAndTapNodeArguments) {
    EXPECT_EQ(parseOne("frames 120").frames, 120);
    // Zero frames is accepted here, unlike the count of step, which starts at 1.
    EXPECT_EQ(parseOne("frames 0").frames, 0);

    ScriptCommand q = parseOne(R"(tap-node class=MenuItemImage image=levelBtn_0.png text="Play now" tag=7)");
    // A wrong kind ends the test here, before the query is looked at.
    ASSERT_EQ(q.kind, Kind::TapNode);
    // The pairs keep the order of the line, and values stay strings, so the tag is "7" and not a
    // number.
    std::vector<NodeQuery::Pair> want = {
        {"class", "MenuItemImage"}, {"image", "levelBtn_0.png"}, {"text", "Play now"}, {"tag", "7"}};
    EXPECT_EQ(q.query.pairs(), want);
    // Writing the query out again quotes only the value with a blank in it, which gives back the
    // arguments as they were typed.
    EXPECT_EQ(q.query.text(), R"(class=MenuItemImage image=levelBtn_0.png text="Play now" tag=7)");
}

TEST(ScriptParser, BadLinesNameFileLineAndReason) {
    // The reasons stand without the file and line prefix, which the loop adds. The number of
    // arguments is checked before their form: "down 1,2" is one argument and so reports a count of
    // 1, not a bad number. A number must use up its whole word, so "1s" fails, and nan and inf are
    // refused too. JSON offsets count from the start of the message, not of the line: {"cmd": is 7
    // characters long, so its missing value is reported at offset 7. With 200'000 brackets,
    // parsing stops at the 101st, which is offset 100.
    const std::pair<std::string, std::string> cases[] = {
        {"jump 1", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "wait takes 1 number, got 0 (usage: wait S)"},
        {"wait 1 2", "wait takes 1 number, got 2 (usage: wait S)"},
        {"wait x", "'x' is not a number (usage: wait S)"},
        {"wait 1s", "'1s' is not a number (usage: wait S)"},
        {"wait nan", "'nan' is not a number (usage: wait S)"},
        {"wait inf", "'inf' is not a number (usage: wait S)"},
        {"wait -1", "wait: seconds must not be negative"},
        {"wait 2e6", "wait: at most 1000000 seconds"},
        {"away -5", "away: seconds must not be negative"},
        {"clock 1e11", "clock: at most 10000000000 seconds"},
        {"tap 1", "tap takes 2 numbers, got 1 (usage: tap X Y)"},
        {"tap 1 2 3", "tap takes 2 numbers, got 3 (usage: tap X Y)"},
        {"down 1,2", "down takes 2 numbers, got 1 (usage: down X Y)"},
        {"swipe 0 0 10 10", "swipe takes 5 numbers, got 4 (usage: swipe X1 Y1 X2 Y2 S)"},
        {"swipe 0 0 10 10 0", "swipe: the duration must be above 0 seconds"},
        {"frames", "frames takes one whole number (usage: frames N)"},
        {"frames 1.5", "'1.5' is not a frame count from 0 to 60000000"},
        {"frames -2", "'-2' is not a frame count from 0 to 60000000"},
        {"key", "key needs a key name (usage: key back)"},
        {"key home", "unknown key 'home' (usage: key back)"},
        {"key back back", "unknown key 'back back' (usage: key back)"},
        {"background now", "background takes no arguments"},
        {"foreground 1", "foreground takes no arguments"},
        {"tap-node", "tap-node needs at least one field=value pair"},
        {"tap-node class", "tap-node: 'class' is not field=value"},
        {"tap-node =x", "tap-node: '=x' is not field=value"},
        {"tap-node colour=red", "tap-node: unknown field 'colour'"},
        {"tap-node tag=abc", "tap-node: tag needs a number, not 'abc'"},
        {"tap-node visible=yes", "tap-node: visible needs true or false, not 'yes'"},
        {R"(host {"cmd":)", "host: bad JSON at offset 7: Invalid value."},
        {"host", "host: bad JSON at offset 0: The document is empty."},
        {"host [1]", "host: the message must be a JSON object"},
        {"host " + std::string(200'000, '['), "host: bad JSON at offset 100: nested deeper than 100 levels."},
        {"shot", "shot takes one file name; quote it if it has blanks (usage: shot FILE)"},
        {"tree a b", "tree takes one file name; quote it if it has blanks (usage: tree FILE)"},
        {R"(state "")", "state takes one file name; quote it if it has blanks (usage: state FILE)"},
        {R"(echo "open)", "unterminated quote"},
        {"step", "step takes a frame time from 0 to 1000000000000 microseconds and an optional count (usage: "
                 "step MICROSECONDS [N])"},
        {"step 16.5",
         "step takes a frame time from 0 to 1000000000000 microseconds and an optional count (usage: "
         "step MICROSECONDS [N])"},
        {"step 16667 0", "step: '0' is not a frame count from 1 to 60000000"},
        {"start-clock 2026-12-20 10:00:00",
         "start-clock takes one value (usage: start-clock \"YYYY-MM-DD HH:MM:SS\")"},
        {R"(start-clock "2026-13-01 00:00:00")", "start-clock: '2026-13-01 00:00:00' is not a time "
                                                 "\"YYYY-MM-DD HH:MM:SS\""},
        {"start-frame 1080", "start-frame: '1080' is not WxH with sizes from 1 to 16384"},
        {"wait-for", "wait-for takes the most seconds to wait first (usage: wait-for S FIELD=VALUE ...)"},
        {"wait-for 5", "wait-for needs at least one field=value pair (usage: wait-for S FIELD=VALUE ...)"},
        {"wait-for -1 tag=3", "wait-for: seconds must not be negative"},
        {"wait-for 5 colour=red", "wait-for: unknown field 'colour'"},
        {"start-video sometimes", "start-video: 'sometimes' is not auto, manual or never"},
    };
    for (const auto& [line, reason] : cases) {
        // A fresh script and error for each case keep one line's result from being taken for the
        // next one's.
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(line, "dir/t.script", s, error)) << line;
        // Every case is a single line, so the number is 1 throughout; the whole message is
        // compared, not just a part.
        EXPECT_EQ(error, "dir/t.script:1: " + reason) << line;
    }
}

TEST(ScriptParser, LineNumbersCountCommentsBlanksAndCrLf) {
    Script s;
    std::string error;
    ASSERT_TRUE(parseScript("# title\r\n\r\nwait 1\r\n   \r\ntap 1 2\r\n", "a", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_EQ(s.commands[1].numbers, (std::vector<double>{1, 2}));

    EXPECT_FALSE(parseScript("wait 1\n# ok\n\nwait 1\nbogus\nwait 2\n", "b.script", s, error));
    EXPECT_EQ(error, "b.script:5: unknown command 'bogus'");
}

TEST(ScriptParser, ABadLineRejectsTheWholeScript) {
    Script s;
    std::string error;
    // The two echo lines are good, yet nothing of them may remain: a caller gets all commands or
    // none. Of the two bad numbers only the first, x, is named.
    EXPECT_FALSE(parseScript("echo one\necho two\ntap x y\n", "c", s, error));
    EXPECT_TRUE(s.commands.empty());
    EXPECT_EQ(error, "c:3: 'x' is not a number (usage: tap X Y)");
}

// Text without any command is a success with an empty list, not an error, whether it is empty or
// holds only comments and blank lines.
TEST(ScriptParser, EmptyScriptIsValid) {
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript("", "e", s, error));
    EXPECT_TRUE(s.commands.empty());
    EXPECT_TRUE(parseScript("# nothing\n\n", "e", s, error));
    EXPECT_TRUE(s.commands.empty());
}

} // namespace

// This test stands outside the unnamed namespace, but Kind is still found, since names from that
// namespace are visible in the rest of the file.
TEST(ScriptParser, StepsAndStartLines) {
    Script s;
    std::string error;
    ASSERT_TRUE(parseScript("# recorded\nstart-clock \"2026-12-25 14:30:05\"\nstart-frame 720x1280\n"
                            "start-video never\nstep 16667\nstep 33012 4\n",
                            "r", s, error))
        << error;
    EXPECT_EQ(s.start.clock, "2026-12-25 14:30:05");
    EXPECT_EQ(s.start.frame, std::make_pair(720, 1280));
    EXPECT_EQ(s.start.video, VideoMode::Never);
    // the start lines set up the launch; only the frames are commands
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, Kind::Step);
    EXPECT_EQ(s.commands[0].micros, 16667);
    // A step without a count means one frame; in "step 33012 4" the second number lands in frames
    // and the frame time stays in micros.
    EXPECT_EQ(s.commands[0].frames, 1);
    EXPECT_EQ(s.commands[1].micros, 33012);
    EXPECT_EQ(s.commands[1].frames, 4);
}

// A start line after any command is an error on its own line. The refused size must not be stored
// either, so the optional frame stays empty.
TEST(ScriptParser, StartLinesComeFirst) {
    Script s;
    std::string error;
    EXPECT_FALSE(parseScript("wait 1\nstart-frame 720x1280\n", "late.script", s, error));
    EXPECT_EQ(error, "late.script:2: start-frame must come before every other command");
    EXPECT_FALSE(s.start.frame.has_value());
}
