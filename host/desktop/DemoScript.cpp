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
        char num[12]; // any int, sign and terminator included
        std::snprintf(num, sizeof num, "%02d", ++n);
        std::string file = shotDir + "/" + num + "-" + name + ".png";
        s += "shot " + quoted(file) + "\n";
        s += "echo screenshot " + file + "\n";
    };
    // A new player's first minute: the title, the map with its first notices, level 1's preview, the first
    // lesson played as it asks (order box, egg, tomato, pan, serve, coins), then the next guests.
    s += "wait 2\n";
    shot("title");
    s += "tap-node class=MenuItemSprite image=welcome_bg.png\nwait 6\n";
    shot("map");
    s += "wait 14\ntap-node class=MenuItemSprite image=levelBtn_0.png\nwait 2\n";
    shot("preview");
    s += "tap-node class=MenuItemSprite image=public_closing_menu.png\nwait 3\n";
    shot("shift-order");
    s += "tap-node image=xuyaokuang.png\nwait 0.3\n";
    s += "tap-node image=food_101.png\nwait 0.3\ntap-node image=food_102.png\nwait 0.3\n";
    shot("shift-tray");
    s += "tap-node image=gs_kw_5001.png\nwait 0.5\n";
    shot("shift-cooking");
    s += "wait 4.6\ntap-node image=guest_01_01.png\nwait 1.7\n";
    shot("shift-coins");
    s += "wait 0.5\ntap-node image=hei.png\nwait 1\n";
    for (int i = 0; i < 3; ++i) {
        // cook the dish again and offer it at every seat, then collect what was paid
        s += "tap-node image=food_101.png\nwait 0.2\ntap-node image=food_102.png\nwait 0.2\n";
        s += "tap-node image=gs_kw_5001.png\nwait 4.3\n";
        s += "tap 154 817\nwait 0.1\ntap 289 817\nwait 0.1\ntap 425 817\nwait 0.1\ntap 560 817\nwait 2\n";
        s += "tap 154 787\nwait 0.1\ntap 289 787\nwait 0.1\ntap 425 787\nwait 0.1\ntap 560 787\nwait 0.5\n";
        shot("shift-" + std::to_string(i + 1));
    }
    s += "wait 6\n";
    shot("minute");
    return s;
}
