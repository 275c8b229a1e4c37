#pragma once
#include "engine/base/Types.h"
#include <optional>
#include <string>

namespace tk {
class Node;
}

// One node as tree dumps and tap-node queries see it, in design units, rounded to 2 decimals.
struct NodeRecord {
    std::string className;
    int tag = -1;
    int z = 0;
    std::string image, text, font;
    float x = 0, y = 0;
    tk::Rect box;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    bool visible = true;
    std::optional<bool> enabled, selected;
    std::optional<float> percentage;
    size_t actions = 0;

    // The dump text of one field ("class", "tag", "x", ...); empty when the node has no such field.
    std::optional<std::string> field(const std::string& key) const;
    static bool isField(const std::string& key);
    static bool isNumericField(const std::string& key);
};

// ancestorsVisible: false when some ancestor is hidden.
NodeRecord describeNode(const tk::Node& node, bool ancestorsVisible);
// The same, filling every field of r in place (reusing its strings' storage).
void describeNode(const tk::Node& node, bool ancestorsVisible, NodeRecord& r);
// The same with the node's world transform already known (a walk down the tree carries it).
void describeNode(const tk::Node& node, bool ancestorsVisible, const tk::AffineTransform& world,
                  NodeRecord& r);
// Where the node's anchor point lies and what its content box covers in the world, given its world
// transform; the dump's x, y and box.
void placeInWorld(const tk::Node& node, const tk::AffineTransform& world, float& x, float& y, tk::Rect& box);
// The C++ class name without namespaces and template arguments ("tk::Sprite" -> "Sprite"), of the node's
// dynamic type. The reference stays valid for the thread's lifetime.
const std::string& nodeClassName(const tk::Node& node);
std::string stripClassName(const std::string& demangled);
// Rounded to 2 decimals; -0 becomes 0.
double roundForDump(double v);
// As the dump writes it: "12", "12.5", "-0.25".
std::string formatDumpNumber(double v);
