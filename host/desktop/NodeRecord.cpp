/*
 * Takes a snapshot of a scene node as plain values and gives out its fields as dump text. The
 * describeNode overloads all end in the one that takes a world transform, which fills the record
 * from the node's getters and its own description. NodeRecord::field then turns single members
 * into text, with fractional numbers going through the shared rounding. Class names are worked out
 * once per type and thread and then served from a cache.
 */
#include "NodeRecord.h"
#include "engine/scene/Node.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>

double roundForDump(double v) {
    // Infinities and NaN are shown as 0.
    if (!std::isfinite(v)) return 0;
    double r = std::round(v * 100.0) / 100.0;
    // Small negative values round to -0: -0.004 becomes -0.4, then -0, and leaves here as plain 0.
    return r == 0 ? 0.0 : r;
}

std::string formatDumpNumber(double v) {
    double r = roundForDump(v);
    char buf[64];
    // The bound keeps the cast well inside the range of long long.
    if (r == std::floor(r) && std::fabs(r) < 1e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", r);
        // "12.50" -> "12.5"
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        return s;
    }
    return buf;
}

std::string stripClassName(const std::string& demangled) {
    // drop template arguments, keeping nesting in mind
    std::string flat;
    int depth = 0;
    for (char c : demangled) {
        // Text is kept only at depth 0. A '>' without an opening partner leaves the depth at 0, so
        // the text after it is not lost.
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            flat += c;
    }
    // The arguments must be gone before this search. In "tk::Box<a::B>" the last "::" lies inside
    // them and would give "B>"; the flattened "tk::Box" gives "Box".
    auto colons = flat.rfind("::");
    if (colons != std::string::npos) flat = flat.substr(colons + 2);
    while (!flat.empty() && flat.back() == ' ') flat.pop_back();
    return flat;
}

namespace {
std::string demangledClassName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw type name is used instead.
    return stripClassName(status == 0 && demangled ? demangled.get() : mangled);
}
} // namespace

const std::string& nodeClassName(const tk::Node& node) {
    // Demangling is far dearer than the rest of a look at a node; a class's name never changes. Keyed by
    // the dynamic type's own type_info, so a node seen through a base reference still gets its class's
    // name; a type with two type_info objects (one per shared library) merely gets two equal entries.
    thread_local std::unordered_map<const std::type_info*, std::string> names;
    // siblings are mostly of one class: the last answer first
    thread_local const std::type_info* lastType = nullptr;
    // This points into the map. An unordered_map keeps its elements in place when it grows, so
    // both this pointer and the references handed out stay valid as long as no entry is erased.
    thread_local const std::string* lastName = nullptr;
    const std::type_info& type = typeid(node);
    // On a thread's first call lastType is null and cannot equal the address, so the null lastName
    // is not followed.
    if (&type == lastType) return *lastName;
    auto it = names.find(&type);
    if (it == names.end()) it = names.emplace(&type, demangledClassName(type)).first;
    lastType = &type;
    lastName = &it->second;
    return it->second;
}

NodeRecord describeNode(const tk::Node& node, bool ancestorsVisible) {
    NodeRecord r;
    describeNode(node, ancestorsVisible, r);
    return r;
}

void describeNode(const tk::Node& node, bool ancestorsVisible, NodeRecord& r) {
    describeNode(node, ancestorsVisible, node.getNodeToWorldTransform(), r);
}

// The point and the box are independent results. With an identity transform, a size of 100x40 and
// an anchor at (50, 20), x and y are 50 and 20 while the box runs from (0, 0) to (100, 40).
void placeInWorld(const tk::Node& node, const tk::AffineTransform& world, float& x, float& y, tk::Rect& box) {
    tk::Vec2 anchor = world.apply(node.getAnchorPointInPoints());
    x = anchor.x;
    y = anchor.y;
    const tk::Size& size = node.getContentSize();
    box = world.applyRect(tk::Rect(0, 0, size.width, size.height));
}

void describeNode(const tk::Node& node, bool ancestorsVisible, const tk::AffineTransform& world,
                  NodeRecord& r) {
    r.className = nodeClassName(node);
    r.tag = node.getTag();
    r.z = node.getLocalZOrder();
    // the record's strings lend their storage to the node's description and take it back
    tk::NodeInfo info;
    info.image.swap(r.image), info.text.swap(r.text), info.font.swap(r.font);
    // The borrowed strings still hold the previous node's values. Without clearing them, a node
    // that sets no text would show its predecessor's.
    info.image.clear(), info.text.clear(), info.font.clear();
    node.describe(info);
    r.image.swap(info.image), r.text.swap(info.text), r.font.swap(info.font);
    r.enabled = info.enabled;
    r.selected = info.selected;
    r.percentage = info.percentage;
    placeInWorld(node, world, r.x, r.y, r.box);
    // Scale and rotation are the node's own values, unlike x, y and box, which have the world
    // transform applied.
    r.scaleX = node.getScaleX();
    r.scaleY = node.getScaleY();
    r.rotation = node.getRotation();
    r.opacity = node.getDisplayedOpacity();
    r.visible = ancestorsVisible && node.isVisible();
    r.actions = node.getNumberOfRunningActions();
}

// These names must stay in step with field() below: a name listed here but not handled there would
// be accepted in a query and match no node.
bool NodeRecord::isField(const std::string& key) {
    static const char* keys[] = {"class",   "tag",      "z",          "image",    "text",    "font",
                                 "x",       "y",        "scale",      "rotation", "opacity", "visible",
                                 "enabled", "selected", "percentage", "actions"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Fields named here are compared as rounded numbers by queries, the others as exact text.
bool NodeRecord::isNumericField(const std::string& key) {
    return key == "tag" || key == "z" || key == "x" || key == "y" || key == "scale" || key == "rotation" ||
           key == "opacity" || key == "percentage" || key == "actions";
}

std::optional<std::string> NodeRecord::field(const std::string& key) const {
    auto boolText = [](bool b) { return std::string(b ? "true" : "false"); };
    if (key == "class") return className;
    if (key == "tag") return std::to_string(tag);
    if (key == "z") return std::to_string(z);
    if (key == "image") return image.empty() ? std::nullopt : std::optional(image);
    if (key == "text") return text.empty() ? std::nullopt : std::optional(text);
    if (key == "font") return font.empty() ? std::nullopt : std::optional(font);
    if (key == "x") return formatDumpNumber(x);
    if (key == "y") return formatDumpNumber(y);
    if (key == "scale") {
        // One number can stand for both axes only if they agree after rounding. Scales of 1.001
        // and 1.004 both give "1"; scales of 1 and 2 give no value at all.
        if (roundForDump(scaleX) != roundForDump(scaleY)) return std::nullopt;
        return formatDumpNumber(scaleX);
    }
    if (key == "rotation") return formatDumpNumber(rotation);
    if (key == "opacity") return std::to_string(opacity);
    if (key == "visible") return boolText(visible);
    // Nodes that report no such state have no value here, which differs from "false".
    if (key == "enabled") return enabled ? std::optional(boolText(*enabled)) : std::nullopt;
    if (key == "selected") return selected ? std::optional(boolText(*selected)) : std::nullopt;
    if (key == "percentage") return percentage ? std::optional(formatDumpNumber(*percentage)) : std::nullopt;
    if (key == "actions") return std::to_string(actions);
    return std::nullopt;
}
