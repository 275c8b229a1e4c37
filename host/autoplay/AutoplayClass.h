#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tk {
class Node;
}

// The node classes the autoplayer tells screens and parts by; any other class is Other and known by name
// alone. Comparing these is one integer compare instead of a string compare per node and question.
enum class AutoplayClass : uint8_t {
    Other,
    // scenes and their main layers
    WelcomeScene,
    LoadingScene,
    LevelScene,
    GameScene,
    // over the map
    LevelButton,
    LockLayer,
    CheckedLayer,
    HallowmasLayer,
    // over the shift
    PhoneLayer,
    OverTimeLayer,
    ClosingLayer,
    NewGuideLayer,
    // the shift's parts
    Guest,
    FoodIngredients,
    BubbleFood,
    FinishFood,
    Harvest,
    // menus
    Menu,
    MenuItemToggle,
    Count
};

// What the autoplayer knows of one class, made once per class name and kept for the process.
struct AutoplayClassInfo {
    std::string name;
    AutoplayClass id = AutoplayClass::Other;
    bool menuItem = false; // a MenuItem kind: it takes taps
    bool mapPopup = false; // a popup over the map or the preview that must be dealt with first

    // The one record of a class name; the reference stays valid for the process.
    static const AutoplayClassInfo& named(std::string_view name);
    // The record of the node's dynamic class.
    static const AutoplayClassInfo& of(const tk::Node& node);
};
