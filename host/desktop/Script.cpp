/*
 * Turns script text into checked commands, so that a mistake on the last line is found before the
 * first command runs. The text is cut into lines; each line loses its comment, and its first word
 * is looked up in a table that says what kind of arguments to expect. Start lines are not queued
 * with the commands: their values are checked and stored apart. The first error stops the parse,
 * empties the result and is reported with the script's name and line number.
 */
#include "Script.h"
#include "engine/base/JsonParse.h"
#include "engine/platform/Clock.h"
#include <charconv>
#include <cmath>
#include <rapidjson/document.h>

namespace {

using Kind = ScriptCommand::Kind;

// Longest waits and clock moves a script may ask for; beyond these the microsecond counts overflow.
constexpr double MAX_RUN_SECONDS = 1e6;
constexpr double MAX_CLOCK_SECONDS = 1e10;

struct Words {
    std::vector<std::string> words;
    std::string rest; // everything after the command word, comment removed, trimmed
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Removes a comment: '#' outside double quotes at the start of a word. Fails on an open quote.
bool stripComment(const std::string& line, std::string& out, std::string& error) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes a backslash protects the next character, so \" does not end the quoted
        // part.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '#' && (i == 0 || isSpace(line[i - 1]))) {
            // A '#' inside a word stays: "echo a#b" is kept whole, while "echo a #b" is cut to
            // "echo a ". What follows the cut is not examined, so an open quote in a comment does
            // no harm.
            out = line.substr(0, i);
            return true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    out = line;
    return true;
}

// Splits on blanks; double quotes group a word and are removed (\" and \\ inside them).
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string cur;
    // A separate inWord flag is needed because a word may be empty: "" yields one empty word,
    // where testing cur alone would drop it.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Only these two escapes are undone. Any other backslash is kept as written.
            if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                cur += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            // A quote may open in the middle of a word, so text="a b" becomes the single word
            // text=a b.
            quoted = inWord = true;
        } else if (isSpace(c)) {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(cur);
    return words;
}

// The whole string must be used up. The finite test is needed because from_chars also reads "inf"
// and "nan", which would slip past the range checks.
bool parseNumber(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// How one command is written. The args value picks the branch of parseLine that checks the
// arguments, numberCount matters only to the Numbers branch, and usage is quoted in error
// messages.
struct Shape {
    const char* name;
    Kind kind;
    enum Args { None, Numbers, Count, Query, Key, File, Json, Text, Step, Start, WaitFor } args;
    size_t numberCount;
    const char* usage;
};

// Each command has one row. A new command with a known argument form needs a row here; a new form
// needs a branch in parseLine too.
const Shape SHAPES[] = {
    {"wait", Kind::Wait, Shape::Numbers, 1, "wait S"},
    {"frames", Kind::Frames, Shape::Count, 1, "frames N"},
    {"tap", Kind::Tap, Shape::Numbers, 2, "tap X Y"},
    {"down", Kind::Down, Shape::Numbers, 2, "down X Y"},
    {"move", Kind::Move, Shape::Numbers, 2, "move X Y"},
    {"up", Kind::Up, Shape::Numbers, 2, "up X Y"},
    {"swipe", Kind::Swipe, Shape::Numbers, 5, "swipe X1 Y1 X2 Y2 S"},
    {"tap-node", Kind::TapNode, Shape::Query, 0, "tap-node FIELD=VALUE ..."},
    {"key", Kind::KeyBack, Shape::Key, 0, "key back"},
    {"background", Kind::Background, Shape::None, 0, "background"},
    {"foreground", Kind::Foreground, Shape::None, 0, "foreground"},
    {"away", Kind::Away, Shape::Numbers, 1, "away S"},
    {"clock", Kind::Clock, Shape::Numbers, 1, "clock S"},
    {"host", Kind::Host, Shape::Json, 0, "host JSON"},
    {"shot", Kind::Shot, Shape::File, 0, "shot FILE"},
    {"tree", Kind::Tree, Shape::File, 0, "tree FILE"},
    {"state", Kind::State, Shape::File, 0, "state FILE"},
    {"sounds", Kind::Sounds, Shape::File, 0, "sounds FILE"},
    {"echo", Kind::Echo, Shape::Text, 0, "echo TEXT"},
    {"step", Kind::Step, Shape::Step, 0, "step MICROSECONDS [N]"},
    {"wait-for", Kind::WaitFor, Shape::WaitFor, 0, "wait-for S FIELD=VALUE ..."},
    {"start-clock", Kind::StartClock, Shape::Start, 0, "start-clock \"YYYY-MM-DD HH:MM:SS\""},
    {"start-frame", Kind::StartFrame, Shape::Start, 0, "start-frame WxH"},
    {"start-video", Kind::StartVideo, Shape::Start, 0, "start-video auto|manual|never"},
};

const char* commandName(Kind k) {
    for (const Shape& s : SHAPES)
        if (s.kind == k) return s.name;
    return "";
}

// Commands of these kinds go into the script's start settings and never into its command list.
bool isStart(Kind k) {
    return k == Kind::StartClock || k == Kind::StartFrame || k == Kind::StartVideo;
}

// Accepts a whole number from lo to hi, both included. On failure out is not touched, so a default
// set by the caller survives.
bool parseWhole(const std::string& s, long lo, long hi, long& out) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Seconds the command runs or moves the clock: checked against the limits that keep time exact.
bool checkSeconds(Kind kind, double s, std::string& error) {
    switch (kind) {
    case Kind::Wait:
    case Kind::Away:
        // The comma form sets the message and returns false in one statement. A wait of 0 is
        // allowed, while a swipe must last longer than that.
        if (s < 0) return error = "seconds must not be negative", false;
        break;
    case Kind::Swipe:
        if (s <= 0) return error = "the duration must be above 0 seconds", false;
        break;
    default:
        break;
    }
    // Moving the clock may go further than running frames: "away 2000000" is accepted, "wait
    // 2000000" is over the limit of 1000000.
    double limit = (kind == Kind::Clock || kind == Kind::Away) ? MAX_CLOCK_SECONDS : MAX_RUN_SECONDS;
    // The absolute value is tested because the clock command may go backwards, and that is limited
    // as well.
    if (std::fabs(s) > limit)
        return error = "at most " + std::to_string(static_cast<long long>(limit)) + " seconds", false;
    return true;
}

// For a blank or comment-only line this returns true with empty set and leaves cmd unfilled, so
// the caller must look at empty before using cmd.
bool parseLine(const std::string& raw, ScriptCommand& cmd, std::string& error, bool& empty) {
    std::string line;
    if (!stripComment(raw, line, error)) return false;
    line = trim(line);
    empty = line.empty();
    if (empty) return true;

    size_t end = 0;
    while (end < line.size() && !isSpace(line[end])) ++end;
    std::string name = line.substr(0, end);
    // The text after the command is kept beside the split words, because host and echo need it
    // with its quotes intact.
    std::string rest = trim(line.substr(end));
    const Shape* shape = nullptr;
    for (const Shape& s : SHAPES)
        if (name == s.name) shape = &s;
    if (!shape) return error = "unknown command '" + name + "'", false;
    cmd.kind = shape->kind;
    std::vector<std::string> words = splitWords(rest);
    auto usage = [&]() { return std::string("usage: ") + shape->usage; };

    switch (shape->args) {
    case Shape::None:
        if (!words.empty()) return error = name + " takes no arguments", false;
        return true;
    case Shape::Numbers: {
        if (words.size() != shape->numberCount)
            return error = name + " takes " + std::to_string(shape->numberCount) + " number" +
                           (shape->numberCount > 1 ? "s" : "") + ", got " + std::to_string(words.size()) +
                           " (" + usage() + ")",
                   false;
        for (const std::string& w : words) {
            double v = 0;
            if (!parseNumber(w, v)) return error = "'" + w + "' is not a number (" + usage() + ")", false;
            cmd.numbers.push_back(v);
        }
        // In each of these commands the seconds come last. In "swipe 10 20 300 20 0.5" the value
        // checked is 0.5.
        if (shape->kind == Kind::Wait || shape->kind == Kind::Away || shape->kind == Kind::Clock ||
            shape->kind == Kind::Swipe) {
            std::string why;
            if (!checkSeconds(shape->kind, cmd.numbers.back(), why)) return error = name + ": " + why, false;
        }
        return true;
    }
    case Shape::Count: {
        if (words.size() != 1) return error = name + " takes one whole number (" + usage() + ")", false;
        long n = 0;
        auto [p, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), n);
        // The upper bound is the longest run at 60 frames a second: 1000000 * 60 = 60000000. Zero
        // frames are allowed.
        if (ec != std::errc() || p != words[0].data() + words[0].size() || n < 0 ||
            n > static_cast<long>(MAX_RUN_SECONDS * 60))
            return error = "'" + words[0] + "' is not a frame count from 0 to 60000000", false;
        cmd.frames = n;
        return true;
    }
    case Shape::Query:
        return NodeQuery::parse(words, cmd.query, error);
    case Shape::Key:
        if (words.empty()) return error = "key needs a key name (" + usage() + ")", false;
        if (words.size() != 1 || words[0] != "back")
            return error = "unknown key '" + rest + "' (" + usage() + ")", false;
        return true;
    case Shape::File:
        // The second test catches a quoted empty name, which arrives as one empty word.
        if (words.size() != 1 || words[0].empty())
            return error = name + " takes one file name; quote it if it has blanks (" + usage() + ")", false;
        cmd.text = words[0];
        return true;
    case Shape::Json: {
        rapidjson::Document d;
        std::string why;
        // The document is parsed only to check it. What the command carries on is the text itself,
        // taken before quotes are removed, as JSON needs them.
        if (!tk::parseJson(d, rest, why)) return error = "host: bad JSON " + why, false;
        if (!d.IsObject()) return error = "host: the message must be a JSON object", false;
        cmd.text = rest;
        return true;
    }
    case Shape::Text:
        cmd.text = rest;
        return true;
    case Shape::Step: {
        // The count is optional and stays 1 when left out. "step 16666 3" gives micros 16666 and
        // frames 3.
        long us = 0, count = 1;
        const long maxMicros = static_cast<long>(MAX_RUN_SECONDS * 1e6);
        if (words.empty() || words.size() > 2 || !parseWhole(words[0], 0, maxMicros, us))
            return error = "step takes a frame time from 0 to " + std::to_string(maxMicros) +
                           " microseconds and an optional count (" + usage() + ")",
                   false;
        if (words.size() == 2 && !parseWhole(words[1], 1, static_cast<long>(MAX_RUN_SECONDS * 60), count))
            return error = "step: '" + words[1] + "' is not a frame count from 1 to 60000000", false;
        cmd.micros = us;
        cmd.frames = count;
        return true;
    }
    case Shape::WaitFor: {
        double v = 0;
        if (words.empty() || !parseNumber(words[0], v))
            return error = "wait-for takes the most seconds to wait first (" + usage() + ")", false;
        std::string why;
        // The longest wait obeys the same limits as the wait command, so it is checked as one.
        if (!checkSeconds(Kind::Wait, v, why)) return error = name + ": " + why, false;
        cmd.numbers.push_back(v);
        // With the seconds removed, the remaining words are just the pairs the query parser
        // expects.
        words.erase(words.begin());
        // An empty list is caught here because the parser's own message for it names tap-node
        // without the colon that the prefix test below looks for.
        if (words.empty())
            return error = "wait-for needs at least one field=value pair (" + usage() + ")", false;
        if (!NodeQuery::parse(words, cmd.query, why)) {
            // the query's own messages speak of tap-node
            if (why.rfind("tap-node: ", 0) == 0) why.erase(0, 10);
            return error = name + ": " + why, false;
        }
        return true;
    }
    case Shape::Start:
        // Only the number of words is checked here; applyStart judges the value. A time contains a
        // blank, so it has to be quoted to count as one word.
        if (words.size() != 1) return error = name + " takes one value (" + usage() + ")", false;
        cmd.text = words[0];
        return true;
    }
    return true;
}

// Checks a start-... line and records its value; false with a reason.
bool applyStart(const ScriptCommand& cmd, ScriptStart& start, std::string& error) {
    switch (cmd.kind) {
    case Kind::StartClock: {
        // The converted time is thrown away: the call only tests the text, and the text is what
        // gets stored. If a start line is repeated, the later value replaces the earlier one.
        int64_t epoch = 0;
        if (!tk::Clock::parseLocalTime(cmd.text, epoch))
            return error = "start-clock: '" + cmd.text + "' is not a time \"YYYY-MM-DD HH:MM:SS\"", false;
        start.clock = cmd.text;
        return true;
    }
    case Kind::StartFrame: {
        int w = 0, h = 0;
        if (!parseFrameSize(cmd.text, w, h))
            return error = "start-frame: '" + cmd.text + "' is not WxH with sizes from 1 to 16384", false;
        start.frame = std::make_pair(w, h);
        return true;
    }
    case Kind::StartVideo: {
        VideoMode mode = VideoMode::Auto;
        if (!parseVideoMode(cmd.text, mode))
            return error = "start-video: '" + cmd.text + "' is not auto, manual or never", false;
        start.video = mode;
        return true;
    }
    default:
        return true;
    }
}

} // namespace

bool parseScript(const std::string& source, const std::string& name, Script& out, std::string& error) {
    out.name = name;
    out.commands.clear();
    out.start = {};
    size_t pos = 0;
    int lineNo = 0;
    // The loop also runs when pos equals the size, so an empty source is read as one empty line
    // and gives a valid script without commands.
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        if (nl == std::string::npos) nl = source.size();
        std::string line = source.substr(pos, nl - pos);
        // For "a\nb" pos goes from 0 to 2 and then to 4, past the size of 3, which ends the loop
        // even without a final newline.
        pos = nl + 1;
        ++lineNo;
        // Files with Windows line ends leave a '\r' here. It is not a blank to isSpace, so it
        // would stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string why;
        bool empty = false;
        bool ok = parseLine(line, cmd, why, empty);
        if (ok && !empty && isStart(cmd.kind)) {
            // they take effect before the launch, so nothing may come before them
            if (!out.commands.empty()) {
                // Start lines are not in out.commands, so several of them may follow one another;
                // only a real command before them is an error.
                why = commandName(cmd.kind) + std::string(" must come before every other command");
                ok = false;
            } else {
                ok = applyStart(cmd, out.start, why);
            }
        }
        if (!ok) {
            error = name + ":" + std::to_string(lineNo) + ": " + why;
            // Commands read before the bad line are dropped, so a caller cannot run half a script.
            out.commands.clear();
            out.start = {};
            return false;
        }
        if (!empty && !isStart(cmd.kind)) out.commands.push_back(std::move(cmd));
    }
    return true;
}
