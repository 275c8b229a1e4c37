#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Menu.h"
#include <array>
#include <functional>
#include <string>

namespace tk {
class LayerMultiplex;
class MenuItemToggle;
class Node;
} // namespace tk

// What the map's sliding popups do alike: come down from the top edge with the currency bar's own move,
// go back up the same way, and switch the tabs of a tab strip.
namespace PopupMotion {

void slideIn(tk::Node* content, std::function<void()> arrived);
void slideOut(tk::Node* content, std::function<void()> gone);

// The tapped tab button on, the others off; when it is not the current tab it becomes current, the
// multiplex shows it, the click plays and true comes back (the caller adds its own particle).
bool selectTab(const std::array<tk::MenuItemToggle*, 3>& tabs, tk::MenuItemToggle* tapped, int& current,
               tk::LayerMultiplex* multiplex);

// The strip of three two-state tab buttons tagged 0-2, in a row `gap` apart at a design point: state 0
// is `frame0`, state 1 `frame1`, each with the picture label(tab, state) at 50 % of its width and
// `labelHeight` of its height; tab `current` starts in state 1. Added to `parent` at z.
struct TabStrip {
    const char* frame0;
    const char* frame1;
    std::function<std::string(int tab, int state)> label;
    float labelHeight;
    float gap;
    tk::Vec2 designPos;
};
tk::RefPtr<tk::Menu> addTabs(const TabStrip& strip, int current, tk::ccMenuCallback callback,
                             tk::Node* parent, int z, std::array<tk::MenuItemToggle*, 3>& tabs);

} // namespace PopupMotion
