#include "DemoScript.h"
#include <cstdio>

namespace {

std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + '"';
}

} // namespace

std::string demoScript(const std::string& shotDir) {
    std::string s = "# first minute of play\n";
    int n = 0;
    auto shot = [&](const std::string& name) {
        char num[8];
        std::snprintf(num, sizeof num, "%02d", ++n);
        std::string file = shotDir + "/" + num + "-" + name + ".png";
        s += "shot " + quoted(file) + "\n";
        s += "echo screenshot " + file + "\n";
    };
    // the title waits for a tap; the loading screen then opens the level map
    s += "wait 2\n";
    shot("title");
    s += "tap 320 500\nwait 4\n";
    shot("map");
    // the first level's button sits low on the map; then the preview's start button
    s += "tap 320 350\nwait 2\n";
    shot("preview");
    s += "tap 320 420\nwait 4\n";
    shot("shift-start");
    for (int i = 0; i < 4; ++i) {
        s += "tap 320 692\nwait 2\ntap 160 300\nwait 2\ntap 480 300\nwait 4\n";
        shot("shift-" + std::to_string(i + 1));
    }
    s += "wait 6\n";
    shot("minute");
    return s;
}
