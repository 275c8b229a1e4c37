#pragma once
#include <array>
#include <functional>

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

} // namespace PopupMotion
